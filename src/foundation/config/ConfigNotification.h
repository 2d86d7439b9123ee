#pragma once
// Local notifications (daily and recall); loaded, read by nothing.
#include <cstdint>
#include <string>

#include "engine/time/Clock.h"
#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct NotificationRecord {
    std::int32_t index = 0;
    std::string title;           // text id of the message
    std::int32_t time = 0;       // hour of the day (daily table) or days away (recall table)
    std::int32_t rewardGold = 0;
    std::int32_t rewardCash = 0;

    // Every field, as one text to the plain debug log.
    void PrintDebug() const;
    std::string DebugText() const;

    static void Describe(VorFramework::RecordLayout<NotificationRecord>& r);
};

class ConfigNotification : public VorFramework::VorConfigDataTable<NotificationRecord> {
public:
    ConfigNotification() : VorConfigDataTable("ConfigNotification") {}

    // The row of the index (index lookup); null when there is none.
    RecordPtr GetRecordByIndex(std::int32_t index) const;
    // The daily row of a moment: the last row whose hour is at or before the moment's hour, among rows in
    // ascending hours; before the first row's hour, the last row (the evening message carries over the night).
    // Null, with an error line, for an empty table.
    RecordPtr GetRecordByTime(dg::DateTime time) const;
    // The first recall row whose time equals the days away; null when there is none.
    RecordPtr GetRecordByOffTime(std::int32_t day) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
