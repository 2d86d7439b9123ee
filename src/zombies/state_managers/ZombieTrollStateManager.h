#pragma once
// The troll boss's state manager on graph 9 ("Troll"). Beyond the common manager it takes the requests of the
// troll's route cycle (howl, run, wait, charge, power hit, power-hit failure, walk back, howl on the way back,
// route reset), each refused under any lock but the howl back, and it writes the move speed times 10, the scale
// the troll's clips were timed at.
#include <string>
#include <string_view>

#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieTrollStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Troll; }

    void InitCurrentLayer() override;
    void Howl() override;
    void WaitingToAttack() override;
    void HowlBack() override; // never refused
    void Run() override;
    void Increase() override;
    void PowHit() override;
    void MoveBack() override;
    void ResetRoute() override; // asks for Move again
    void PowFail() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    void Idle() override { ZombieStateManager::Idle(); }
    void Move() override { ZombieStateManager::Move(); }
    void Attack(AnimAttackType atType) override { ZombieStateManager::Attack(atType); }
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;

    // "<prefix><ending>" for one of the 14 hit and death endings ("Troll.Behit.", "Troll.Dead.").
    static bool IsEnding(const std::string& name, std::string_view prefix);

private:
    // Writes the request unless a lock is set; the pending request is not looked at.
    void Request(ZombieState s);
};

} // namespace KelProject
