#pragma once
// A blast at a point: the hand grenade's and the mini-grenade's. Every living zombie of the battle within the
// blast radius takes the blast's damage, the nearest first. The player's area skills, whose summed figures set
// the radius and the burning that follows, come with the skills; until then the radius is this one.
#include <cstdint>

#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class AreaBlast {
public:
    static constexpr float kRadius = 3.f; // world units

    // A hand grenade: the held gun's damage per second times the grenade factor (10), as a fire skill hit.
    static std::int32_t Grenade(dg::Vector3 point);
    // A mini-grenade: the held gun's damage, doubled as a head hit on the player's head-shot roll.
    static std::int32_t MiniGrenade(dg::Vector3 point);
    // Deals damage to every living zombie within radius of point (each with its own head roll when asked);
    // answers how many were reached.
    static std::int32_t Blast(dg::Vector3 point, float radius, std::int32_t damage, Skill_Type type, bool headRoll);
};

} // namespace KelProject
