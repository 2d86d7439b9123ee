#include "battle/GunController.h"

#include "engine/core/Registry.h"
#include "foundation/config/ConfigManager.h"

namespace KelProject {

void GunController::Describe(dg::Fields& f) {
    f.Field("gunId", &GunController::gunId);
    f.Field("gunType", &GunController::type); // "type" names the component in scene files
    f.Field("clipDamage", &GunController::clipDamage);
    f.Field("dps", &GunController::dps);
}

DG_REGISTER_COMPONENT(GunController);

const GunConfigRecord* GunController::configAnim() const {
    const auto& table = ConfigManager::instance().configWeaponAnim;
    return table ? table->FindRecordByIndex<std::int32_t>("id", gunId).get() : nullptr;
}

} // namespace KelProject
