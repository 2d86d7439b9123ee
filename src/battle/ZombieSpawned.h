#pragma once
// One queued or spawned zombie of a battle: the timetable's traveller and, once the pool gave one, the zombie
// that plays it. The spawned zombie keeps the record for its whole life.
#include <memory>

#include "battle/ZombieTraveler.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace KelProject {

class ZombieBase;

struct ZombieSpawned {
    dg::Ref<dg::Transform> zombieTrans;          // null until the pool gave a zombie
    dg::Ref<ZombieBase> zombieBase;
    std::shared_ptr<ZombieTraveler> zombieConfig; // never null once queued
};

} // namespace KelProject
