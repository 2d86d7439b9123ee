/*
 * Binds the step table's columns to record fields, then indexes the loaded rows by id.
 */
#include "foundation/config/ConfigStepDistance.h"

namespace KelProject {

void StepDistance::Describe(VorFramework::RecordLayout<StepDistance>& r) {
    r.Field("id",         &StepDistance::id);
    r.Field("zombieType", &StepDistance::zombieType);
    r.Field("animType",   &StepDistance::animType);
    r.Field("speedType",  &StepDistance::speedType);
    r.Field("distance",   &StepDistance::distance);
    r.Field("time",       &StepDistance::time);
    r.HeaderLines(2);
}

void ConfigStepDistance::OnDataLoaded() {
    // GetStepDistance searches under this same name, so change both strings together.
    RebuildIndexField<std::int32_t>("id");
}

} // namespace KelProject
