/*
 * Stamps the real time at which the country lookup was started; a repeated call overwrites the
 * earlier stamp.
 */
#include "services/AutoDetectCountry.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace KelProject {

void AutoDetectCountry::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(AutoDetectCountry);

void AutoDetectCountry::StartGetCountryCode() { startTime = dg::Time::realtimeSinceStartupAsDouble(); }

} // namespace KelProject
