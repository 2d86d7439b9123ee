/*
 * Runs the dog's physics-step rules as a switch over its state manager's current state. Idle leads
 * to Move once the delay is spent, Move falls back to Idle when the stop rule fires, and in both a
 * reached player leads to the bite. Navigation works through an explorer that the body follows, so
 * pausing, resuming and stopping it go hand in hand with the state changes. The delay and stop
 * fields carry the timing from one step to the next, and prevState marks the first step after an
 * appearance or a death.
 */
#include "zombies/kinds/ZombieDog.h"

#include <cstdio>
#include <string>

#include "battle/TargetPositionZombie.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "foundation/DeviceInfo.h"
#include "zombies/state_managers/ZombieDogStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// "Dog <name> #id <what> at frame N at (x, z)", comparable line by line between two runs of one battle.
std::string Where(const char* what, const ZombieBase& dog) {
    const Vector3 at = dog.transform()->position();
    char buf[200];
    // A line longer than the buffer is cut off, not overrun, so a very long object name costs the
    // end of the text.
    std::snprintf(buf, sizeof buf, "Dog %s #%d %s at frame %lld at (%.2f, %.2f)", dog.gameObject()->name().c_str(),
                  dog.getZombieUniqeId(), what, static_cast<long long>(dg::Time::frameCount()), at.x, at.z);
    return buf;
}

} // namespace

void ZombieDog::Describe(dg::Fields& f) { ZombieWalkingBase::Describe(f); }
DG_REGISTER_COMPONENT(ZombieDog);

ZombieDog::ZombieDog() = default;

void ZombieDog::CacheStateManager() { SetStateManager<ZombieDogStateManager>(); }

void ZombieDog::ChooseDestination() {
    dg::NavMeshAgent* agent = navAgent.get();
    // Off the mesh an agent cannot plan: the next resume without a path chooses again.
    if (agent && agent->isOnNavMesh()) agent->SetDestination(ShuffledDestination());
}

// Clears the timing left by earlier steps before navigation is set up, and marks the dog living
// last.
void ZombieDog::KindStart() {
    moveDelay = 0.f;
    stopDelay = kNotStarted;
    stopbyobstacle = false;
    // A dog has no entrance of its own: it runs in, whatever its spawn point's appearance.
    Appear(AnimAppearType::None);
    CDebug::Log(Where("came out", *this));
    InitNavigation();
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
}

void ZombieDog::KindLogic() { ZombieUpdate(dg::Time::fixedDeltaTime(), true); }

bool ZombieDog::PlayerReached() {
    const TargetPositionZombie* t = Target();
    if (!t) return false;
    // The comparison is strict: with a target radius of 1.5 and an x scale of 1.2, the bite starts
    // below a distance of 2.7.
    const float reach = t->radius + transform()->localScale().x;
    return Vector3::Distance(transform()->position(), t->transform()->position()) < reach;
}

void ZombieDog::ZombieUpdate(float deltaTime, bool useRigidbody) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Idle:
        // Done once after the appearance, since prevState is overwritten at the end. The box spans
        // heights 0 to 1 and reaches farther forward (1.88) than back (-0.56).
        if (m->prevState == ZombieState::Appear) {
            if (dg::BoxCollider* box = MainCollider()) {
                box->set_center({0.f, 0.5f, 0.66f});
                box->set_size({1.4f, 1.f, 2.44f});
            }
            ResumeNavigation();
            moveDelay = 0.f; // so it may start running on this very step
            m->prevState = ZombieState::Idle;
        }
        if (PlayerReached()) {
            OnPlayerReached(deltaTime);
            return;
        }
        // The player check above comes first, so a dog already in reach does not wait. With a step
        // of 0.25 s, a delay of 0.5 lasts two steps.
        if (moveDelay > 0.f) {
            moveDelay -= deltaTime;
            RotateTowardsPlayer(deltaTime, useRigidbody);
            return;
        }
        if (!IsSafeToChangeState()) return;
        ResumeNavigation();
        if (IsMovable()) {
            Move();
            // Overwrites the stop countdown, so nothing from an earlier run carries over into this
            // one.
            stopDelay = -std::numeric_limits<float>::infinity();
        }
        return;
    case ZombieState::Move:
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        if (PlayerReached()) {
            // IsSafeToChangeState is tested first, so the stop countdown does not advance on steps
            // where the state may not change.
            OnPlayerReached(deltaTime);
        } else if (IsSafeToChangeState() && IsStopable(deltaTime)) {
            Idle();
            PauseNavigation();
            moveDelay = MOVE_DELAY_PERIOD;
        } else {
            UpdateNavigation(false, deltaTime, useRigidbody);
        }
        return;
    case ZombieState::Attack: RotateTowardsPlayer(deltaTime, useRigidbody); return;
    case ZombieState::BeHit:
    case ZombieState::Appear:
        PauseNavigation();
        // Set again on each step here, so after a hit the 0.2 s count from the end of that state.
        // After an appearance Idle resets it to 0.
        moveDelay = 0.2f;
        return;
    case ZombieState::Dead: DeadStep(m->prevState != ZombieState::Dead); return;
    default: return;
    }
}

void ZombieDog::DeadStep(bool first) {
    ZombieStateManager* m = stateManager.get();
    if (first) {
        stopbyobstacle = false;
        StopNavigation();
        // Read before prevState is overwritten below, because the ragdoll choice depends on the
        // state the dog died in. A low-performance device gets the ragdoll only in the listed
        // cases.
        const ZombieState before = m->prevState;
        if (!DeviceInfo::instance().isDeviceLowPerformance() || before == ZombieState::ChangeState ||
            before == ZombieState::Appear || isSpecicalState())
            ApplyRagdoll(RagdollBoneType::Dog);
        m->prevState = ZombieState::Dead;
        CDebug::Log(Where("died", *this));
    }
    // Checked on every step in Dead: the flags can be raised after the death state was entered.
    if (isDeadByIceExplosion) {
        Despawn();
    } else if (isDeadImmediate) {
        if (SoundManager::IsInstanceValid()) SoundManager::instance()->ZombieExplosivePart(partDead);
        Despawn();
    }
}

// Without an enabled agent or an explorer there is nothing to measure, so the dog is not reported
// as stopped.
bool ZombieDog::IsStopable(float deltaTime) {
    const dg::NavMeshAgent* agent = navAgent.get();
    const dg::GameObject* e = explorer.get();
    if (!agent || !agent->enabled() || !e) {
        stopDelay = -0.1f;
        return false;
    }
    return CountStop(stopDelay, stopMarker, *e, STOP_DELAY_PERIOD, deltaTime);
}

void ZombieDog::OnPlayerReached(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    if (isNavMoving || (navAgent && navAgent->enabled())) CDebug::Log(Where("reached the player", *this));
    StopNavigation();
    // Navigation is stopped even when the state may not change yet; the bite is then tried again
    // on a later step.
    if (!IsSafeToChangeState()) return;
    // The bite lands where the explorer got to: the body leaps onto it before it turns.
    UpdateNavigation(true, deltaTime, false);
    RotateTowardsPlayer(deltaTime, false);
    if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    Attack(PlayerObject());
}

} // namespace KelProject
