/*
 * Loads two separate tables, the gift routes and the rewards for them, each with its own integer
 * index. The rewards get a further pass that derives the enum kind and totals the percents, which
 * the weighted draw uses as its range.
 */
#include "foundation/config/ConfigGiftRoute.h"

namespace KelProject {

void ConfigGiftRouteRecord::Describe(VorFramework::RecordLayout<ConfigGiftRouteRecord>& r) {
    r.Field("index",          &ConfigGiftRouteRecord::index);
    r.Field("speed",          &ConfigGiftRouteRecord::speed);
    r.Field("alphaSpeed",     &ConfigGiftRouteRecord::alphaSpeed);
    r.Field("timeSpawn",      &ConfigGiftRouteRecord::timeSpawn);
    r.Field("alphaTimeSpawn", &ConfigGiftRouteRecord::alphaTimeSpawn);
}

void ConfigGiftRouteRewardRecord::Describe(VorFramework::RecordLayout<ConfigGiftRouteRewardRecord>& r) {
    r.Field("ID",      &ConfigGiftRouteRewardRecord::ID);
    r.Field("Type",    &ConfigGiftRouteRewardRecord::Type);
    r.Field("value",   &ConfigGiftRouteRewardRecord::value);
    r.Field("percent", &ConfigGiftRouteRewardRecord::percent);
}

void ConfigGiftRoute::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
}

void ConfigGiftRouteReward::OnDataLoaded() {
    // The key is 32 bits wide here, unlike the 8-bit ID of ConfigGiftReward, so an index lookup
    // has to use std::int32_t.
    RebuildIndexField<std::int32_t>("ID");
    for (const auto& record : records()) {
        record->ParseData();
        sumPercent += record->percent;
    }
}

} // namespace KelProject
