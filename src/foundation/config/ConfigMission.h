#pragma once
// Mission wave rows: which zombie, how many, where and how fast, wave by wave.
#include <cstdint>
#include <string>
#include <vector>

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

    // The mission's rows in table order, the table's own objects; empty when the mission has none.
    RecordList GetConfigByMission(std::int32_t missionID) const;
    // The Wave of the mission's last row in table order (not the largest wave); 0 without rows.
    std::int32_t GetNumberWaveByMission(std::int32_t missionID) const;
    // The distinct missions with a row in waves fromwave..towave (both included), in order of first appearance.
    std::vector<std::int32_t> GetMissionId(std::int32_t fromwave, std::int32_t towave) const;
    // A random mission for waves fromwave..towave (the engine's global generator), its id in `mission`. From
    // wave 46 on, and whenever the range has no mission, a random five-wave block from 7 (waves 31-35) up to
    // towave / 5 is used instead, and the rows come back as copies re-based so that the first carries
    // `fromwave`; otherwise they are the table's own rows. Every block is tried at most once: when none has a
    // mission the answer is empty, `mission` 0, with an error line.
    RecordList GetConfigEndlessMission(std::int32_t fromwave, std::int32_t towave, std::int32_t& mission) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
