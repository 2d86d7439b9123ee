#include "battle/PlayerController.h"

#include <algorithm>

#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/MapZombieGenerator.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/util/Numbers.h"
#include "foundation/bus/BusMessages.h"
#include "game/DataPlayerDefault.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ZoneClips::Describe(dg::Fields& f) { f.Field("clips", &ZoneClips::clips); }

void PlayerController::Describe(dg::Fields& f) {
    f.Field("gun", &PlayerController::gun);
    f.Field("maxHP", &PlayerController::maxHP);
    f.Field("maxMP", &PlayerController::maxMP);
    f.Field("regMP", &PlayerController::regMP);
    f.Field("hpRegenPercent", &PlayerController::hpRegenPercent);
    f.Field("timeImmortal", &PlayerController::timeImmortal);
    f.Field("armor", &PlayerController::armor);
    f.Field("clipEndGame", &PlayerController::clipEndGame);
    f.Field("clipZone", &PlayerController::clipZone);
}

DG_REGISTER_COMPONENT(PlayerController);

void PlayerController::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Register(this, &PlayerController::OnGameEvent);
}

void PlayerController::OnDestroy() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Unregister(this, &PlayerController::OnGameEvent);
}

void PlayerController::OnGameEvent(EventBus::GameEvent& e) {
    if (e.state != EventBus::GameEvent::State::StopLoading) return;
    updatePlayer = true;
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        EventBus::PlayerEvent ready(EventBus::PlayerEvent::Reason::PlayerReady);
        ready.player = this;
        system->eventBus->Post(ready);
    }
    SoundManager::instance()->PlayGame();
}

void PlayerController::Init() {
    ++inits;
    RefreshHpAndMp();
    if (GunController* rig = gun.get()) rig->Init(DataPlayerDefault::Default_SlotEqui1, true);
    // The timetable's clock runs from the moment the player stands ready.
    if (MapZombieGenerator* g = MapZombieGenerator::instance.get()) g->RealRUN = true;
}

void PlayerController::ThrowGrenades() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || system->grenadesCount() <= 0) return;
    system->set_grenadesCount(system->grenadesCount() - 1);
    dg::Debug::Log("Grenade thrown; " + std::to_string(system->grenadesCount()) + " left");
}

void PlayerController::Update() {
    if (FireActive && gun) gun->Shoot();
    if (updatePlayer) UpdateHealth();
}

} // namespace KelProject
