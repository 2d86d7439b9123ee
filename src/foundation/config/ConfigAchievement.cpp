/*
 * Ties the columns of the achievement table to the record's fields and rebuilds the id index that
 * lookups by id go through.
 */
#include "foundation/config/ConfigAchievement.h"

namespace KelProject {

void AchievementRecord::Describe(VorFramework::RecordLayout<AchievementRecord>& r) {
    r.Field("achievementId",  &AchievementRecord::achievementId);
    r.Field("nameId",         &AchievementRecord::nameId);
    r.Field("descId",         &AchievementRecord::descId);
    r.Field("objectiveType",  &AchievementRecord::objectiveType);
    r.Field("_counter",       &AchievementRecord::_counter);
    r.Field("_counterIOS",    &AchievementRecord::_counterIOS);
    r.Field("IdObject",       &AchievementRecord::IdObject,       0);
    r.Field("IdObjectName",   &AchievementRecord::IdObjectName,   0);
    r.Field("IdGoogleAchi",   &AchievementRecord::IdGoogleAchi,   "");
    r.Field("rewardGold",     &AchievementRecord::rewardGold);
    r.Field("iconName",       &AchievementRecord::iconName,       "");
    r.Field("skull",          &AchievementRecord::skull);
    r.Field("isFeedFB",       &AchievementRecord::isFeedFB,       false);
    r.Field("feedFBPayMoney", &AchievementRecord::feedFBPayMoney, 0);
    // With 0 here, counter() and counterIOS() return the stored target without consulting the
    // profile.
    r.Field("loop",           &AchievementRecord::loop,           0);
}

void ConfigAchievement::OnDataLoaded() {
    // GetAchievement searches this index by the same column name and std::int32_t key, so a change
    // to either must be made in both places.
    RebuildIndexField<std::int32_t>("achievementId");
}

} // namespace KelProject
