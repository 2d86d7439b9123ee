/*
 * Runs walking zombies on the navigation mesh, from their entrance to their death. KindStart sets
 * collider, landing flag and navigation from the spawn appearance, and KindLogic then feeds each
 * step to ZombieUpdate, which switches on the state manager's current state. Reach is measured
 * from the explorer object rather than the body, so code that moves or turns the body on its own
 * has to bring the explorer along. The states share moveDelay, the wait before walking on, and
 * stopDelay, the count that decides when to stand. A way point leads through JumpDown and the jump
 * states back to walking.
 */
#include "zombies/kinds/ZombieWalk.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/ObstacleBase.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "foundation/DeviceInfo.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/routes/ZombieWayPoint.h"
#include "zombies/state_managers/ZombieShieldStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// With a height of 2 this centre makes the box reach from 0.05 to 2.05, just clear of the ground.
const Vector3 kStandCenter{0.f, 1.05f, 0.f};
const Vector3 kStandSize{1.f, 2.f, 1.f};

// How a walker enters by its spawn point's appearance: the main collider's size, whether the floor collider is
// on and whether it counts as already on the ground (the graph's entrance is ZombieBase::EntranceAnimation).
struct Entry {
    Vector3 size;
    bool floor;
    bool landed;
};

// Jumping kinds are sorted out first, so the switch sees only the others. An entry with landed set
// to true skips the landing sound in the Appear state.
Entry EntryFor(AppearanceType t) {
    if (ZombieWalkingBase::IsJumpingAppearance(t)) return {kStandSize, false, false};
    switch (t) {
    case AppearanceType::ClimbUp:
    case AppearanceType::CreepOut: return {kStandSize, true, true};
    // A fall drops the body from high above: the collider spans the whole drop.
    case AppearanceType::Falldown: return {{1.f, 9.f, 2.f}, false, false};
    default: return {kStandSize, false, true}; // Normal, Angry: it walks straight in
    }
}

// "<what> at frame N at (x, z)": where and when a walker did something, to the centimetre, so that two runs of
// one battle can be compared line by line.
std::string Where(const char* what, const ZombieBase& zombie, Vector3 at) {
    char buf[200];
    // The buffer bounds the text: a very long object name is cut at 199 characters, still properly
    // terminated.
    std::snprintf(buf, sizeof buf, "Walker %s #%d %s at frame %lld at (%.2f, %.2f)",
                  zombie.gameObject()->name().c_str(), zombie.getZombieUniqeId(), what,
                  static_cast<long long>(dg::Time::frameCount()), at.x, at.z);
    return buf;
}

} // namespace

void ZombieWalk::Describe(dg::Fields& f) {
    ZombieWalkingBase::Describe(f);
    f.Field("floorCollider", &ZombieWalk::floorCollider);
}
DG_REGISTER_COMPONENT(ZombieWalk);

// Adds no fields of its own; it is registered separately so that it exists as its own component
// type.
void ZombieMachinist::Describe(dg::Fields& f) { ZombieWalk::Describe(f); }
DG_REGISTER_COMPONENT(ZombieMachinist);

void ZombiePoliceman::Describe(dg::Fields& f) { ZombieWalk::Describe(f); }
DG_REGISTER_COMPONENT(ZombiePoliceman);

ZombieWalk::ZombieWalk() = default;

float ZombieWalk::AGENT_RADIUS() const {
    const ZombieEquipment* worn = zombieEquipment.get();
    const dg::NavMeshAgent* agent = navAgent.get();
    // Shield bearers and fast walkers get the wider radius. The speed test is strict and needs an
    // enabled agent: 2.6 gives 0.4, while exactly 2.5, or 3 on a disabled agent, gives 0.3.
    if ((worn && worn->hasShield()) || (agent && agent->enabled() && agent->speed() > 2.5f)) return 0.4f;
    return 0.3f;
}

// The choice is made from the equipment at the time of the call, so the equipment has to be in
// place before it.
void ZombieWalk::CacheStateManager() {
    const ZombieEquipment* worn = zombieEquipment.get();
    if (worn && worn->hasShield()) SetStateManager<ZombieShieldStateManager>();
    else SetStateManager<ZombieWalkStateManager>();
}

