#include "battle/GameplayEvent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void GameplayEvent::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(GameplayEvent);

void GameplayEvent::Awake() {
    if (KelSystem* system = KelSystem::instance.get()) system->mainUIEvent = this;
}

void GameplayEvent::OnDestroy() {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->mainUIEvent.get() == this) system->mainUIEvent.reset();
}

void GameplayEvent::FireDoneEvent() {
    ++shotsRequested;
    dg::Debug::Log("Shot requested: " + std::to_string(shotsRequested));
}

} // namespace KelProject
