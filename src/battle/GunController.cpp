#include "battle/GunController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void GunController::Describe(dg::Fields& f) {
    f.Field("gunId", &GunController::gunId);
    f.Field("level", &GunController::level);
    f.Field("gunType", &GunController::type); // "type" names the component in scene files
    f.Field("clipDamage", &GunController::clipDamage);
    f.Field("dps", &GunController::dps);
}

DG_REGISTER_COMPONENT(GunController);

void GunController::Init(std::int32_t indexEquip, bool) {
    curGunIndex = indexEquip;
    const KelSystem* system = KelSystem::instance.get();
    EconomyTables::UpgradePtr gunConfig = system ? system->GetCurEquipedGun(indexEquip) : nullptr;
    if (!gunConfig) gunConfig = KelSystem::GetDefaultGun();
    if (!gunConfig) {
        dg::Debug::LogError("Missing gun config !!!");
        return;
    }
    gunId = gunConfig->idItem;
    level = gunConfig->level;
    type = static_cast<GunType>(gunConfig->gunType);
}

} // namespace KelProject
