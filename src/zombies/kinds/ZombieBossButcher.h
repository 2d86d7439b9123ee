#pragma once
// The butcher boss.
#include <cstdint>

#include "engine/core/Fields.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

class ZombieBossButcher : public ZombieBase {
public:
    static void Describe(dg::Fields& f);
    bool IsBoss() const override { return true; }

    std::int32_t CurTargetIndex = 0; // the arena point it heads for (the battle starts it at 2)
};

} // namespace KelProject
