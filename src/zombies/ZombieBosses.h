#pragma once
// The three bosses: the stone thrower (Rocky), the troll and the butcher. They fight as the base walker for now;
// what sets them apart in a battle is that the death of any of them wins it.
#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "zombies/ZombieBase.h"
#include "zombies/kinds/ZombieBossButcher.h"
#include "zombies/kinds/ZombieTroll.h"

namespace KelProject {

class ZombieBoss1 : public ZombieBase {
public:
    static void Describe(dg::Fields& f);
    bool IsBoss() const override { return true; }

    std::vector<dg::Ref<dg::GameObject>> stones; // the stones it throws; the active ones are auto-aim targets
};

} // namespace KelProject
