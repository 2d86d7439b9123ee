#pragma once
// The boomer's state manager on graph 8 ("Boomer"): idle, move and attack on the "Boomer" layer, hit reactions and
// deaths on "BeHitBoomer" and "DeadBoomer" by the fourteen part and cause endings. The common pattern exactly.
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieBoomerStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Boomer; }

protected:
    const Layers& Names() const override {
        static const Layers names{"Boomer", "BeHitBoomer", "DeadBoomer", {"Boomer.Attack", ""}, "", false, true};
        return names;
    }
};

} // namespace KelProject
