#pragma once
// The ceiling crawler's manager on graph 4 ("CrawlCeiling"); its hit layer includes the burning reactions.
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieCeilingStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::CrawlCeiling; }

protected:
    const Layers& Names() const override {
        static const Layers names{"CrawlCeiling", "BeHitCC", "DeadCC", {"CrawlCeiling.Attack", ""}, "", true, false};
        return names;
    }
};

} // namespace KelProject
