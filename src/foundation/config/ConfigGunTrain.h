#pragma once
// The gun-trial tables: battles played with a gun the player tries out. Dormant: nothing loads them.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "foundation/config/ConfigBattle.h"

namespace KelProject {

// One row of the table.
struct GunTrainMissionConfig {
    std::int32_t id = 0;
    std::int32_t missionMin = 0;
    std::int32_t missionMax = 0;
    std::int32_t gunId = 0;

    static void Describe(VorFramework::RecordLayout<GunTrainMissionConfig>& r);
};

// One row of the table.
struct GunTrainMissionDetailConfig {
    std::int32_t gunId = 0;
    std::string gunName;
    std::int32_t battleMin = 0;
    std::int32_t battleMax = 0;

    static void Describe(VorFramework::RecordLayout<GunTrainMissionDetailConfig>& r);
};

class ConfigGunTrainBattle : public VorFramework::VorConfigDataTable<BattleConfig> {
public:
    ConfigGunTrainBattle() : VorConfigDataTable("ConfigGunTrainBattle") {}

protected:
    void OnDataLoaded() override;
};

class ConfigGunTrainMission : public VorFramework::VorConfigDataTable<GunTrainMissionConfig> {
public:
    ConfigGunTrainMission() : VorConfigDataTable("ConfigGunTrainMission") {}

protected:
    void OnDataLoaded() override;
};

class ConfigGunTrainMissionDetail : public VorFramework::VorConfigDataTable<GunTrainMissionDetailConfig> {
public:
    ConfigGunTrainMissionDetail() : VorConfigDataTable("ConfigGunTrainMissionDetail") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
