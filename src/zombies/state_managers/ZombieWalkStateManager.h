#pragma once
// The walkers' state manager on graph 0 ("Walk"): the homeless, machinist and policeman walkers, the venom
// thrower and a shield bearer whose shield is gone. Beyond the common manager it handles appearances, climbing,
// the way-point and fence jump, burning hit reactions, random death styles for head and upper-body deaths, a
// move style drawn from the move speed, and the change to the crawling manager after an exploding leg hit.
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieWalkStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Normal; }

    void InitCurrentLayer() override;
    void Appear(AnimAppearType apType) override;
    void Throw(AnimAttackType atType) override;
    void Buff(AnimAttackType atType) override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    // Draws a move style from the speed's band (walk up to 1.1, fast walk up to 2.0, run above) and writes both.
    void SetMoveSpeed(float moveSpeed) override;
    void SetMoveType() override;
    void Idle() override { ZombieStateManager::Idle(); }
    void Move() override { ZombieStateManager::Move(); }
    void Jump() override;
    void Attack(AnimAttackType atType) override { ZombieStateManager::Attack(atType); }
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;
    void ClimbUp() override;
    void ClimbDown() override;

    // The move styles of the band a speed falls in: [first, first + 3).
    static int MoveBandStart(float moveSpeed);

private:
    void Climb(ZombieState s);
};

} // namespace KelProject
