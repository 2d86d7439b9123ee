/*
 * Turns the battle's requests into parameters of the walkers' animation graph and follows the
 * graph's state changes back into the state and locks that decide which requests are taken. A
 * request is checked against the locks, and for jumps and climbs against the pending request too,
 * before it is recorded. OnStateChanged does the other half: entering a state records it and
 * resets the parameter that asked for it, and the return to idle releases the lock by what has
 * just ended. The change to crawling runs through both halves: a leg blown off asks for it,
 * BeforeCrawl names the new manager, and CrawlIdle replaces this object.
 */
#include "zombies/state_managers/ZombieWalkStateManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"

namespace KelProject {

namespace {

// The size is deduced, so a list can grow without a count to keep in step. Names are compared
// whole, prefix included.
template <std::size_t N>
bool In(const AnimationInfo& info, const std::string_view (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view n) { return info.stateName == n; });
}

constexpr std::string_view kMove[] = {"Move.MoveWalk1",     "Move.MoveWalk2",     "Move.MoveWalk3",
                         "Move.MoveWalkFast1", "Move.MoveWalkFast2", "Move.MoveWalkFast3",
                         "Move.MoveRun1",      "Move.MoveRun2",      "Move.MoveRun3"};
constexpr std::string_view kJumpMove[] = {"Move.StepUpFenceAndJump", "Move.JumpNow"};
constexpr std::string_view kAttack[] = {"Attack.LeftHandDown", "Attack.LeftHandUp", "Attack.RightHandDown", "Attack.RightHandUp",
                           "Attack.Head"};
// These three also stand in kHit. OnStateChanged looks for them only inside its kHit branches, so
// a burning state missing from kHit would leave BeHitByFire untouched.
constexpr std::string_view kBurning[] = {"BeHit.OnFire1", "BeHit.OnFire2", "BeHit.OnFire3"};
constexpr std::string_view kHit[] = {"BeHit.Head",          "BeHit.BodyUpper",     "BeHit.BodyBelow",     "BeHit.LeftArmUpper",
                        "BeHit.LeftArmBelow",  "BeHit.RightArmUpper", "BeHit.RightArmBelow", "BeHit.LeftLegUpper",
                        "BeHit.LeftLegBelow",  "BeHit.RightLegUpper", "BeHit.RightLegBelow", "BeHit.Fire",
                        "BeHit.Ice",           "BeHit.Lightning",     "BeHit.OnFire1",       "BeHit.OnFire2",
                        "BeHit.OnFire3"};
constexpr std::string_view kDeath[] = {"Dead.Head1",        "Dead.Head2",         "Dead.Head3",          "Dead.BodyUpper1",
                          "Dead.BodyUpper2",   "Dead.BodyUpper3",    "Dead.BodyBelow",      "Dead.LeftArmUpper",
                          "Dead.LeftArmBelow", "Dead.RightArmUpper", "Dead.RightArmBelow",  "Dead.LeftLegUpper",
                          "Dead.LeftLegBelow", "Dead.RightLegUpper", "Dead.RightLegBelow",  "Dead.Fire",
                          "Dead.Ice",          "Dead.Lightning",     "Dead.OnFire1",        "Dead.OnFire2",
                          "Dead.OnFire3",      "Dead.SpecState"};
constexpr std::string_view kAppear[] = {"Appear.CreepOut",    "Appear.ClimbUp",     "Appear.FallDown",    "Appear.JumpLeft",
                           "Appear.JumpRight",   "Appear.JumpWindow1", "Appear.JumpWindow2", "Appear.JumpWindow3",
                           "Appear.JumpWindow4", "Appear.JumpTube",    "Appear.JumpContainer", "Appear.JumpLancan"};

} // namespace

int ZombieWalkStateManager::MoveBandStart(float moveSpeed) {
    // A NaN speed compares false everywhere and walks, as a speed of 0 would.
    if (moveSpeed > 2.0f) return MoveRun1;
    // The higher bound has to be tested first, since 2.5 passes this test as well. Both bounds are
    // strict: exactly 2.0 still takes the fast walk and exactly 1.1 the plain walk.
    if (moveSpeed > 1.1f) return MoveWalkFast1;
    return MoveWalk1;
}

