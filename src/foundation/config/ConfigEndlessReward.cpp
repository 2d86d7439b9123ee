/*
 * Maps the three columns of the endless reward table to record fields and builds the index on Wave
 * that GetConfigByWave looks up, with the same std::int32_t key type.
 */
#include "foundation/config/ConfigEndlessReward.h"

namespace KelProject {

void ConfigEndlessRewardRecord::Describe(VorFramework::RecordLayout<ConfigEndlessRewardRecord>& r) {
    r.Field("Wave",            &ConfigEndlessRewardRecord::Wave);
    r.Field("FirstRewardGold", &ConfigEndlessRewardRecord::FirstRewardGold);
    r.Field("RewardCash",      &ConfigEndlessRewardRecord::RewardCash);
}

void ConfigEndlessReward::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("Wave");
}

} // namespace KelProject
