#pragma once
// Developer components exist only in development builds: one authored into a scene removes itself when it wakes
// in any other build, so no release build can be talked into showing them.
#include "engine/core/Component.h"

namespace KelProject {

// Destroys the component at once outside development builds; true when it may stay.
bool KeepInDevelopmentBuild(dg::Component* component);

} // namespace KelProject
