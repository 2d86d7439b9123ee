/*
 * Turns a zombie's requests into writes of graph variables, with a lock mask deciding which
 * requests get through. An accepted request such as Attack or CommonBeHit stores its details,
 * adjusts curLock and calls UpdateState, which writes the variables and clears nextState at once.
 * SetHandler gives the zombie a new runtime and subscribes OnStateChanged to it; the kinds answer
 * those notices through Enter, EnterHitReaction and EnterDeath. The zombie owns the runtime, so
 * animManager is a plain pointer that has to be refreshed or nulled whenever the runtime changes.
 */
#include "zombies/state_managers/ZombieStateManager.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "engine/util/Random.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {
int Bits(ZombiePart p) { return static_cast<int>(p); }

// IsLayerState searches only the front of this table, so the three OnFire endings must stay last
// for a count of 14 to leave them out.
constexpr std::string_view kEndings[] = {
    "Head",          "BodyUpper",    "BodyBelow",    "LeftArmUpper",  "LeftArmBelow", "RightArmUpper",
    "RightArmBelow", "LeftLegUpper", "LeftLegBelow", "RightLegUpper", "RightLegBelow", "Fire",
    "Ice",           "Lightning",    "OnFire1",      "OnFire2",       "OnFire3"};
} // namespace

bool ZombieStateManager::IsLayerState(const std::string& name, std::string_view layer, int endings) {
    // The size test demands at least one character after the dot and keeps the index below in
    // range: for layer "BeHitDog", "BeHitDog." is refused and "BeHitDog.Head" goes on.
    if (name.size() <= layer.size() + 1 || name.compare(0, layer.size(), layer) != 0 || name[layer.size()] != '.')
        return false;
    const std::string_view ending = std::string_view(name).substr(layer.size() + 1);
    // A negative count becomes 0 and one above 17 becomes 17, so the search stays inside the
    // table.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(endings, 0)), std::size(kEndings));
    return std::find(kEndings, kEndings + count, ending) != kEndings + count;
}

// Tests no lock and replaces any pending request. Both next fields must be set before UpdateState,
// which writes them together. The ChangingState lock then makes CommonBeHit refuse hits.
void ZombieStateManager::RequestManagerChange(StateManagerID to) {
    nextState = ZombieState::ChangeState;
    nextStateManager = to;
    UnLock(AnimLock::Attacking);
    SetLock(AnimLock::ChangingState);
    UpdateState();
}

ZombieStateManager::~ZombieStateManager() {
    // A manager dropped while bound must not leave its handler on the runtime it no longer owns.
    if (animManager && subscription_ != 0) animManager->UnsubscribeStateChanged(subscription_);
}

int ZombieStateManager::GetPartNum(ZombiePart inPart) {
    // With several bits set the highest wins: 4 gives 3, and 6 gives 3 as well. Zero and negative
    // values give 0 before the unsigned cast.
    const int v = Bits(inPart);
    if (v <= 0) return 0;
    return std::bit_width(static_cast<unsigned>(v));
}

void ZombieStateManager::Enter(ZombieState s) {
    prevState = currentState;
    currentState = s;
}

void ZombieStateManager::SetInt(const char* name, int value) {
    if (animManager) animManager->SetInteger(name, value);
}

void ZombieStateManager::SetFloat(const char* name, float value) {
    if (animManager) animManager->SetFloat(name, value);
}

// ---- binding ---------------------------------------------------------------------------------------------

void ZombieStateManager::ResetFields() {
    // Also empties the lock mask, so a lock left from an earlier life cannot block the first
    // request of the new one.
    curLock = 0;
    actionSkill = AnimSkill::None;
    actionStrength = AnimStrength::Normal;
    // Must run after SetHandler has installed the new runtime, or the initial writes would miss
    // it.
    animManager = zombie ? zombie->animManager.get() : nullptr;
    prevState = ZombieState::None;
    currentState = ZombieState::Idle;
    nextState = ZombieState::None;
    attackType = AnimAttackType::None;
    appearType = AnimAppearType::None;
    moveType = dg::Random::Range(1, 10);
    deadType = AnimDeadType::None;
}

void ZombieStateManager::SetHandler(ZombieBase& owner) {
    zombie = dg::Ref<ZombieBase>(&owner);
    if (owner.animManager) {
        owner.animManager->Deactive();
        // Set aside instead of destroyed, since this call may come from inside one of the old
        // runtime's own notices.
        owner.retiredAnim_ = std::move(owner.animManager);
    }
    subscription_ = 0;
    owner.animManager = std::make_unique<AnimationManager>(GraphId(), owner.gameObject());
    // The handler captures this manager by pointer, so it must be unsubscribed before the manager
    // goes; Deactive and the destructor see to that.
    subscription_ = owner.animManager->SubscribeStateChanged(
        [this](const AnimationInfo& previous, const AnimationInfo& current) { OnStateChanged(previous, current); });
    ResetFields();
    InitCurrentLayer();
}

