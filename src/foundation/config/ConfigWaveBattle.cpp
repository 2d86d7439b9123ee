/*
 * Binds the wave table's columns and indexes rows by level, where several rows may share one
 * level.
 */
#include "foundation/config/ConfigWaveBattle.h"

namespace KelProject {

void WaveBattle::Describe(VorFramework::RecordLayout<WaveBattle>& r) {
    r.Field("level",      &WaveBattle::level);
    r.Field("wave",       &WaveBattle::wave);
    r.Field("competency", &WaveBattle::competency);
}

void ConfigWaveBattle::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("level");
}

} // namespace KelProject
