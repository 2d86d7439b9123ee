/*
 * Follows the graphs of the kinds that keep idle, move and attack on a single layer. Each kind's
 * constructor hands over its state names, and the shared OnStateChanged() compares the entered
 * state with them. Two hooks let a kind differ: AttackStateOf() says which states are attacks and
 * what they are recorded as, and EnterExtraState() takes states the common pattern does not know.
 */
#include "zombies/state_managers/ZombieSingleLayerStateManagers.h"

#include "zombies/ZombieBase.h"

namespace KelProject {

void ZombieSingleLayerStateManager::InitCurrentLayer() {
    currentStateManager = Kind();
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieSingleLayerStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed); }

void ZombieSingleLayerStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieSingleLayerStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

// None means "not an attack". OnStateChanged() asks this of the state being left as well as of the
// one entered, so an override settles both the recorded state and the start of the attack
// interval.
ZombieState ZombieSingleLayerStateManager::AttackStateOf(const std::string& name) const {
    return name == layers_.attack ? ZombieState::Attack : ZombieState::None;
}

void ZombieSingleLayerStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    const std::string& name = current.stateName;
    if (name == layers_.idle) {
        Enter(ZombieState::Idle);
        if (AttackStateOf(previous.stateName) != ZombieState::None) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (IsHit(previous.stateName)) {
            UnLock(AnimLock::BeHitting);
        }
        return;
    }
    if (name == layers_.move) {
        Enter(ZombieState::Move);
        return;
    }
    // The kind's own states go before attacks, hits and deaths; a true result ends the handling of
    // this change.
    if (EnterExtraState(current)) return;
    if (const ZombieState attack = AttackStateOf(name); attack != ZombieState::None) {
        Enter(attack);
        SetInt("AttackType", 0);
    } else if (IsHit(name)) {
        EnterHitReaction();
    } else if (IsDeath(name)) {
        EnterDeath();
        DropEquipment();
    }
}

ZombieBoomerStateManager::ZombieBoomerStateManager()
    : ZombieSingleLayerStateManager({"Boomer.Idle", "Boomer.Move", "Boomer.Attack", "BeHitBoomer", "DeadBoomer", 14}) {}

ZombieDogStateManager::ZombieDogStateManager()
    : ZombieSingleLayerStateManager({"Dog.Idle", "Dog.Move", "Dog.Attack", "BeHitDog", "DeadDog", 14}) {}

ZombieToadStateManager::ZombieToadStateManager()
    : ZombieSingleLayerStateManager({"Toad.Idle", "Toad.Move", "Toad.Attack", "BeHitToad", "DeadToad", 14}) {}

// Returns true for the two states it records, and false leaves the state to the common branches.
bool ZombieToadStateManager::EnterExtraState(const AnimationInfo& current) {
    // No graph variable is written: the toad's kind reads these states to time its jump.
    if (current.IsName("Toad.Stand")) Enter(ZombieState::Stand);
    else if (current.IsName("Toad.ToEarth")) Enter(ZombieState::Landing);
    else return false;
    return true;
}

// Takes 17 endings where the other kinds here take 14, which lets the burning reactions count.
ZombieCeilingStateManager::ZombieCeilingStateManager()
    : ZombieSingleLayerStateManager(
          {"CrawlCeiling.Idle", "CrawlCeiling.Move", "CrawlCeiling.Attack", "BeHitCC", "DeadCC", 17}) {}

// Shares the hit and death layer names with the ceiling crawler, but with 14 endings.
ZombieDesmodusStateManager::ZombieDesmodusStateManager()
    : ZombieSingleLayerStateManager({"Desmodus.Idle", "Desmodus.Move", "Desmodus.Attack", "BeHitCC", "DeadCC", 14}) {}

ZombieBossStateManager::ZombieBossStateManager()
    : ZombieSingleLayerStateManager({"Boss.Idle", "Boss.Move", "Boss.AttackLeftHand", "BeHitBoss", "DeadBoss", 14}) {}

// Replaces the single-name test, so both hands count. "Boss.Throw" is recorded as Throw, yet as it
// is not None it also clears AttackType on entry and starts the attack interval on the return to
// idle.
ZombieState ZombieBossStateManager::AttackStateOf(const std::string& name) const {
    if (name == "Boss.AttackLeftHand" || name == "Boss.AttackRightHand") return ZombieState::Attack;
    if (name == "Boss.Throw") return ZombieState::Throw;
    return ZombieState::None;
}

} // namespace KelProject
