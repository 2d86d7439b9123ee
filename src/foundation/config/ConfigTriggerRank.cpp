/*
 * Lays out the columns of the rank and mission tables and, after a load, rebuilds each table's
 * lookup on index.
 */
#include "foundation/config/ConfigTriggerRank.h"

namespace KelProject {

void TriggerRankRecord::Describe(VorFramework::RecordLayout<TriggerRankRecord>& r) {
    // Cells reach fields by position, since header lines are skipped, so these calls must follow
    // the table's column order; the last one, packIDBackup, takes the rest of the line.
    r.Field("index",        &TriggerRankRecord::index);
    r.Field("namePack",     &TriggerRankRecord::namePack);
    r.Field("rank",         &TriggerRankRecord::rank);
    r.Field("packID",       &TriggerRankRecord::packID);
    r.Field("packIDBackup", &TriggerRankRecord::packIDBackup);
}

void TriggerMissionRecord::Describe(VorFramework::RecordLayout<TriggerMissionRecord>& r) {
    r.Field("index",        &TriggerMissionRecord::index);
    r.Field("namePack",     &TriggerMissionRecord::namePack);
    r.Field("missionMin",   &TriggerMissionRecord::missionMin);
    r.Field("missionMax",   &TriggerMissionRecord::missionMax);
    r.Field("packID",       &TriggerMissionRecord::packID);
    r.Field("packIDBackup", &TriggerMissionRecord::packIDBackup);
}

void ConfigTriggerRank::OnDataLoaded() {
    // The key type is the type of the index field, so keys run from 0 to 255.
    RebuildIndexField<std::uint8_t>("index");
}

void ConfigTriggerMission::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("index");
}

} // namespace KelProject
