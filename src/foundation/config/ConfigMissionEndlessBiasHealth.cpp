/*
 * Pairs the columns of the endless health table with its record and indexes the loaded rows by ID.
 * The multiplier lookup scans for Mission instead, so between two rows of one mission the earlier
 * one wins.
 */
#include "foundation/config/ConfigMissionEndlessBiasHealth.h"

namespace KelProject {

void ConfigMissionEndlessBiasHealthRecord::Describe(VorFramework::RecordLayout<ConfigMissionEndlessBiasHealthRecord>& r) {
    r.Field("ID",         &ConfigMissionEndlessBiasHealthRecord::ID);
    r.Field("Mission",    &ConfigMissionEndlessBiasHealthRecord::Mission,    0);
    r.Field("FromWave",   &ConfigMissionEndlessBiasHealthRecord::FromWave,   0);
    r.Field("ToWave",     &ConfigMissionEndlessBiasHealthRecord::ToWave,     0);
    r.Field("BiasHealth", &ConfigMissionEndlessBiasHealthRecord::BiasHealth, 0);
}

void ConfigMissionEndlessBiasHealth::OnDataLoaded() {
    RebuildIndexField<std::uint16_t>("ID");
}

} // namespace KelProject
