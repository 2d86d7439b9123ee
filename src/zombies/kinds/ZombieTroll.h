#pragma once
// The troll boss.
#include "engine/core/Fields.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

class ZombieTroll : public ZombieBase {
public:
    static void Describe(dg::Fields& f);
    bool IsBoss() const override { return true; }
};

} // namespace KelProject
