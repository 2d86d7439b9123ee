#pragma once
// The stone-throwing boss's manager on graph 5 ("Boss"): two hand blows, a throw, hit reactions and deaths on
// layers of their own. Beside the common requests it takes the throw.
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieBossStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Boss; }
    // Refused on any lock; an accepted throw holds exactly Attacking until the attack interval after it.
    void Throw(AnimAttackType atType) override { AttackRequest(ZombieState::Throw, atType); }

protected:
    const Layers& Names() const override;
};

} // namespace KelProject
