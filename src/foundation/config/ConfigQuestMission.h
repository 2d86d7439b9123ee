#pragma once
// Skulls and rewards per quest level; the row with id 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct QuestMissionRecord {
    std::int32_t missionId = 0;
    std::uint8_t numberOfSkull = 0;
    std::int32_t totalReward = 0;

    static void Describe(VorFramework::RecordLayout<QuestMissionRecord>& r);
};

class ConfigQuestMission : public VorFramework::VorConfigDataTable<QuestMissionRecord> {
public:
    ConfigQuestMission() : VorConfigDataTable("ConfigQuestMission") {}

    // The loop row (missionId 0), taken out of the records at load; null when the file has none.
    std::shared_ptr<QuestMissionRecord> configLoop;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