void ZombieWalk::ChooseDestination() {
    dg::NavMeshAgent* agent = navAgent.get();
    // An agent off the mesh (not placed yet, or in a scene without one) cannot plan: the next resume without a
    // path chooses again.
    if (!agent || !agent->isOnNavMesh()) return;
    // A way point takes precedence over the player's surroundings; JumpEndTransform clears it once
    // the jump is done.
    if (const dg::Transform* wayPoint = curWayPoint.get()) agent->SetDestination(wayPoint->position());
    else agent->SetDestination(ShuffledDestination());
}

// ---- set-up and start ----------------------------------------------------------------------------------------

void ZombieWalk::KindStart() {
    const Entry entry = EntryFor(zombieAppType);
    // Only the size varies by entrance, the centre stays. A fall's box, 9 high around 1.05,
    // reaches from -3.45 to 5.55 in local space, and the first Idle after Appear brings back the
    // standing size.
    SetMainCollider(kStandCenter, entry.size);
    EnableFloor(entry.floor);
    bLand = entry.landed;
    moveDelay = 0.f;
    stopDelay = kNotStarted;
    justjumped = false;
    stopbyobstacle = false;
    Appear(EntranceAnimation(zombieAppType));
    CDebug::Log(Where("came out", *this, transform()->position()));
    InitNavigation();
    SetMoveSpeed(originalSpeed);
    // Marks the start request as served.
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
}

void ZombieWalk::SetMainCollider(Vector3 center, Vector3 size) {
    if (dg::BoxCollider* box = MainCollider()) {
        box->set_center(center);
        box->set_size(size);
    }
}

void ZombieWalk::EnableFloor(bool on) {
    if (dg::BoxCollider* floor = floorCollider.get()) floor->set_enabled(on);
}

// Uses the fixed time step, so the delays below count physics time and not frame time.
void ZombieWalk::KindLogic() { ZombieUpdate(dg::Time::fixedDeltaTime(), true); }

// ---- one step ------------------------------------------------------------------------------------------------

bool ZombieWalk::PlayerReached() {
    const TargetPositionZombie* t = Target();
    const dg::GameObject* e = explorer.get();
    // Without a target or an explorer the answer is no, so the walker goes on instead of
    // attacking.
    if (!t || !e) return false;
    return Vector3::Distance(e->transform()->position(), t->transform()->position()) < t->radius;
}

