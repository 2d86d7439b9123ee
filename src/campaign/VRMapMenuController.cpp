#include "campaign/VRMapMenuController.h"

#include "engine/core/Registry.h"

namespace KelProject {

void VRMapMenuController::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(VRMapMenuController);

} // namespace KelProject
