#include "battle/GunController.h"

#include "engine/core/Registry.h"

namespace KelProject {

void GunController::Describe(dg::Fields& f) {
    f.Field("gunId", &GunController::gunId);
    f.Field("gunType", &GunController::type); // "type" names the component in scene files
    f.Field("clipDamage", &GunController::clipDamage);
    f.Field("dps", &GunController::dps);
}

DG_REGISTER_COMPONENT(GunController);

} // namespace KelProject
