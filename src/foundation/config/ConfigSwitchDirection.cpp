/*
 * Binds each map's three angles to record fields and indexes the loaded rows by map.
 */
#include "foundation/config/ConfigSwitchDirection.h"

namespace KelProject {

void SwitchDirectionConfig::Describe(VorFramework::RecordLayout<SwitchDirectionConfig>& r) {
    r.Field("IDMap", &SwitchDirectionConfig::IDMap);
    r.Field("L",     &SwitchDirectionConfig::L);
    r.Field("M",     &SwitchDirectionConfig::M);
    r.Field("R",     &SwitchDirectionConfig::R);
}

void ConfigSwitchDirection::OnDataLoaded() {
    // Must stay the name GetConfigByMapID passes to its lookup.
    RebuildIndexField<std::int32_t>("IDMap");
}

} // namespace KelProject
