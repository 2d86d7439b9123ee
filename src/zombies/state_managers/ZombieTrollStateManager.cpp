/*
 * Runs the troll's animation graph, which has more actions of its own than an attack and a walk:
 * howling, running, the Pow states and moving back. Its requests go through Request, which needs
 * an empty lock mask, except for HowlBack and the hit, death and attack forms taken from the base
 * class. OnStateChanged maps the graph's state names back to ZombieState and releases locks as
 * reactions and attacks end.
 */
#include "zombies/state_managers/ZombieTrollStateManager.h"

#include <array>
#include <string_view>

#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

constexpr std::array<std::string_view, 14> kEndings = {
    "Head",          "BodyUpper",    "BodyBelow",    "LeftArmUpper",  "LeftArmBelow", "RightArmUpper", "RightArmBelow",
    "LeftLegUpper",  "LeftLegBelow", "RightLegUpper", "RightLegBelow", "Fire",         "Ice",           "Lightning"};

// The troll's clips are authored for a speed ten times the record's.
constexpr float kSpeedScale = 10.f;

} // namespace

// The prefix includes its final dot, unlike the layer given to IsLayerState: "Troll.Behit.Fire"
// leaves "Fire", which is in the table. The comparison is case-sensitive.
bool ZombieTrollStateManager::IsEnding(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view ending = std::string_view(name).substr(prefix.size());
    for (std::string_view e : kEndings)
        if (e == ending) return true;
    return false;
}

void ZombieTrollStateManager::InitCurrentLayer() {
    // Both ids must be set before WriteInitialLayer, which copies them to the graph.
    currentStateManager = StateManagerID::Troll;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieTrollStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed * kSpeedScale); }

// Takes no lock of its own, so a later request can follow at once, and it replaces any pending
// one.
void ZombieTrollStateManager::Request(ZombieState s) {
    if (curLock != 0) return;
    nextState = s;
    UpdateState();
}

void ZombieTrollStateManager::Howl() { Request(ZombieState::Howl); }
void ZombieTrollStateManager::WaitingToAttack() { Request(ZombieState::WaitingToAttack); }
void ZombieTrollStateManager::Run() { Request(ZombieState::Run); }
void ZombieTrollStateManager::Increase() { Request(ZombieState::Increase); }
void ZombieTrollStateManager::PowHit() { Request(ZombieState::PowHit); }
void ZombieTrollStateManager::MoveBack() { Request(ZombieState::MoveBack); }
void ZombieTrollStateManager::PowFail() { Request(ZombieState::PowFail); }
// No route is touched here: it asks for Move, without the pending-request test that Move makes.
void ZombieTrollStateManager::ResetRoute() { Request(ZombieState::Move); }

void ZombieTrollStateManager::HowlBack() {
    // Skips the lock test, so it gets through during an attack or a hit reaction and leaves the
    // mask unchanged.
    nextState = ZombieState::HowlBack;
    UpdateState();
}

void ZombieTrollStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieTrollStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    // Mask 50 leaves out ChangingState, so that lock does not stop the ordinary death.
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

void ZombieTrollStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    ZombieBase* z = zombie.get();
    if (current.IsName("Troll.Idle")) {
        Enter(ZombieState::Idle);
        if (previous.IsName("Troll.Attack")) {
            // Attacking stays locked after the clip ends, until the zombie's attack interval has
            // passed.
            if (z) z->StartCoroutine(WaitForAttackDone());
        } else if (IsEnding(previous.stateName, "Troll.Behit.")) {
            // Coming back from a hit state is what lets the next hit and other requests in.
            UnLock(AnimLock::BeHitting);
        }
    } else if (current.IsName("Troll.Howl")) {
        Enter(ZombieState::Howl);
    } else if (current.IsName("Troll.HowlBack")) {
        Enter(ZombieState::HowlBack);
    } else if (current.IsName("Troll.WaitingToAttack")) {
        Enter(ZombieState::WaitingToAttack);
    } else if (current.IsName("Troll.Run")) {
        Enter(ZombieState::Run);
    } else if (current.IsName("Troll.Increase")) {
        // Increase frees the hit lock whatever state came before, so a reaction that leads here
        // instead of to Idle does not leave it set.
        UnLock(AnimLock::BeHitting);
        Enter(ZombieState::Increase);
    } else if (current.IsName("Troll.PowFail")) {
        Enter(ZombieState::PowFail);
    } else if (current.IsName("Troll.PowHit")) {
        Enter(ZombieState::PowHit);
        // The wait starts on entering PowHit, whereas for Attack it starts on the return to Idle.
        if (z) z->StartCoroutine(WaitForAttackDone());
    } else if (current.IsName("Troll.MoveBack")) {
        Enter(ZombieState::MoveBack);
    } else if (current.IsName("Troll.Move")) {
        Enter(ZombieState::Move);
    } else if (current.IsName("Troll.Attack")) {
        Enter(ZombieState::Attack);
        // Clears the graph's attack choice once the attack has begun; the attackType field keeps
        // its value.
        SetInt("AttackType", 0);
    } else if (IsEnding(current.stateName, "Troll.Behit.")) {
        EnterHitReaction();
    } else if (IsEnding(current.stateName, "Troll.Dead.")) {
        EnterDeath();
        // Equipment falls when the graph enters the death state, not when the death is requested.
        DropEquipment();
    }
}

} // namespace KelProject
