#include "zombies/state_managers/ZombieScientistStateManager.h"

#include <algorithm>
#include <string_view>

#include "engine/util/Random.h"
#include "zombies/ZombieBase.h"
#include "zombies/kinds/ZombieThrowers.h"

namespace KelProject {

namespace {

template <std::size_t N>
bool In(const AnimationInfo& info, const std::string_view (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view n) { return info.stateName == n; });
}

constexpr std::string_view kMove[] = {"Move.MoveWalk1", "Move.MoveWalkFast1", "Move.MoveRun1"};
constexpr std::string_view kHit[] = {"BeHit.Head",    "BeHit.Body", "BeHit.LeftArm", "BeHit.RightArm",
                                     "BeHit.LeftLeg", "BeHit.RightLeg", "BeHit.Fire", "BeHit.Ice",
                                     "BeHit.Lightning", "BeHit.OnFire1"};

} // namespace

void ZombieScientistStateManager::SetMoveSpeed(float moveSpeed) {
    if (!animManager) return;
    moveType = ZombieWalkStateManager::MoveBandStart(moveSpeed);
    SetFloat("Speed", moveSpeed);
    SetInt("MoveType", moveType);
}

void ZombieScientistStateManager::InitCurrentLayer() {
    BeHitByFire = false;
    currentStateManager = StateManagerID::Scientist;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    SetInt("DeadType", static_cast<int>(deadType));
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

// ---- requests --------------------------------------------------------------------------------------------

// The poison thrower's graph has no entrance states: it starts in its idle whatever the spawn point's entrance.
// Holding the appearance lock as the walker does would wait for an entrance that never plays and leave the
// zombie standing for ever.
void ZombieScientistStateManager::Appear(AnimAppearType apType) {
    if (animManager) animManager->InitAppearState(apType);
}

// The graph has no throw state: a throw is its attack.
void ZombieScientistStateManager::Throw(AnimAttackType atType) { AttackRequest(ZombieState::Attack, atType); }

void ZombieScientistStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieScientistStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    if ((IsZombiePart(beDeadPart) || beHitSkill != AnimSkill::None) && (curLock & kWalkDeathBlocked) == 0) {
        // Whatever killed it, the graph plays a head death in one of its three styles.
        actionPart = ZombiePart::Head;
        actionSkill = beHitSkill;
        nextState = ZombieState::Dead;
        actionStrength = beHitStrength;
        deadType = static_cast<AnimDeadType>(dg::Random::Range(1, 4));
        UnLock(AnimLock::Attacking);
        UnLock(AnimLock::BeHitting);
        SetLock(AnimLock::BeingDead);
        UpdateState();
        return;
    }
    deadType = AnimDeadType::None;
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kAllLocks); // only the special-state death is left
}

// ---- following the graph ---------------------------------------------------------------------------------

void ZombieScientistStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    ZombieBase* z = zombie.get();
    if (current.IsName("Normal.Idle")) {
        Enter(ZombieState::Idle);
        if (In(previous, kHit)) {
            UnLock(AnimLock::BeHitting);
            if (previous.IsName("BeHit.OnFire1")) BeHitByFire = false;
        } else if (previous.IsName("Attack")) {
            if (z) z->StartCoroutine(WaitForAttackDone());
        }
    } else if (In(current, kMove)) {
        Enter(ZombieState::Move);
    } else if (current.IsName("Attack")) {
        Enter(ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (In(current, kHit)) {
        if (current.IsName("BeHit.OnFire1")) BeHitByFire = true;
        EnterHitReaction();
    } else if (current.IsName("Dead")) {
        if (auto* scientist = dynamic_cast<ZombieScientist*>(z)) scientist->Explose();
        EnterDeath();
        deadType = AnimDeadType::None;
        SetInt("DeadType", 0);
        DropEquipment();
    }
}

} // namespace KelProject
