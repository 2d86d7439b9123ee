/*
 * Finds notification rows by index, by hour of the day or by days away, and writes a row out as
 * text for the log. Only the first search uses the index; the other two walk the rows in table
 * order.
 */
#include "foundation/config/ConfigNotification.h"

#include "engine/core/Log.h"
#include "foundation/CDebug.h"
#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

std::string NotificationRecord::DebugText() const {
    return "NotificationRecord:\n--- index:" + std::to_string(index) + "\n--- textid:" + title +
           "\n--- time:" + std::to_string(time) + "\n--- rewardGold:" + std::to_string(rewardGold) +
           "\n--- rewardCash:" + std::to_string(rewardCash) + "\n";
}

void NotificationRecord::PrintDebug() const { CDebug::Log(DebugText()); }

ConfigNotification::RecordPtr ConfigNotification::GetRecordByIndex(std::int32_t index) const {
    return FindByIndexOrNull<std::int32_t>(*this, "index", index);
}

ConfigNotification::RecordPtr ConfigNotification::GetRecordByTime(dg::DateTime time) const {
    // An empty table must leave here, since back() below needs at least one row.
    if (isEmpty()) {
        dg::Debug::LogError("ConfigNotification: no notification rows to choose by the hour");
        return nullptr;
    }
    const int h = time.Hour();
    const RecordList& rows = records();
    // Each row covers the hours up to the next row's. With rows at 8, 12 and 20, hour 13 gives the
    // row of 12, while 21 and 5 fit no pair and fall through to the row of 20.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (h >= rows[i]->time && h < rows[i + 1]->time) return rows[i];
    }
    return rows.back();
}

ConfigNotification::RecordPtr ConfigNotification::GetRecordByOffTime(std::int32_t day) const {
    for (const RecordPtr& row : records()) {
        if (row->time == day) return row;
    }
    return nullptr;
}

} // namespace KelProject
