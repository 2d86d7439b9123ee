/*
 * Polls the flags in Update and turns them into single writes of the global time scale, clearing a
 * flag as it is served.
 */
#include "foundation/dev/TestTimeScale.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void TestTimeScale::Describe(dg::Fields& f) {
    f.Field("timeScale", &TestTimeScale::timeScale)
     .Field("isScale",   &TestTimeScale::isScale)
     .Field("scaleNow",  &TestTimeScale::scaleNow)
     .Field("reset",     &TestTimeScale::reset);
}
DG_REGISTER_COMPONENT(TestTimeScale);

void TestTimeScale::Awake() { KeepInDevelopmentBuild(this); }

void TestTimeScale::Update() {
    if (!isScale) return;
    if (scaleNow) {
        scaleNow = false;
        dg::Time::set_timeScale(timeScale);
    }
    // Handled second, so with both flags set in one frame the scale ends at 1.
    if (reset) {
        reset = false;
        dg::Time::set_timeScale(1.f);
    }
}

} // namespace KelProject
