#include "front_end/OvrRaycastSystem.h"

#include "engine/core/Registry.h"

namespace KelProject {

void OvrRaycastSystem::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(OvrRaycastSystem);

} // namespace KelProject