// Keeps the runtime and its subscription. When the kind declines the reset, the graph is left
// where it was, yet the fields return to their start and the initial variables are written again.
void ZombieStateManager::ReuseHandler(ZombieBase& owner) {
    zombie = dg::Ref<ZombieBase>(&owner);
    if (owner.animManager && ResetsRuntimeOnReuse()) owner.animManager->Reset(GraphId(), owner.gameObject());
    ResetFields();
    InitCurrentLayer();
}

void ZombieStateManager::Deactive() {
    ZombieBase* z = zombie.get();
    if (!z || !z->animManager) return;
    if (subscription_ != 0) z->animManager->UnsubscribeStateChanged(subscription_);
    // Zeroed so that the destructor does not unsubscribe a second time.
    subscription_ = 0;
    z->animManager->Deactive();
    // The runtime may be the one whose notice is running now: it is dropped at the zombie's next step.
    z->retiredAnim_ = std::move(z->animManager);
    animManager = nullptr;
}

void ZombieStateManager::SetAnimationSpeed(float animSp) {
    if (animManager) animManager->SetAnimationSpeed(animSp);
}

// Writes the fields as they stand, so a kind sets its manager ids first. Right after ResetFields,
// CurrentStatus is written as 1 (Idle).
void ZombieStateManager::WriteInitialLayer() {
    if (!animManager) return;
    SetInt("CurrentStatus", static_cast<int>(currentState));
    SetInt("ActionPart", GetPartNum(actionPart));
    SetInt("ActionSkill", static_cast<int>(actionSkill));
    SetFloat("ActionStrength", static_cast<float>(actionStrength));
    SetInt("CurrentState", static_cast<int>(currentStateManager));
    SetInt("NextState", static_cast<int>(nextStateManager));
    SetInt("AppearType", static_cast<int>(appearType));
    SetInt("MoveType", moveType);
}

dg::Routine ZombieStateManager::WaitForAttackDone() {
    // The routine may outlive this manager (a change of kind drops it): it keeps only the zombie and checks that
    // the same manager of the same life is still bound before it touches anything.
    dg::Ref<ZombieBase> owner = zombie;
    ZombieBase* z = owner.get();
    if (!z) co_return;
    // Kept only to compare addresses; it is not dereferenced, because the manager may be gone
    // after the wait.
    const ZombieStateManager* self = this;
    const std::uint64_t life = z->lifeId;
    // attackSpeed is an interval in milliseconds: 1500 waits 1.5 seconds.
    const float seconds = static_cast<float>(z->attackSpeed) / 1000.f;
    co_await dg::WaitForSeconds(seconds);
    z = owner.get();
    // The life id catches a zombie reused during the wait, and the pointer catches a change of
    // manager.
    if (!z || z->lifeId != life || z->stateManager.get() != self) co_return;
    z->stateManager->UnLock(AnimLock::Attacking);
}

// ---- requests --------------------------------------------------------------------------------------------

void ZombieStateManager::Appear(AnimAppearType apType) {
    // Goes straight to the runtime: no lock is tested or set, and nextState and appearType stay as
    // they were.
    if (animManager) animManager->InitAppearState(apType);
}

void ZombieStateManager::UpdateState() {
    using S = ZombieState;
    if (animManager) {
        switch (nextState) {
        // These requests write nothing to the graph and are simply cleared below.
        case S::None:
        case S::Stand:
        case S::Landing:
        case S::StepUpFenceAndJump:
        case S::JumpEnd: break;
        case S::Attack:
        case S::Throw:
        case S::Buff:
            SetInt("CurrentStatus", static_cast<int>(nextState));
            SetInt("AttackType", static_cast<int>(attackType));
            break;
        case S::BeHit:
            // A hit during these two states is not passed to the graph.
            if (currentState == S::StepUpFenceAndJump || currentState == S::JumpEnd) break;
            SetInt("CurrentStatus", static_cast<int>(S::BeHit));
            SetInt("ActionPart", GetPartNum(actionPart));
            SetInt("ActionSkill", static_cast<int>(actionSkill));
            SetFloat("ActionStrength", static_cast<float>(actionStrength));
            break;
        case S::Dead:
            SetInt("CurrentStatus", static_cast<int>(S::Dead));
            SetInt("ActionPart", GetPartNum(actionPart));
            SetInt("ActionSkill", static_cast<int>(actionSkill));
            SetInt("DeadType", static_cast<int>(deadType));
            SetFloat("ActionStrength", static_cast<float>(actionStrength));
            break;
        case S::ChangeState:
            SetInt("CurrentStatus", static_cast<int>(S::ChangeState));
            SetInt("NextState", static_cast<int>(nextStateManager));
            break;
        case S::Appear:
            SetInt("CurrentStatus", static_cast<int>(S::Appear));
            SetInt("AppearType", static_cast<int>(appearType));
            break;
        default: SetInt("CurrentStatus", static_cast<int>(nextState)); break;
        }
    }
    // Cleared even without a runtime; otherwise Idle and Move would refuse from then on.
    nextState = S::None;
}

