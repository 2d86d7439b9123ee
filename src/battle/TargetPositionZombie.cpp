/*
 * Puts this object at the player's x and z with height 0, so a player at (3, 1.2, 5) gives (3, 0,
 * 5); without a player it stays where it was.
 */
#include "battle/TargetPositionZombie.h"

#include "battle/PlayerController.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void TargetPositionZombie::Describe(dg::Fields& f) { f.Field("radius", &TargetPositionZombie::radius); }

DG_REGISTER_COMPONENT(TargetPositionZombie);

void TargetPositionZombie::Follow() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->player) return;
    dg::Vector3 at = system->player->transform()->position();
    transform()->set_position(dg::Vector3{at.x, 0.f, at.z});
}

} // namespace KelProject
