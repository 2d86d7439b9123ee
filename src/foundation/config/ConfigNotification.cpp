/*
 * Pairs the notification columns with their members and, after loading, builds the index that
 * GetRecordByIndex searches; its name and key type must stay the same in both places.
 */
#include "foundation/config/ConfigNotification.h"

namespace KelProject {

void NotificationRecord::Describe(VorFramework::RecordLayout<NotificationRecord>& r) {
    r.Field("index",      &NotificationRecord::index);
    r.Field("title",      &NotificationRecord::title);
    r.Field("time",       &NotificationRecord::time);
    r.Field("rewardGold", &NotificationRecord::rewardGold);
    r.Field("rewardCash", &NotificationRecord::rewardCash);
}

void ConfigNotification::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
}

} // namespace KelProject
