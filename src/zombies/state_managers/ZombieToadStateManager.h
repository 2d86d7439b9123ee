#pragma once
// The toad's state manager on graph 10 ("Toad"): the boomer's pattern on the "Toad" layers, with two states only
// its graph enters ("Toad.Stand", "Toad.ToEarth"), which the toad reads to time its hops; a toad never takes a
// hit reaction by request.
#include "zombies/state_managers/ZombieLayeredStateManager.h"

namespace KelProject {

class ZombieToadStateManager : public ZombieLayeredStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Toad; }
    // No lock, nothing pending, no graph write.
    void BeHit(ZombiePart, AnimSkill, bool) override {}

protected:
    const Layers& Names() const override {
        static const Layers names{"Toad", "BeHitToad", "DeadToad", {"Toad.Attack", ""}, "", false, true};
        return names;
    }
    // No graph variable is written: these come only from the graph.
    bool EnterExtraState(const AnimationInfo& current) override {
        if (current.IsName("Toad.Stand")) Enter(ZombieState::Stand);
        else if (current.IsName("Toad.ToEarth")) Enter(ZombieState::Landing);
        else return false;
        return true;
    }
};

} // namespace KelProject
