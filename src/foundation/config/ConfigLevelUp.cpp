#include "foundation/config/ConfigLevelUp.h"

#include <algorithm>

namespace KelProject {

void LevelUpConfig::Describe(VorFramework::RecordLayout<LevelUpConfig>& r) {
    r.Field("level",      &LevelUpConfig::level);
    r.Field("idNameRank", &LevelUpConfig::idNameRank);
    r.Field("gameMoney",  &LevelUpConfig::gameMoney);
    r.Field("payMoney",   &LevelUpConfig::payMoney);
    r.Field("boostID",    &LevelUpConfig::boostID);
    r.Field("iconName",   &LevelUpConfig::iconName);
    r.Field("boostNum",   &LevelUpConfig::boostNum);
}

void ConfigLevelUp::OnDataLoaded() {
    // The loop row derives the levels past the table; it is not a level of its own.
    auto& rows = records();
    auto loop = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r->level == 0; });
    if (loop != rows.end()) {
        configLoop = *loop;
        rows.erase(loop);
    }
    RebuildIndexField<std::uint8_t>("level");
    maxLevelConfig = static_cast<std::uint8_t>(rows.size());
}

} // namespace KelProject
