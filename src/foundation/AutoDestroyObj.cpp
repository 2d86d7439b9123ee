/*
 * Sums frame time in Update and destroys the owner when the limit is met.
 */
#include "foundation/AutoDestroyObj.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace KelProject {

void AutoDestroyObj::Describe(dg::Fields& f) {
    f.Field("time",        &AutoDestroyObj::time)
     .Field("elapsedTime", &AutoDestroyObj::elapsedTime);
}
DG_REGISTER_COMPONENT(AutoDestroyObj);

void AutoDestroyObj::Update() {
    elapsedTime += dg::Time::deltaTime();
    // A time of 0 destroys the object on its first Update.
    if (time <= elapsedTime) dg::Destroy(gameObject());
}

} // namespace KelProject