void ZombieWalkStateManager::SetMoveSpeed(float moveSpeed) {
    if (!animManager) return;
    const int first = MoveBandStart(moveSpeed);
    // The style is drawn anew on each call, so setting the same speed twice can change the walk.
    moveType = dg::Random::Range(first, first + 3);
    SetFloat("Speed", moveSpeed);
    SetInt("MoveType", moveType);
}

void ZombieWalkStateManager::SetMoveType() {
    if (!animManager) return;
    // Drawn outside the speed bands; the Speed parameter keeps its last value. The upper bound is
    // left out, as in SetMoveSpeed, which gives 10 or 11.
    moveType = dg::Random::Range(10, 12);
    SetInt("MoveType", moveType);
}

void ZombieWalkStateManager::InitCurrentLayer() {
    BeHitByFire = false;
    currentStateManager = StateManagerID::Normal;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    SetInt("DeadType", static_cast<int>(deadType));
    // Without a zombie there is no speed to read, and the move style stays as it was.
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

// ---- requests --------------------------------------------------------------------------------------------

void ZombieWalkStateManager::Jump() {
    if (curLock != 0 || nextState != ZombieState::None) return;
    // No lock is taken here, unlike in Climb. The pending request itself turns a second call away.
    nextState = ZombieState::Jump;
    UpdateState();
}

void ZombieWalkStateManager::Throw(AnimAttackType atType) { AttackRequest(ZombieState::Throw, atType); }

void ZombieWalkStateManager::Buff(AnimAttackType atType) { AttackRequest(ZombieState::Buff, atType); }

void ZombieWalkStateManager::Climb(ZombieState s) {
    if (curLock != 0 || nextState != ZombieState::None) return;
    nextState = s;
    // A plain assignment loses no other lock, because curLock was just found to be 0. The lock
    // goes when ClimbUp returns to idle or when the graph reaches Normal.Waiting.
    curLock = static_cast<int>(AnimLock::Disappear);
    UpdateState();
}

void ZombieWalkStateManager::ClimbUp() { Climb(ZombieState::ClimbUp); }
void ZombieWalkStateManager::ClimbDown() { Climb(ZombieState::ClimbDown); }

// Not refused under any lock. None is still passed to the graph but sets neither state nor lock;
// any other type sets both at once, without waiting for the graph to report the appearance.
void ZombieWalkStateManager::Appear(AnimAppearType apType) {
    if (animManager) animManager->InitAppearState(apType);
    if (apType == AnimAppearType::None) return;
    currentState = ZombieState::Appear;
    SetLock(AnimLock::Appear);
}

void ZombieWalkStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) {
    // An explosion on a single leg turns the zombie into a crawler in place of a hit reaction.
    // Under a lock that blocks death the hit falls through to the common handling.
    if (IsSingleLeg(beHitPart) && isExplode && (curLock & kWalkDeathBlocked) == 0) {
        RequestManagerChange(StateManagerID::Crawl);
        return;
    }
    // Lightning is passed on without a part, whichever limb it struck.
    CommonBeHit(beHitSkill == AnimSkill::Lightning ? ZombiePart::None : beHitPart, beHitSkill);
}

void ZombieWalkStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    if ((IsZombiePart(beDeadPart) || beHitSkill != AnimSkill::None) && (curLock & kWalkDeathBlocked) == 0) {
        // The draws give 4 to 6 for the upper body and 1 to 3 for the head, as many as the three
        // numbered death states each has in kDeath. Other parts have no style.
        if (beDeadPart == ZombiePart::BodyUpper) deadType = static_cast<AnimDeadType>(dg::Random::Range(4, 7));
        else if (beDeadPart == ZombiePart::Head) deadType = static_cast<AnimDeadType>(dg::Random::Range(1, 4));
        else deadType = AnimDeadType::None;
    } else {
        deadType = AnimDeadType::None;
    }
    // The style has to be settled before this call, and the same lock mask guards both.
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kWalkDeathBlocked);
}

// ---- following the graph ---------------------------------------------------------------------------------

void ZombieWalkStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    ZombieBase* z = zombie.get();
    // Most actions end here, so the previous state tells what has finished and which lock to
    // release.
    if (current.IsName("Normal.Idle")) {
        Enter(ZombieState::Idle);
        if (In(previous, kJumpMove)) {
            CDebug::LogG("3. End jump animation");
            if (z) z->JumpEndTransform();
            // Has to come after Enter, which has just recorded Idle.
            currentState = ZombieState::JumpEnd;
            UnLock(AnimLock::Disappear);
        } else if (In(previous, kAttack) || previous.IsName("Normal.Throw") || previous.IsName("Normal.Buff")) {
            // No lock is released here, unlike at the other endings; the rest is left to the
            // coroutine, which runs on the zombie.
            if (z) z->StartCoroutine(WaitForAttackDone());
        } else if (In(previous, kHit)) {
            UnLock(AnimLock::BeHitting);
            if (In(previous, kBurning)) BeHitByFire = false;
        } else if (previous.IsName("Normal.ClimbUp")) {
            UnLock(AnimLock::Disappear);
        } else if (In(previous, kAppear)) {
            UnLock(AnimLock::Appear);
        } else if (previous.IsName("Normal.JumpEnd")) {
            UnLock(AnimLock::Jumping);
        }
    } else if (In(current, kMove)) {
        Enter(ZombieState::Move);
    } else if (current.IsName("Normal.JumpBegin")) {
        Enter(ZombieState::Jump);
    } else if (current.IsName("Normal.JumpEnd")) {
        // The landing already counts as idle, but the Jumping lock is held until Normal.Idle
        // follows.
        Enter(ZombieState::Idle);
    } else if (In(current, kAttack)) {
        Enter(ZombieState::Attack);
        // The attack has begun, so its request is taken back from the graph.
        SetInt("AttackType", 0);
    } else if (current.IsName("Normal.Throw")) {
        Enter(ZombieState::Throw);
        SetInt("AttackType", 0);
    } else if (current.IsName("Normal.Buff")) {
        Enter(ZombieState::Buff);
        SetInt("AttackType", 0);
    } else if (In(current, kHit)) {
        if (In(current, kBurning)) BeHitByFire = true;
        EnterHitReaction();
    } else if (In(current, kDeath)) {
        EnterDeath();
        // Cleared in the field too, because InitCurrentLayer writes the field to the graph and
        // would otherwise bring back the style of this death.
        deadType = AnimDeadType::None;
        SetInt("DeadType", 0);
        DropEquipment();
    } else if (In(current, kAppear)) {
        appearType = AnimAppearType::None;
        Enter(ZombieState::Appear);
        SetInt("AppearType", 0);
    } else if (current.IsName("Normal.ClimbDown")) {
        Enter(ZombieState::ClimbDown);
    } else if (current.IsName("Normal.Waiting")) {
        // Releases the climb's lock without recording a new state: currentState stays what it was.
        UnLock(AnimLock::Disappear);
    } else if (current.IsName("Normal.ClimbUp")) {
        Enter(ZombieState::ClimbUp);
    } else if (current.IsName("Normal.BeforeCrawl")) {
        Enter(ZombieState::ChangeState);
        // From here the manager's ids already say Crawl, while this object goes on serving until
        // CrawlIdle.
        currentStateManager = StateManagerID::Crawl;
        nextStateManager = StateManagerID::None;
        SetInt("NextState", 0);
    } else if (current.IsName("Normal.CrawlIdle")) {
        // A zombie that is dying keeps this manager, and its ChangingState lock is left as it is.
        if (IsLock(AnimLock::BeingDead) || !z) return;
        UnLock(AnimLock::ChangingState);
        // The switch drops this manager: nothing of it may be touched afterwards.
        ChangeStateManager<ZombieCrawlStateManager>();
        // z was copied to a local before the switch, so it can still be used once this manager is
        // gone.
        z->SlowDown();
        if (ZombieEquipment* worn = z->zombieEquipment.get(); worn && worn->hasShield()) worn->Remove(EquipType::Shield);
    } else if (In(current, kJumpMove)) {
        CDebug::LogG("2. Walk to jump");
        Enter(ZombieState::StepUpFenceAndJump);
        SetInt("JumpType", 0);
    }
}

} // namespace KelProject
