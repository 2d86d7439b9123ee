#pragma once
// Skull quests.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct QuestRecord {
    std::int32_t questId = 0;
    std::uint16_t descId = 0;       // text id of the description
    std::uint8_t questType = 0;     // a QuestType number
    std::int32_t _counter = 0;      // target count
    std::int16_t idObject = 0;
    std::uint16_t idObjectName = 0;
    std::uint8_t skull = 0;         // skulls paid
    std::int32_t loop = 0;          // target step per loop; 0: no loop
    std::int32_t battleSkip = 0;
    std::uint16_t costSkip = 0;
    std::uint8_t idBoost = 0;
    std::string iconBoost;
    std::uint16_t numBoost = 0;

    // The target: _counter, raised by loop for every loop the profile has done of this quest, never below 1 for
    // a looping row. The setter stores _counter.
    std::int32_t counter() const;
    void set_counter(std::int32_t value) { _counter = value; }

    static void Describe(VorFramework::RecordLayout<QuestRecord>& r);
};

class ConfigQuest : public VorFramework::VorConfigDataTable<QuestRecord> {
public:
    ConfigQuest() : VorConfigDataTable("ConfigQuest") {}

    // The row of the id (index lookup); null when there is none.
    RecordPtr GetQuest(std::int32_t questId) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