// One step of the walker. Most cases return early, and their order of tests is the order of
// priority: in Idle a standing obstacle comes before the player, and the player before the wait
// and the walk.
void ZombieWalk::ZombieUpdate(float deltaTime, bool useRigidbody) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    // A death clip that never reports its end would leave the body standing for ever.
    if (livingState == ZombieLivingState::ZOMBIE_DYING && dg::Time::time() - timeDead > 3.5f && !isDestroying) {
        CDebug::LogG("Force deaddone zombie because zombie cannot play dead anim");
        DeadDone(0.f);
    }
    // Needs both a way point and an explorer, and counts as reached within 0.2. Only the Move
    // state acts on it.
    dg::Transform* wayPoint = curWayPoint.get();
    const dg::GameObject* e = explorer.get();
    const bool atWayPoint =
        wayPoint && e && Vector3::Distance(e->transform()->position(), wayPoint->position()) < 0.2f;

    switch (m->currentState) {
    case ZombieState::Idle:
        // The first Idle after the entrance swaps the entrance collider for the standing one and
        // turns the floor collider off. Overwriting prevState keeps this from running again on the
        // next step.
        if (m->prevState == ZombieState::Appear) {
            SetMainCollider(kStandCenter, kStandSize);
            EnableFloor(false);
            ResumeNavigation();
            m->prevState = ZombieState::Idle;
        }
        // A standing obstacle holds the walker here even while the manager is locked, because the
        // return comes either way. It strikes on until the obstacle is down.
        if (const ObstacleBase* obs = curObs.get(); obs && !obs->IsDown()) {
            if (!m->IsLock()) Attack(PlayerObject());
            return;
        }
        if (PlayerReached()) {
            OnPlayerReached(deltaTime, useRigidbody);
            return;
        }
        // Counts down while turning to the player. After an entrance the wait is 0.2, about ten
        // steps of 0.02.
        if (moveDelay > 0.f) {
            moveDelay -= deltaTime;
            RotateTowardsPlayer(deltaTime, useRigidbody);
            return;
        }
        if (!IsSafeToChangeState()) return;
        ResumeNavigation();
        if (IsMovable()) {
            Move();
            moveDelay = MOVE_DELAY_PERIOD;
            // Adding or subtracting a finite time leaves minus infinity unchanged, so only an
            // assignment can take stopDelay out of this value.
            stopDelay = -std::numeric_limits<float>::infinity();
        }
        return;
    case ZombieState::Move:
        // A paused animation also holds the agent at speed 0; otherwise the body would slide on
        // with frozen legs.
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        if (atWayPoint) {
            // The jump begins only on a step for which the turn towards the way point reports
            // false. Until then the walker stays in Move and turns.
            if (!CheckAndRotateToWayPoint(wayPoint, deltaTime, useRigidbody)) JumpDown(wayPoint);
            return;
        }
        if (PlayerReached()) {
            OnPlayerReached(deltaTime, useRigidbody);
        } else if (!IsSafeToChangeState() || !IsStopable(deltaTime, useRigidbody) || justjumped || stopbyobstacle) {
            // IsStopable is asked only when the state may change, so its count stands still
            // otherwise. justjumped and stopbyobstacle come after it in the test: they let the
            // count go on but overrule its answer and keep the walker moving.
            UpdateNavigation(false, deltaTime, useRigidbody);
        } else {
            Idle();
            PauseNavigation();
            moveDelay = MOVE_DELAY_PERIOD;
        }
        return;
    case ZombieState::Attack:
        // At a standing obstacle it keeps facing the obstacle it strikes.
        if (const ObstacleBase* obs = curObs.get(); !obs || obs->IsDown()) {
            RotateTowardsPlayer(deltaTime, useRigidbody);
            moveDelay = MOVE_DELAY_PERIOD;
        }
        return;
    case ZombieState::BeHit:
        PauseNavigation();
        // Set afresh on each step of the reaction, so the full wait begins only when the reaction
        // is over.
        moveDelay = MOVE_DELAY_PERIOD;
        return;
    case ZombieState::Dead:
        // DeadStep sets prevState to Dead at its end, which makes it run once per death.
        if (m->prevState != ZombieState::Dead) DeadStep();
        return;
    case ZombieState::ChangeState:
        if (m->nextStateManager == StateManagerID::Crawl) SetMainCollider(kStandCenter, {1.f, 2.f, 2.f});
        PauseNavigation();
        return;
    case ZombieState::Appear:
        PauseNavigation();
        moveDelay = 0.2f;
        UpdateAppearCollider();
        // Plays the landing sound once. bLand blocks repeats, and entrances that begin on the
        // ground have it set from the start.
        if (animManager && animManager->curDeltaTime() >= 0.3f && !bLand && !isOnAir(2.f)) {
            if (VRSoundManager* sounds = VRSoundManager::instance()) sounds->playZombieLand(transform()->position());
            bLand = true;
        }
        return;
    case ZombieState::StepUpFenceAndJump:
        if (dg::BoxCollider* box = MainCollider(); box && feet) {
            // The clip moves the feet while the root stays behind, so the box is tied to the feet.
            // For an upright, unscaled body with feet 2 above the root, the local centre is at
            // height 3.05.
            box->set_center(transform()->InverseTransformPoint(feet->position() + Vector3::up() * 1.05f));
        }
        return;
    case ZombieState::JumpEnd:
        CDebug::LogG("4. Jump end return to walking");
        justjumped = true;
        // The state is written directly instead of being requested, so the animator's status
        // number must be set to match. JumpDown does the same.
        m->currentState = ZombieState::Move;
        if (animManager) animManager->SetInteger("CurrentStatus", static_cast<int>(ZombieState::Move));
        if (dg::NavMeshAgent* agent = navAgent.get()) {
            // JumpDown switched the agent off. It has to be on again before it can take a
            // destination, and it gets one only if it stands on the mesh.
            agent->set_enabled(true);
            if (agent->isOnNavMesh()) agent->SetDestination(ShuffledDestination());
        }
        ResumeNavigation();
        SetMainCollider(kStandCenter, kStandSize);
        return;
    default: return;
    }
}

