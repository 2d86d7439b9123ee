#pragma once
// Skulls and rewards per quest level; the row with id 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct QuestMissionRecord {
    std::int32_t missionId = 0;
    std::uint8_t numberOfSkull = 0;
    std::int32_t totalReward = 0;

    // A member-wise copy, as a new record.
    std::shared_ptr<QuestMissionRecord> CloneMe() const { return std::make_shared<QuestMissionRecord>(*this); }

    static void Describe(VorFramework::RecordLayout<QuestMissionRecord>& r);
};

class ConfigQuestMission : public VorFramework::VorConfigDataTable<QuestMissionRecord> {
public:
    ConfigQuestMission() : VorConfigDataTable("ConfigQuestMission") {}

    // The loop row (missionId 0), taken out of the records at load; null when the file has none.
    std::shared_ptr<QuestMissionRecord> configLoop;
    // Quest levels past the table, made once each from the last level and the loop row, kept for the run.
    std::unordered_map<std::int32_t, std::shared_ptr<QuestMissionRecord>> dicConfigLoop;

    // The level's row; past the table, a copy of the last level n with k = missionId - n loop steps added:
    // skulls + k x the loop's skulls (wrapping at 8 bits, as the field does) and reward + k x the loop's
    // reward (2147483647 when the sum would leave the positive int range). The same object on every call.
    // Null, with an error line, when the table does not hold its last level n (its rows are not 1 to n).
    RecordPtr GetMissionRecord(std::int32_t missionId);

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
