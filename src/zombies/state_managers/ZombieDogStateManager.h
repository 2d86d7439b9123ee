#pragma once
// The dog's state manager on graph 6 ("Dog"): idle, move and its bite on the "Dog" layer, hit reactions and deaths
// on "BeHitDog" and "DeadDog" by the fourteen part and cause endings. The common pattern exactly.
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieDogStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Dog; }

protected:
    const Layers& Names() const override {
        static const Layers names{"Dog", "BeHitDog", "DeadDog", {"Dog.Attack", ""}, "", false, true};
        return names;
    }
};

} // namespace KelProject