void ZombieWalk::DeadStep() {
    ZombieStateManager* m = stateManager.get();
    EnableFloor(false);
    justjumped = false;
    stopbyobstacle = false;
    StopNavigation();
    // Kept before prevState is overwritten, because the ragdoll choice depends on what the walker
    // was doing when it died.
    const ZombieState before = m->prevState;
    // Slower devices skip the ragdoll for ordinary deaths. A walker that dies while changing
    // state, entering or jumping, or in a special state, gets it on every device.
    if (!DeviceInfo::instance().isDeviceLowPerformance() || before == ZombieState::ChangeState ||
        before == ZombieState::Appear || before == ZombieState::StepUpFenceAndJump || isSpecicalState())
        ApplyRagdoll(RagdollBoneType::HumanBone);
    m->prevState = ZombieState::Dead;
    CDebug::Log(Where("died", *this, transform()->position()));
    // A body blown apart leaves nothing to dissolve (the explosion effect of its own is not built).
    if (isDeadByIceExplosion || isDeadImmediate) Despawn();
}

void ZombieWalk::JumpDown(dg::Transform* wayPoint) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    m->SetLock(AnimLock::Disappear);
    CDebug::LogG("1. Reach to waypoint and jump");
    m->currentState = ZombieState::StepUpFenceAndJump;
    if (animManager) animManager->SetInteger("CurrentStatus", static_cast<int>(ZombieState::StepUpFenceAndJump));
    // A way point without this component, or with another action, leaves JumpType at its former
    // value.
    const ZombieWayPoint* point = wayPoint ? wayPoint->gameObject()->GetComponent<ZombieWayPoint>() : nullptr;
    if (point && animManager) {
        if (point->ActionType == WayPointAction::StepUpFence)
            animManager->SetInteger("JumpType", static_cast<int>(JumpType::ClimbAndJump));
        else if (point->ActionType == WayPointAction::JumNow)
            animManager->SetInteger("JumpType", static_cast<int>(JumpType::JumpNow));
    }
    // The agent stays off during the jump, and JumpEnd turns it on again.
    if (dg::NavMeshAgent* agent = navAgent.get()) agent->set_enabled(false);
    PauseNavigation();
    isNavMoving = false;
}

void ZombieWalk::JumpEndTransform() {
    if (const dg::Transform* f = feet.get()) {
        const Vector3 at = f->position();
        // The root moves under the feet but keeps its own height: feet at (3, 0.4, 5) with the
        // root at height 0 give (3, 0, 5). The explorer goes to the same point, so the next
        // distance tests start from the landing place.
        const Vector3 ground(at.x, transform()->position().y, at.z);
        transform()->set_position(ground);
        if (dg::GameObject* e = explorer.get()) e->transform()->set_position(ground);
    }
    curWayPoint = nullptr;
}

bool ZombieWalk::IsStopable(float deltaTime, bool) {
    const dg::NavMeshAgent* agent = navAgent.get();
    const dg::GameObject* e = explorer.get();
    if (!agent || !agent->enabled() || !e) {
        // Without a working agent no stop can be judged, so the count goes back to just below zero
        // and the walker is told to carry on.
        stopDelay = -0.1f;
        return false;
    }
    return CountStop(stopDelay, stopMarker, *e, STOP_DELAY_PERIOD, deltaTime);
}

void ZombieWalk::OnPlayerReached(float deltaTime, bool useRigidbody) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    // Tested before StopNavigation, while the signs of movement are still there, so the arrival is
    // logged rather than each later step beside the player.
    if (isNavMoving || (navAgent && navAgent->enabled()))
        CDebug::Log(Where("reached the player", *this, transform()->position()));
    StopNavigation();
    // Navigation is already stopped at this point, so a walker that may not change state yet
    // stands still instead of pushing on into the player.
    if (!IsSafeToChangeState()) return;
    RotateTowardsPlayer(deltaTime, useRigidbody);
    // The explorer takes over the body's new rotation so that the two do not drift apart.
    if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    Attack(PlayerObject());
}

} // namespace KelProject
