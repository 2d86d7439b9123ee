#include "battle/ControlDynamicObject.h"

#include <climits>

#include "engine/core/Registry.h"

namespace KelProject {

void ControlDynamicObject::Describe(dg::Fields& f) {
    f.Field("heath",     &ControlDynamicObject::heath)
     .Field("timeScale", &ControlDynamicObject::timeScale);
}
DG_REGISTER_COMPONENT(ControlDynamicObject);

void ControlDynamicObject::BeHit(dg::Vector3, GunType) {
    ++impactsShown; // the wall-hit impact (the shotgun's for pellets) at the point
    if (currentHeath > INT32_MIN) --currentHeath;
    if (currentHeath > 0 || currentState == eState::BeDestroy || currentState == eState::Destroying) return;
    currentState = eState::BeDestroy;
    t = timeScale;
}

} // namespace KelProject
