#pragma once
// What zombies announce on the bus: a spawn, a death (with the part and the kind of hit that killed), an
// entrance, a head blown off, and a worn piece of armour broken.
#include <cstdint>

#include "engine/core/Object.h"
#include "foundation/KelEnums.h"
#include "foundation/bus/EventBus.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

class ZombieEvent : public EventBus::Event {
public:
    enum class Reason : std::int32_t { Spawn = 0, Dead = 1, Appear = 2, HeadExpl = 3, BrokenAmmor = 4 };

    explicit ZombieEvent(Reason r) : reason(r) {}
    ZombieEvent(Reason r, ZombieBase* z) : reason(r), zombie(z) {}
    // The killing hit of a Dead message.
    ZombieEvent& setHit(ZombiePart part, Skill_Type type) {
        hitPart = part;
        hitType = type;
        return *this;
    }

    Reason reason;
    dg::Ref<ZombieBase> zombie;
    ZombiePart hitPart = ZombiePart::None;
    Skill_Type hitType = Skill_Type::None; // None: a gun kill
    dg::Ref<Equipment> equip;              // the broken piece, on BrokenAmmor
};

} // namespace KelProject
