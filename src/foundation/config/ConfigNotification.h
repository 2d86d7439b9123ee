#pragma once
// Local notifications (daily and recall); loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct NotificationRecord {
    std::int32_t index = 0;
    std::string title;           // text id of the message
    std::int32_t time = 0;       // hour of the day (daily table) or days away (recall table)
    std::int32_t rewardGold = 0;
    std::int32_t rewardCash = 0;

    static void Describe(VorFramework::RecordLayout<NotificationRecord>& r);
};

class ConfigNotification : public VorFramework::VorConfigDataTable<NotificationRecord> {
public:
    ConfigNotification() : VorConfigDataTable("ConfigNotification") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
