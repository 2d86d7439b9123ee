#include "battle/PlayerController.h"

#include "battle/GunController.h"
#include "engine/core/Registry.h"

namespace KelProject {

void PlayerController::Describe(dg::Fields& f) { f.Field("gun", &PlayerController::gun); }

DG_REGISTER_COMPONENT(PlayerController);

} // namespace KelProject
