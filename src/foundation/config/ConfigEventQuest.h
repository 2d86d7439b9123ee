#pragma once
// Seasonal event quests.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct EventQuestRecord {
    std::int32_t index = 0;
    std::int32_t questType = 0;  // a DailyQuestType (or EventQuestType) number
    std::uint16_t descId = 0;
    std::int32_t objId = 0;
    std::int32_t counter = 0;    // target
    std::int16_t rate = 0;       // draw weight in the file, running sum after load
    std::uint8_t useRank = 0;
    std::int32_t money = 0;
    std::int16_t gold = 0;
    std::int32_t moneyBonus = 0;
    std::int16_t goldBonus = 0;

    // Every field in column order, as one text to the plain debug log.
    void PrintDebug() const;
    std::string DebugText() const;

    static void Describe(VorFramework::RecordLayout<EventQuestRecord>& r);
};

class ConfigEventQuest : public VorFramework::VorConfigDataTable<EventQuestRecord> {
public:
    ConfigEventQuest() : VorConfigDataTable("ConfigEventQuest") {}

    // The row at list position index (not its key); null, with an error line, outside the list.
    RecordPtr GetQuest(std::int32_t index) const;
    // The rows with a weight above 0: whose running sum is above the one before (above 0 for the first row).
    std::int32_t CountAvailableQuest() const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
