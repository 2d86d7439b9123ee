#pragma once
// The flying Desmodus's manager on graph 7 ("Desmodus"): the crawler's hit and death layer names, without the
// burning reactions (a bat does not burn).
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieDesmodusStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Desmodus; }

protected:
    const Layers& Names() const override {
        static const Layers names{"Desmodus", "BeHitCC", "DeadCC", {"Desmodus.Attack", ""}, "", false, false};
        return names;
    }
};

} // namespace KelProject
