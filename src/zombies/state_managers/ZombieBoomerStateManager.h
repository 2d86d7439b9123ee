#pragma once
// The boomer's state manager on graph 8 ("Boomer"): one layer for idle, move and attack, with hit and death layers of their own. It follows the common pattern exactly.
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieBoomerStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Boomer; }

    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override { SetFloat("Speed", moveSpeed); }
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) override { CommonBeHit(beHitPart, beHitSkill); }
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override {
        CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
    }
};

} // namespace KelProject
