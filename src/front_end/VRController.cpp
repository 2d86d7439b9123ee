#include "front_end/VRController.h"

#include "battle/MapZombieGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/util/Numbers.h"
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
    if (isCardboard) KelSystem::useLowResScale = true;
    if (KelSystem::instance) KelSystem::instance->useHideZombieWhenPause = true;
}

std::int32_t VRController::GetTotalLevel() const {
    std::int64_t total = 0;
    for (const MapZombieGenerator* city : dg::FindObjectsOfType<MapZombieGenerator>(true)) total += city->levelCount;
    return dg::ClampToInt32(total);
}

std::optional<std::int32_t> VRController::TotalLevels() {
    const VRController* root = instance.get();
    if (!root) return std::nullopt;
    return root->GetTotalLevel();
}

void VRController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

} // namespace KelProject
