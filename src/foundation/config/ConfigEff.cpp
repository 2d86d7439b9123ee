/*
 * Binds the effect table's columns to record fields and indexes the rows by their 16-bit id after
 * loading.
 */
#include "foundation/config/ConfigEff.h"

namespace KelProject {

void EffConfig::Describe(VorFramework::RecordLayout<EffConfig>& r) {
    r.Field("id",   &EffConfig::id);
    r.Field("type", &EffConfig::type);
    r.Field("path", &EffConfig::path);
    r.Field("des",  &EffConfig::des);
    r.Field("num",  &EffConfig::num);
}

void ConfigEff::OnDataLoaded() {
    RebuildIndexField<std::uint16_t>("id");
}

} // namespace KelProject
