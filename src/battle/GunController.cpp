#include "battle/GunController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"

namespace KelProject {

void GunController::Describe(dg::Fields& f) {
    f.Field("gunId", &GunController::gunId);
    f.Field("level", &GunController::level);
    f.Field("gunType", &GunController::type); // "type" names the component in scene files
    f.Field("clipDamage", &GunController::clipDamage);
    f.Field("dps", &GunController::dps);
    f.Field("clipSize", &GunController::clipSize);
    f.Field("timeReload", &GunController::timeReload);
    f.Field("fireInterval", &GunController::fireInterval);
}

DG_REGISTER_COMPONENT(GunController);

namespace {

void PostGun(GunController& gun, EventBus::GunEvent::State state, float time = 0.f) {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->eventBus) return;
    EventBus::GunEvent e(state, gun.gunId);
    e.time = time;
    system->eventBus->Post(e);
}

} // namespace

void GunController::Start() { bulletInClip = clipSize; }

void GunController::DoReload() {
    KelSystem* system = KelSystem::instance.get();
    if ((system && system->isGameFinished()) || bulletInClip >= clipSize) return;
    reloadRequested = true;
    if (isReloading) return;
    isReloading = true;
    reloadLeft_ = timeReload;
    dg::Debug::Log("Reload started: " + std::to_string(bulletInClip) + " of " + std::to_string(clipSize) + " in the clip");
    PostGun(*this, EventBus::GunEvent::State::StartReload, timeReload);
}

bool GunController::Shoot() {
    if (isReloading || bulletInClip <= 0 || dg::Time::time() < nextShot_) return false;
    --bulletInClip;
    nextShot_ = dg::Time::time() + fireInterval;
    PostGun(*this, EventBus::GunEvent::State::Shoot);
    return true;
}

void GunController::Update() {
    if (!isReloading) return;
    reloadLeft_ -= dg::Time::deltaTime();
    if (reloadLeft_ > 0.f) return;
    isReloading = reloadRequested = false;
    bulletInClip = clipSize;
    dg::Debug::Log("Reloaded: " + std::to_string(clipSize) + " in the clip");
    PostGun(*this, EventBus::GunEvent::State::Reloaded);
}

const GunConfigRecord* GunController::configAnim() const {
    const auto& table = ConfigManager::instance().configWeaponAnim;
    return table ? table->FindRecordByIndex<std::int32_t>("id", gunId).get() : nullptr;
}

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
