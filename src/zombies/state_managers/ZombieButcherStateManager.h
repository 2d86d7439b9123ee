#pragma once
// The butcher boss's state manager on graph 11 ("Butcher"). Beyond the common manager: the boss picks its
// entrance, a howl that is taken whatever the locks and turns into the running attack, and the graph's returns
// to idle call back into the boss (an attack, a knock-down, a step back, the angry entrance played out).
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieButcherStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Butcher; }

    // Jump entrance and the run as the move style, then the common writes.
    void InitCurrentLayer() override;
    // The walker's form: the graph starts in the entrance, which holds the Appear lock until it plays out.
    void Appear(AnimAppearType apType) override;
    // Taken even under a lock or over a pending request: the boss decides when it howls.
    void Howl() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    void Idle() override;
    void Move() override { ZombieStateManager::Move(); }
    void Attack(AnimAttackType atType) override { ZombieStateManager::Attack(atType); }
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;
    // The butcher's graph keeps its state when the same butcher is set up again.
    bool ResetsRuntimeOnReuse() const override { return false; }
};

} // namespace KelProject
