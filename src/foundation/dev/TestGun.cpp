#include "foundation/dev/TestGun.h"

#include "engine/core/Registry.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void TestGun::Describe(dg::Fields& f) {
    f.Field("MainGun",         &TestGun::MainGun)
     .Field("hSliderValue",    &TestGun::hSliderValue)
     .Field("floatShininess",  &TestGun::floatShininess)
     .Field("floatReflection", &TestGun::floatReflection)
     .Field("yPosition",       &TestGun::yPosition);
}
DG_REGISTER_COMPONENT(TestGun);

void TestGun::Awake() { KeepInDevelopmentBuild(this); }

void TestGun::OnGUI() {
    // The layout starts at the top each pass and ends one gap below the last slider.
    yPosition = 10.f;
    yPosition += 10.f;
}

void TestGun::ToggleRotation() {
    if (dg::Component* rotation = gameObject()->GetComponentByTypeName("MyRotation")) {
        rotation->set_enabled(!rotation->enabled());
    }
}

} // namespace KelProject
