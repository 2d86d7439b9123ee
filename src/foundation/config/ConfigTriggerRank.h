#pragma once
// Which offer a player is shown at a given rank, or in a given mission range.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct TriggerRankRecord {
    std::uint8_t index = 0;
    std::string namePack;
    std::int32_t rank = 0;         // player level at which the row applies
    std::int32_t packID = 0;       // the offer for that rank
    std::int32_t packIDBackup = 0; // the offer once the first is bought or its guns are owned

    static void Describe(VorFramework::RecordLayout<TriggerRankRecord>& r);
};

// One row of the table.
struct TriggerMissionRecord {
    std::uint8_t index = 0;
    std::string namePack;
    std::int32_t missionMin = 0;   // inclusive range of the current mission index
    std::int32_t missionMax = 0;
    std::int32_t packID = 0;
    std::int32_t packIDBackup = 0;

    static void Describe(VorFramework::RecordLayout<TriggerMissionRecord>& r);
};

class ConfigTriggerRank : public VorFramework::VorConfigDataTable<TriggerRankRecord> {
public:
    ConfigTriggerRank() : VorConfigDataTable("ConfigTriggerRank") {}

protected:
    void OnDataLoaded() override;
};

// Logs under the rank table's name.
class ConfigTriggerMission : public VorFramework::VorConfigDataTable<TriggerMissionRecord> {
public:
    ConfigTriggerMission() : VorConfigDataTable("ConfigTriggerRank") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
