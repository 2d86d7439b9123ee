#pragma once
// The toad's state manager on graph 10 ("Toad"): the boomer's pattern with two more states the graph alone enters (standing and landing); a toad never takes a hit reaction by request.
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieToadStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Toad; }

    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override { SetFloat("Speed", moveSpeed); }
    // A toad never takes a hit reaction by request: no lock, nothing pending, no graph write.
    void BeHit(ZombiePart, AnimSkill, bool) override {}
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override {
        CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
    }
};

} // namespace KelProject
