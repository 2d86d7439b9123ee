/*
 * Binds the zombie group columns and indexes the loaded rows by mode.
 */
#include "foundation/config/ConfigRateGroupZombie.h"

namespace KelProject {

void RateGroupZombie::Describe(VorFramework::RecordLayout<RateGroupZombie>& r) {
    r.Field("modeId",       &RateGroupZombie::modeId);
    r.Field("modeName",     &RateGroupZombie::modeName);
    r.Field("weakZombie",   &RateGroupZombie::weakZombie);
    r.Field("normalZombie", &RateGroupZombie::normalZombie);
    r.Field("strongZombie", &RateGroupZombie::strongZombie);
}

void ConfigRateGroupZombie::OnDataLoaded() {
    // Name and key type must stay the same as in GetRateGroupZombie, which searches this index.
    RebuildIndexField<std::int32_t>("modeId");
}

} // namespace KelProject
