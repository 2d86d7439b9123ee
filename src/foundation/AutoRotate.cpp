/*
 * Turns the transform by speed times frame time, so the rate does not depend on frame rate: 90
 * over half a second gives 45 degrees.
 */
#include "foundation/AutoRotate.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace KelProject {

void AutoRotate::Describe(dg::Fields& f) {
    f.Field("xSpeed", &AutoRotate::xSpeed)
     .Field("ySpeed", &AutoRotate::ySpeed)
     .Field("zSpeed", &AutoRotate::zSpeed);
}
DG_REGISTER_COMPONENT(AutoRotate);

void AutoRotate::Update() {
    transform()->Rotate(dg::Vector3(xSpeed, ySpeed, zSpeed) * dg::Time::deltaTime(), dg::Transform::Space::Self);
}

} // namespace KelProject
