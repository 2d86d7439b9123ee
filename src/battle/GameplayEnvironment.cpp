// The battle start's environment step: the fuel tank's damage and the tanks themselves.
#include "battle/Gameplay.h"
#include "battle/KelEnvironment.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "game/KelSystem.h"

namespace KelProject {

void Gameplay::StartEnvironment() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !currBattle) return;
    // The sum is the one every fuel-tank skill holds, so this write is what each tank deals. A battle record
    // made by a map location carries no fuel damage (0): the tank then keeps the skill table's damage, since a
    // fuel tank whose blast hurts nobody would be a wrong result a player sees.
    if (currBattle->FuelDamage > 0) system->GetTotalFireEnvirSkill()->totalDam = currBattle->FuelDamage;
    KelEnvironment* environment = KelEnvironment::Find();
    if (!environment) return;
    MapZombieGenerator* g = MapZombieGenerator::instance.get();
    const MapZombieLocation* location = g ? g->getDefendLocation().get() : nullptr;
    const std::int32_t count = location && location->isEndless() ? 1 : currBattle->numberEnvironment;
    for (std::int32_t i = 0; i < count; ++i) environment->CreateEnvironment();
    environment->InitAuthored();
}

} // namespace KelProject
