/*
 * Pairs the columns for a player's standing place, its rotation limits and its switch angles with
 * the record, then indexes the loaded rows by PlayerPosId. GetConfigPlayerPosRecordById relies on
 * that index, while the search by scene and position index takes the first matching row in table
 * order.
 */
#include "foundation/config/ConfigPlayerPosition.h"

namespace KelProject {

void ConfigPlayerPositionRecord::Describe(VorFramework::RecordLayout<ConfigPlayerPositionRecord>& r) {
    r.Field("PlayerPosId", &ConfigPlayerPositionRecord::PlayerPosId);
    r.Field("SceneId",     &ConfigPlayerPositionRecord::SceneId);
    r.Field("PosIndex",    &ConfigPlayerPositionRecord::PosIndex);
    r.Field("PosX",        &ConfigPlayerPositionRecord::PosX);
    r.Field("PosY",        &ConfigPlayerPositionRecord::PosY);
    r.Field("PosZ",        &ConfigPlayerPositionRecord::PosZ);
    r.Field("RotateMinX",  &ConfigPlayerPositionRecord::RotateMinX);
    r.Field("RotateMaxX",  &ConfigPlayerPositionRecord::RotateMaxX);
    r.Field("RotateMinY",  &ConfigPlayerPositionRecord::RotateMinY);
    r.Field("RotateMaxY",  &ConfigPlayerPositionRecord::RotateMaxY);
    r.Field("PlayerY",     &ConfigPlayerPositionRecord::PlayerY);
    r.Field("SwitchL",     &ConfigPlayerPositionRecord::SwitchL);
    r.Field("SwitchM",     &ConfigPlayerPositionRecord::SwitchM);
    r.Field("SwitchR",     &ConfigPlayerPositionRecord::SwitchR);
}

void ConfigPlayerPosition::OnDataLoaded() {
    // The name and the 16-bit key type are repeated in GetConfigPlayerPosRecordById; change them
    // together.
    RebuildIndexField<std::uint16_t>("PlayerPosId");
}

} // namespace KelProject
