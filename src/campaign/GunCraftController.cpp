#include "campaign/GunCraftController.h"

#include "engine/core/Registry.h"

namespace KelProject {

void GunCraftController::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(GunCraftController);

void GunCraftController::CallOnActionShowBatle() { OnActionShowBatle.Raise(); }

} // namespace KelProject
