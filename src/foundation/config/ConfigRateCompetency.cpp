/*
 * Binds the competency columns and indexes the loaded rows by mode.
 */
#include "foundation/config/ConfigRateCompetency.h"

namespace KelProject {

void RateCompetency::Describe(VorFramework::RecordLayout<RateCompetency>& r) {
    r.Field("modeId",   &RateCompetency::modeId);
    r.Field("modeName", &RateCompetency::modeName);
    r.Field("X",        &RateCompetency::X);
    r.Field("Y",        &RateCompetency::Y);
    r.Field("Z",        &RateCompetency::Z);
    r.Field("T",        &RateCompetency::T);
}

void ConfigRateCompetency::OnDataLoaded() {
    // Name and key type must stay the same as in GetRateCompetency, which searches this index.
    RebuildIndexField<std::int32_t>("modeId");
}

} // namespace KelProject