void ZombieStateManager::Idle() {
    // Any lock or pending request wins: an Idle asked for during the attack interval is dropped,
    // not queued.
    if (curLock != 0 || nextState != ZombieState::None) return;
    nextState = ZombieState::Idle;
    UpdateState();
}

void ZombieStateManager::Move() {
    if (curLock != 0 || nextState != ZombieState::None) return;
    nextState = ZombieState::Move;
    UpdateState();
}

void ZombieStateManager::Attack(AnimAttackType atType) { AttackRequest(ZombieState::Attack, atType); }

void ZombieStateManager::AttackRequest(ZombieState s, AnimAttackType atType) {
    // Only the mask is tested, so unlike Idle and Move this replaces a pending request.
    if (curLock != 0) return;
    nextState = s;
    attackType = atType;
    curLock = static_cast<int>(AnimLock::Attacking);
    UpdateState();
}

void ZombieStateManager::CommonBeHit(ZombiePart beHitPart, AnimSkill beHitSkill) {
    // A hit on the shield alone counts only when it carries a skill.
    if (!IsZombiePart(beHitPart) && beHitSkill == AnimSkill::None) return;
    // Attacking is not in this mask, so a hit interrupts an attack: 4 & 59 is 0, and the mask goes
    // from 4 to 1. The next hit finds 1 and is refused.
    if ((curLock & kHitBlocked) != 0) return;
    nextState = ZombieState::BeHit;
    actionPart = beHitPart;
    actionSkill = beHitSkill;
    UnLock(AnimLock::Attacking);
    SetLock(AnimLock::BeHitting);
    UpdateState();
}

bool ZombieStateManager::CommonDead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength,
                                    int blocked) {
    // The caller's mask picks the form of death. While ChangingState (8) is set, 50 lets the
    // ordinary death through, but 58 sends it to the special one below.
    if ((IsZombiePart(beDeadPart) || beHitSkill != AnimSkill::None) && (curLock & blocked) == 0) {
        nextState = ZombieState::Dead;
        actionPart = beDeadPart;
        actionSkill = beHitSkill;
        actionStrength = beHitStrength;
        UnLock(AnimLock::Attacking);
        UnLock(AnimLock::BeHitting);
        SetLock(AnimLock::BeingDead);
        UpdateState();
        return true;
    }
    // Also reached by a death with neither part nor skill. A zombie with only BeingDead set fails
    // both tests, so a second death returns false.
    if ((curLock & kSpecialDeath) != 0) {
        // A zombie dying while it changes kind, climbs, jumps or appears has no clip for its part: the graph
        // plays the special-state death.
        nextState = ZombieState::Dead;
        actionStrength = beHitStrength;
        actionPart = ZombiePart::None;
        actionSkill = AnimSkill::SpecState;
        // If these bits stayed set, a repeated death would pass the test above again.
        curLock &= ~kSpecialDeath;
        SetLock(AnimLock::BeingDead);
        UpdateState();
        return true;
    }
    return false;
}

void ZombieStateManager::EnterHitReaction() {
    actionSkill = AnimSkill::None;
    Enter(ZombieState::BeHit);
    // With a death already requested, the graph variables hold the death's part and skill, so they
    // are left for its transition.
    if (IsLock(AnimLock::BeingDead)) return;
    actionPart = ZombiePart::None;
    actionSkill = AnimSkill::None;
    SetInt("ActionPart", 0);
    SetInt("ActionSkill", 0);
}

// BeingDead stays locked, which keeps refusing later hits.
void ZombieStateManager::EnterDeath() {
    actionPart = ZombiePart::None;
    actionSkill = AnimSkill::None;
    Enter(ZombieState::Dead);
    SetInt("ActionPart", 0);
    SetInt("ActionSkill", 0);
}

void ZombieStateManager::DropEquipment() {
    ZombieBase* z = zombie.get();
    ZombieEquipment* worn = z ? z->zombieEquipment.get() : nullptr;
    if (!worn) return;
    if (worn->hasHat()) worn->Remove(EquipType::Hat);
    if (worn->hasShield()) worn->Remove(EquipType::Shield);
}

} // namespace KelProject
