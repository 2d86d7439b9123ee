/*
 * Pairs the columns of the mission wave table with the record's members and, once the rows are
 * loaded, indexes them by ID. The searches by mission and by wave range walk the rows in table
 * order instead, so they do not depend on this index.
 */
#include "foundation/config/ConfigMission.h"

namespace KelProject {

void ConfigMissionRecord::Describe(VorFramework::RecordLayout<ConfigMissionRecord>& r) {
    r.Field("ID",               &ConfigMissionRecord::ID);
    r.Field("Mission",          &ConfigMissionRecord::Mission,          0);
    r.Field("Wave",             &ConfigMissionRecord::Wave,             0);
    r.Field("Alert",            &ConfigMissionRecord::Alert,            0);
    r.Field("IDZombie",         &ConfigMissionRecord::IDZombie,         0);
    r.Field("Number",           &ConfigMissionRecord::Number,           0);
    r.Field("Position",         &ConfigMissionRecord::Position,         0);
    r.Field("Speed",            &ConfigMissionRecord::Speed,            0);
    r.Field("timeWaitingSpawn", &ConfigMissionRecord::timeWaitingSpawn, 0);
    r.Field("maxZombies",       &ConfigMissionRecord::maxZombies,       0);
    r.Field("timeDelay",        &ConfigMissionRecord::timeDelay,        0);
}

void ConfigMission::OnDataLoaded() {
    // The key type is that of the ID member, 16 bits unsigned, and the name is the one given in
    // Describe.
    RebuildIndexField<std::uint16_t>("ID");
}

} // namespace KelProject
