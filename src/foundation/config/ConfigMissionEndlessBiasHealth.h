#pragma once
// The zombie hit-point multiplier of each endless mission.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigMissionEndlessBiasHealthRecord {
    std::uint16_t ID = 0;
    std::int32_t Mission = 0;  // endless mission id
    std::uint8_t FromWave = 0;
    std::uint8_t ToWave = 0;
    float BiasHealth = 0;      // zombie hit-point multiplier

    static void Describe(VorFramework::RecordLayout<ConfigMissionEndlessBiasHealthRecord>& r);
};

class ConfigMissionEndlessBiasHealth : public VorFramework::VorConfigDataTable<ConfigMissionEndlessBiasHealthRecord> {
public:
    ConfigMissionEndlessBiasHealth() : VorConfigDataTable("ConfigMissionEndlessBiasHealth") {}

    // The BiasHealth of the mission's first row; 1, with an error line, when the mission has none.
    float GetBiasHealhByMissionId(std::int32_t missionid) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
