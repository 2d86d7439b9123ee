#pragma once
// Mission wave rows: which zombie, how many, where and how fast, wave by wave.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigMissionRecord {
    std::uint16_t ID = 0;        // row key
    std::int32_t Mission = 0;    // mission the row belongs to
    std::uint8_t Wave = 0;       // wave number inside the mission
    std::uint8_t Alert = 0;
    std::uint16_t IDZombie = 0;  // a zombie configuration id
    std::uint8_t Number = 0;
    std::uint8_t Position = 0;
    float Speed = 0;
    float timeWaitingSpawn = 0;
    std::uint8_t maxZombies = 0;
    float timeDelay = 0;

    static void Describe(VorFramework::RecordLayout<ConfigMissionRecord>& r);
};

class ConfigMission : public VorFramework::VorConfigDataTable<ConfigMissionRecord> {
public:
    ConfigMission() : VorConfigDataTable("ConfigMission") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
