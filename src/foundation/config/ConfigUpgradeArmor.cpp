#include "foundation/config/ConfigUpgradeArmor.h"

#include <algorithm>

namespace KelProject {

void ConfigUpgradeArmorRecord::Describe(VorFramework::RecordLayout<ConfigUpgradeArmorRecord>& r) {
    r.Field("level",         &ConfigUpgradeArmorRecord::level);
    r.Field("treeUpgrade",   &ConfigUpgradeArmorRecord::treeUpgrade);
    r.Field("valueArmor",    &ConfigUpgradeArmorRecord::valueArmor);
    r.Field("percentReduce", &ConfigUpgradeArmorRecord::percentReduce);
    r.Field("priceType",     &ConfigUpgradeArmorRecord::priceType);
    r.Field("price",         &ConfigUpgradeArmorRecord::price);
}

void ConfigUpgradeArmor::OnDataLoaded() {
    dicConfigLoop.clear(); // derived from the previous load's rows
    configLoop = nullptr;
    // The loop row derives the levels past the table; it is not a level of its own.
    auto& rows = records();
    auto loop = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r->level == 0; });
    if (loop != rows.end()) {
        configLoop = *loop;
        rows.erase(loop);
    }
    RebuildIndexField<std::int32_t>("level");
}

} // namespace KelProject
