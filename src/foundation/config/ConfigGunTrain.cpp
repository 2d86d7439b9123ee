/*
 * Sets up the three gun-trial tables: battles, missions and the battle range of each gun. Each
 * load builds an index on the table's own key. The battle table reuses the BattleConfig record, so
 * only the other two describe their columns here.
 */
#include "foundation/config/ConfigGunTrain.h"

namespace KelProject {

void GunTrainMissionConfig::Describe(VorFramework::RecordLayout<GunTrainMissionConfig>& r) {
    r.Field("id",         &GunTrainMissionConfig::id,         0);
    r.Field("missionMin", &GunTrainMissionConfig::missionMin, 0);
    r.Field("missionMax", &GunTrainMissionConfig::missionMax, 0);
    r.Field("gunId",      &GunTrainMissionConfig::gunId,      0);
}

void GunTrainMissionDetailConfig::Describe(VorFramework::RecordLayout<GunTrainMissionDetailConfig>& r) {
    r.Field("gunId",     &GunTrainMissionDetailConfig::gunId,     0);
    r.Field("gunName",   &GunTrainMissionDetailConfig::gunName,   "");
    r.Field("battleMin", &GunTrainMissionDetailConfig::battleMin, 0);
    r.Field("battleMax", &GunTrainMissionDetailConfig::battleMax, 0);
}

void ConfigGunTrainBattle::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("battleInfoID");
    // Comes last, when the rows are in and the battleInfoID index is built.
    AfterLoad();
}

void ConfigGunTrainMission::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
}

void ConfigGunTrainMissionDetail::OnDataLoaded() {
    // GetTrainMissionByGun does not go through this index; it scans the rows and takes the first
    // one for the gun.
    RebuildIndexField<std::int32_t>("gunId");
}

} // namespace KelProject
