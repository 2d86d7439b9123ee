#include "front_end/VRController.h"

#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRController::Describe(dg::Fields& f) {
    f.Field("viewer", &VRController::viewer);
    f.Field("controller", &VRController::controller);
    f.Field("useButtonWithHand", &VRController::useButtonWithHand);
    f.Field("isCardboard", &VRController::isCardboard);
}

DG_REGISTER_COMPONENT(VRController);

void VRController::Awake() {
    if (!instance) instance = this;
    if (KelSystem::instance) KelSystem::instance->useHideZombieWhenPause = true;
}

void VRController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

} // namespace KelProject
