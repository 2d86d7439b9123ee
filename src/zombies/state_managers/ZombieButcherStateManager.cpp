/*
 * Turns the boss's requests into graph variables and locks, and follows the graph back. A request
 * such as Howl() or BeHit() asks for a state; once the graph enters it, OnStateChanged() records
 * it and clears the variable that asked for it. The return to Butcher.Idle is the hub: the state
 * just left decides which lock is released and which callback the boss gets. InitCurrentLayer()
 * comes first, since it sets the entrance, the move style and the speed that the rest builds on.
 */
#include "zombies/state_managers/ZombieButcherStateManager.h"

#include <algorithm>
#include <string_view>

#include "foundation/CDebug.h"
#include "zombies/ZombieBase.h"
#include "zombies/kinds/ZombieBossButcher.h"

namespace KelProject {

namespace {

constexpr std::string_view kMove[] = {"Butcher.Move",       "Butcher.MoveNor",  "Butcher.MoveSlow",
                                      "Butcher.MoveAttack", "Butcher.MoveBack", "Butcher.Walk"};
constexpr std::string_view kAttack[] = {"Butcher.AttackGun1", "Butcher.AttackKnife1", "Butcher.AttackGun2"};

template <std::size_t N>
bool In(const AnimationInfo& info, const std::string_view (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view n) { return info.stateName == n; });
}

} // namespace

void ZombieButcherStateManager::InitCurrentLayer() {
    currentStateManager = StateManagerID::Butcher;
    nextStateManager = StateManagerID::None;
    appearType = AnimAppearType::Jump;
    moveType = MoveRun1;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

// With None the graph is started but no lock is taken, as no entrance would play to release it.
// Otherwise the lock stays until idle is entered from AppearJump or AppearAngry.
void ZombieButcherStateManager::Appear(AnimAppearType apType) {
    if (animManager) animManager->InitAppearState(apType);
    if (apType == AnimAppearType::None) return;
    currentState = ZombieState::Appear;
    SetLock(AnimLock::Appear);
}

void ZombieButcherStateManager::Howl() {
    CDebug::Log("Howl()");
    nextState = ZombieState::Howl;
    UpdateState();
}

void ZombieButcherStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed); }

void ZombieButcherStateManager::Idle() {
    CDebug::Log("butcher idle");
    ZombieStateManager::Idle();
}

void ZombieButcherStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieButcherStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

void ZombieButcherStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    CDebug::LogG("Butcher anim: " + current.stateName);
    // The boss is looked up again after each call into it: a callback may end this life.
    auto boss = [this] { return dynamic_cast<ZombieBossButcher*>(zombie.get()); };
    if (current.IsName("Butcher.Idle")) {
        Enter(ZombieState::Idle);
        // The attack interval starts from the zombie as it is after AttackStateDone(): if that
        // callback ended this life, the fresh lookup gives null and no coroutine is started.
        if (In(previous, kAttack)) {
            UnLock(AnimLock::Appear);
            if (ZombieBossButcher* b = boss()) b->AttackStateDone();
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (previous.IsName("Butcher.BeHit1")) {
            // The boss is told while BeHitting is still held; the lock is released after the
            // callback, here and for the step back.
            if (ZombieBossButcher* b = boss()) b->DamageDownDone();
            UnLock(AnimLock::BeHitting);
        } else if (previous.IsName("Butcher.BeHit2")) {
            if (ZombieBossButcher* b = boss()) b->DamageStepBackDone();
            UnLock(AnimLock::BeHitting);
        } else if (previous.IsName("Butcher.AppearJump")) {
            UnLock(AnimLock::Appear);
        } else if (previous.IsName("Butcher.AppearAngry")) {
            UnLock(AnimLock::Appear);
            // The angry entrance reports to the boss and the jump does not. The lock is already
            // released by then, so what the boss asks for in the callback is not held up by
            // Appear.
            if (ZombieBossButcher* b = boss()) b->AppearDone();
        }
    } else if (In(current, kMove)) {
        Enter(ZombieState::Move);
    } else if (In(current, kAttack)) {
        Enter(ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (current.IsName("Butcher.BeHit1") || current.IsName("Butcher.BeHit2")) {
        EnterHitReaction();
    } else if (current.IsName("Butcher.Dead")) {
        // The butcher wears nothing: its death drops no equipment.
        EnterDeath();
    } else if (current.IsName("Butcher.AppearJump") || current.IsName("Butcher.AppearAngry")) {
        appearType = AnimAppearType::None;
        Enter(ZombieState::Appear);
        SetInt("AppearType", 0);
    } else if (current.IsName("Butcher.Howl")) {
        Enter(ZombieState::Howl);
        // The style is set before Move(), so the move that follows the howl is the running attack.
        // It stays for later moves, since SetMoveSpeed() here writes the speed alone.
        moveType = MoveRunAttack;
        SetInt("MoveType", MoveRunAttack);
        Move();
    }
}

} // namespace KelProject
