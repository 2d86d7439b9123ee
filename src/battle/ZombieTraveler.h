#pragma once
// The timetable's entries and the attacks they come from.
#include <cstdint>

#include "battle/ZombieInfo.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// One arrival: which zombie comes through which door, when, and how strong. Shared with the battle controller
// and the zombie it starts until the next generation replaces the timetable. The travellers of one generation
// live in one block that any one of them keeps alive, so holding a traveller past its timetable is safe; a
// generation never writes into an earlier one's block.
struct ZombieTraveler {
    std::int32_t index = 0;       // 1-based order of generation within one timetable
    std::int32_t id = 0;          // zombie model x 100, the zombie-table row
    std::int32_t spawnPoint = 0;  // battle spawn point
    std::int32_t doorIndex = 0;
    ZombieModel type = ZombieModel::None;
    dg::Vector3 pos;              // map position of the origin
    float speed = 0.f;
    float timer = 0.f;            // not used
    float timeReach = 0.f;        // arrival, seconds of the scheduler clock
    std::int32_t hp = 0;          // 0 or less: unlimited
    float size = 1.f;             // scale factor
    float fat = 1.f;              // 0..1 scale
    std::int32_t damage = 0;
    bool important = false;       // exempt from the door gap
    std::int32_t shield = 0;      // shield hit points, 0 = none
    std::int32_t hat = 0;         // hat hit points, 0 = none
    bool appear = false;          // set by the battle controller once spawned
};

// One source of attackers for the defended location: a neighbour's first group, or a group of the location itself.
struct AttackingLocation {
    ZombieInfo zombie;
    dg::Vector3 position;         // the attacking location's map position
    float distance = 0.f;         // travel units still to go
    float interval = 0.f;         // zombieInterval only
    float nextInterval = 0.f;
    std::int32_t doorIndex = 0;   // the door the attack faces
    std::int32_t count = 0;       // travellers generated so far; never reset while the attack exists
    bool self = false;            // the group belongs to the defended location
};

} // namespace KelProject
