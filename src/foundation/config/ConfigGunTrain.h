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

    // Writes "GunTrainMissionRecord:" and one "--- field:value" line per field to the development log.
    void PrintDebug() const;
    static void Describe(VorFramework::RecordLayout<GunTrainMissionConfig>& r);
};

// One row of the table.
struct GunTrainMissionDetailConfig {
    std::int32_t gunId = 0;
    std::string gunName;
    std::int32_t battleMin = 0;
    std::int32_t battleMax = 0;

    // Writes "GunTrainMissionDetailRecord:" and one "--- field:value" line per field to the development log.
    void PrintDebug() const;
    static void Describe(VorFramework::RecordLayout<GunTrainMissionDetailConfig>& r);
};

// Gun-trial battles: the battle table's rows and lookups (BattleTableLookups).
class ConfigGunTrainBattle : public VorFramework::VorConfigDataTable<BattleConfig>, public BattleTableLookups {
public:
    using RecordPtr = BattleTableLookups::RecordPtr;
    using RecordList = BattleTableLookups::RecordList;

    ConfigGunTrainBattle()
        : VorConfigDataTable("ConfigGunTrainBattle"),
          BattleTableLookups(*this, "ConfigGunTrainBattle::GetConfigByID", "Missing config : level ") {}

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

    // A random battle in battleMin..battleMax (both included, the engine's global generator) of the first row
    // for the gun; 0 when the gun has no row.
    std::int32_t GetTrainMissionByGun(std::int32_t gunid) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
