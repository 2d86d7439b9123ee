#include "front_end/VRButton.h"

#include "engine/core/Registry.h"

namespace KelProject {

void VRButton::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(VRButton);

} // namespace KelProject
