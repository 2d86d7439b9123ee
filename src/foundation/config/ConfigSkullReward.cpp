/*
 * Maps the milestone fields to their record members and, once the rows are loaded, rebuilds the
 * index on the milestone number.
 */
#include "foundation/config/ConfigSkullReward.h"

namespace KelProject {

void ConfigSkullRecord::Describe(VorFramework::RecordLayout<ConfigSkullRecord>& r) {
    r.Field("index",        &ConfigSkullRecord::index);
    r.Field("reachedSkull", &ConfigSkullRecord::reachedSkull);
    r.Field("rewardGold",   &ConfigSkullRecord::rewardGold);
}

void ConfigSkullReward::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
}

} // namespace KelProject
