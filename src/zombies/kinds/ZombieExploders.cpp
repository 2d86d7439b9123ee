/*
 * Drives the zombies that blow up at the player, with a shared base for approach, death and blast,
 * and a boomer and a toad that supply their own step. Each physics step runs the kind's state
 * switch, and reaching the player ends in BoomExplore, which puts the zombie into its death state
 * without an attack. The end of the death clip, or a time limit in its place, starts a countdown
 * that leads to Despawn, where the effect is spawned and the player is hurt if near enough. A
 * death by shots joins the same path. The flags isDeadAlready, isDestroying and isDespawned keep
 * the stages from running twice, and lifeId ties the countdown to one life.
 */
#include "zombies/kinds/ZombieExploders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/EffectPoolManager.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombies/state_managers/ZombieBoomerStateManager.h"
#include "zombies/state_managers/ZombieToadStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// The boomer's box once it has appeared: centred at 1.05 and 2 high, it spans heights 0.05 to
// 2.05.
const Vector3 kStandCenter{0.f, 1.05f, 0.f};
const Vector3 kStandSize{1.f, 2.f, 1.f};

} // namespace

void ZombieExploder::Describe(dg::Fields& f) {
    ZombieWalkerKind::Describe(f);
    f.Field("alphaDistance", &ZombieExploder::alphaDistance)
        .Field("rangeExplore", &ZombieExploder::rangeExplore)
        .Field("boomExplore", &ZombieExploder::boomExplore)
        .Field("EffBeginDead", &ZombieExploder::EffBeginDead);
}

void ZombieBoomer::Describe(dg::Fields& f) { ZombieExploder::Describe(f); }
DG_REGISTER_COMPONENT(ZombieBoomer);

void ZombieToad::Describe(dg::Fields& f) {
    ZombieExploder::Describe(f);
    f.Field("curve", &ZombieToad::curve).Field("myShadow", &ZombieToad::myShadow);
}
DG_REGISTER_COMPONENT(ZombieToad);

void ZombieExploder::Awake() {
    ZombieWalkerKind::Awake();
    // Requests the effect under the same name that Despawn spawns later. With an empty name both
    // steps are skipped, but the damage is still dealt.
    if (EffectPoolManager* fx = EffectPoolManager::instance(); fx && !boomExplore.empty())
        fx->InitOneTime(boomExplore, 5);
}

// Off the mesh no destination is set; the agent keeps what it had.
void ZombieExploder::ChooseDestination() {
    dg::NavMeshAgent* agent = navAgent.get();
    if (agent && agent->isOnNavMesh()) agent->SetDestination(OriginalDestination());
}

void ZombieExploder::KindStart() {
    moveDelay = 0.f;
    stopDelay = kNotStarted;
    stopbyobstacle = false;
    Appear(AnimAppearType::None); // it walks straight in, whatever the spawn point's entrance
    InitNavigation();
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
}

// The time limit is checked before the state step. With timeDead at 10, DeadDone(0) is called once
// the time passes 13.5, unless a countdown is already running.
void ZombieExploder::KindLogic() {
    // A death clip that never reports its end would leave the body standing, and its blast for ever due.
    if (livingState == ZombieLivingState::ZOMBIE_DYING && dg::Time::time() - timeDead > 3.5f && !isDestroying)
        DeadDone(0.f);
    Step(dg::Time::fixedDeltaTime());
}

bool ZombieExploder::ReachedPlayer() {
    const TargetPositionZombie* t = Target();
    if (!t) return false;
    // alphaDistance lengthens the reach: with 0.5 and a target radius of 1.5, the player counts as
    // reached below a distance of 2.
    return Vector3::Distance(transform()->position(), t->transform()->position()) - alphaDistance < t->radius;
}

void ZombieExploder::OnPlayerReached(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    StopNavigation();
    if (!IsSafeToChangeState()) return;
    // Only the boomer is first brought up to its explorer and turned to the player; other kinds go
    // off where they stand. This must precede BoomExplore, which deactivates the explorer.
    if (dynamic_cast<ZombieBoomer*>(this)) {
        UpdateNavigation(true, deltaTime, false);
        RotateTowardsPlayer(deltaTime, true);
        if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    }
    BoomExplore();
}

// Takes effect once per death: if isDeadAlready is set, whether by an earlier call or by the
// walker's own death handling, nothing happens. timeDead is stamped here because the time limit in
// KindLogic counts from it.
void ZombieExploder::BoomExplore() {
    if (!isDeadAlready) {
        if (auto* box = GetComponent<dg::Collider>()) box->set_enabled(false);
        livingState = ZombieLivingState::ZOMBIE_DYING;
        timeDead = dg::Time::time();
        if (Gameplay* battle = Gameplay::Find()) battle->ReallyDead(*this);
        isDeadAlready = true;
        if (dg::GameObject* e = explorer.get()) e->SetActive(false);
        isNavMoving = false;
        if (stateManager) stateManager->Dead(ZombiePart::BodyBelow, AnimSkill::None, AnimStrength::Normal);
        CDebug::Log("Exploder " + gameObject()->name() + " #" + std::to_string(getZombieUniqeId()) +
                    " goes off at the player");
    }
}

void ZombieExploder::Dead(ZombiePart part, AnimSkill skill, AnimStrength strength) {
    // The blast throws the body apart: no ragdoll push is kept for it.
    myRagdollEff.reset();
    ZombieWalkerKind::Dead(part, skill, strength);
    BoomExplore();
}

// Accepted only while dying and with no countdown running, so a late notice from the clip after
// the time limit has fired is ignored. A negative, infinite or NaN length counts as 0, which keeps
// the wait finite.
void ZombieExploder::DeadDone(float timeLength) {
    if (livingState != ZombieLivingState::ZOMBIE_DYING || isDestroying) return;
    timeDestroying = std::isfinite(timeLength) ? std::max(timeLength, 0.f) : 0.f;
    isDestroying = true;
    StartCoroutine(AutoDestroy(CountdownAfterDeathClip(timeDestroying), lifeId));
}

// The life number is passed in by value when the countdown starts. If lifeId has changed after the
// wait, the object is living another life and must not be despawned by the old countdown.
dg::Routine ZombieExploder::AutoDestroy(float time, std::uint64_t life) {
    if (dg::ParticleSystem* fx = EffBeginDead.get()) fx->Play();
    co_await dg::WaitForSeconds(time);
    if (life != lifeId) co_return;
    Despawn();
    isDestroying = false;
}

// The blast belongs to despawning itself, so it goes off whichever path leads here. The guard
// keeps a second call, such as the countdown ending after DeadStep has already despawned the body,
// from hurting the player again.
void ZombieExploder::Despawn() {
    if (isDespawned) return;
    // Taken before the base despawn, so effect and distance both use the place where the body
    // stood.
    const Vector3 at = transform()->position();
    if (EffectPoolManager* fx = EffectPoolManager::instance(); fx && !boomExplore.empty())
        if (dg::GameObject* blast = fx->SpawnEff(boomExplore)) blast->transform()->set_position(at);
    const TargetPositionZombie* t = Target();
    KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    const float away = t ? Vector3::Distance(at, t->transform()->position()) : std::numeric_limits<float>::infinity();
    // The limit is inclusive: with a rangeExplore of 3, a distance of 3 hits and 3.1 does not.
    // Without a target the distance is infinite, which puts the player out of any finite range.
    if (player && away <= rangeExplore) player->BeHit(damage, ZOMBIE_TYPE(), this);
    CDebug::Log("Exploder " + gameObject()->name() + " #" + std::to_string(getZombieUniqeId()) + " blasts " +
                std::to_string(away) + " from the player" + (away <= rangeExplore ? ", in reach" : ", out of reach"));
    ZombieWalkerKind::Despawn();
}

// Overwrites the stop countdown so that one left from an earlier run cannot end this one.
void ZombieExploder::StartMoving() {
    Move();
    stopDelay = -std::numeric_limits<float>::infinity();
}

// The order sets the priority: reaching the player beats the delay, and the delay beats starting
// to move. If the state may not change yet, the zombie stays idle and tries again on the next
// step.
bool ZombieExploder::IdleStep(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (ReachedPlayer()) {
        OnPlayerReached(deltaTime);
    } else if (moveDelay > 0.f) {
        moveDelay -= deltaTime;
        RotateTowardsPlayer(deltaTime, true);
    } else if (IsSafeToChangeState()) {
        ResumeNavigation();
        if (IsMovable() && m && !m->IsLock()) StartMoving();
    }
    return true;
}

// Relies on the caller having checked the state manager, as both Step methods do. Navigation is
// stopped on the first step only, with prevState as the marker.
void ZombieExploder::DeadStep() {
    ZombieStateManager* m = stateManager.get();
    stopbyobstacle = false;
    if (m->prevState != ZombieState::Dead) {
        StopNavigation();
        m->prevState = ZombieState::Dead;
    }
    // Blown apart or shattered, the body goes off at once (and its blast may still reach the player).
    if (isDeadByIceExplosion || isDeadImmediate) Despawn();
}

// ---- the boomer ----------------------------------------------------------------------------------------------

void ZombieBoomer::CacheStateManager() { SetStateManager<ZombieBoomerStateManager>(); }

// Slow motion stretches the wait: a clip length of 1.2 with 0.5 s of slow motion remaining gives
// 1.7.
float ZombieBoomer::CountdownAfterDeathClip(float timeLength) const { return timeLength + RemainingSlowMotion(); }

void ZombieBoomer::Step(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Idle:
        // Runs once after the appearance, because prevState is overwritten at the end of the
        // block.
        if (m->prevState == ZombieState::Appear) {
            SetMainCollider(kStandCenter, kStandSize);
            ResumeNavigation();
            moveDelay = 0.f;
            m->prevState = ZombieState::Idle;
        }
        IdleStep(deltaTime);
        return;
    case ZombieState::Move:
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        if (ReachedPlayer()) {
            OnPlayerReached(deltaTime);
        } else if (!IsSafeToChangeState() || !IsStopable(deltaTime, true)) {
            UpdateNavigation(false, deltaTime, true);
        } else {
            Idle();
            PauseNavigation();
            moveDelay = MOVE_DELAY_PERIOD;
        }
        return;
    case ZombieState::Attack: RotateTowardsPlayer(deltaTime, true); return;
    case ZombieState::Dead: DeadStep(); return;
    case ZombieState::BeHit:
    case ZombieState::Appear:
        PauseNavigation();
        // Renewed on each step, so after a hit the 0.2 s start when that state ends. After an
        // appearance Idle clears it.
        moveDelay = 0.2f;
        return;
    default: return;
    }
}

// ---- the toad ------------------------------------------------------------------------------------------------

void ZombieToad::CacheStateManager() { SetStateManager<ZombieToadStateManager>(); }

// The shadow starts fully transparent and gets its real alpha from the first hop step.
void ZombieToad::KindStart() {
    curHeight = 0.f;
    timeJump = 0.f;
    ZombieExploder::KindStart();
    updateShadowAlpha(0.f);
}

// Returns true only if the speed was changed; a difference under 0.001 is left alone. Velocity
// above the new limit is cut at once: going from 5 to 2 keeps the direction at length 2, and a
// limit of 0 halts the agent.
bool ZombieToad::SetNavigationMaxSpeed(float maxSpeed) {
    dg::NavMeshAgent* agent = navAgent.get();
    if (!agent || std::fabs(agent->speed() - maxSpeed) < 0.001f) return false;
    agent->set_speed(maxSpeed);
    const Vector3 v = agent->velocity();
    if (v.magnitude() > maxSpeed) agent->set_velocity(Vector3::ClampMagnitude(v, maxSpeed));
    agent->set_radius(AGENT_RADIUS());
    agent->set_acceleration(1010.f);
    return true;
}

// Without a shadow or a renderer on it this does nothing, and the toad hops all the same.
void ZombieToad::updateShadowAlpha(float a) {
    dg::Transform* s = myShadow.get();
    dg::Renderer* r = s ? s->gameObject()->GetComponent<dg::Renderer>() : nullptr;
    if (!r) return;
    myShadowColor.SetColor("_Color", dg::Color(1.f, 1.f, 1.f, a));
    r->SetPropertyBlock(myShadowColor);
}

void ZombieToad::StartMoving() {
    ZombieExploder::StartMoving();
    timeJump = 0.f;
    // Drawn once per start, so the hops of one run share the same scale.
    height = dg::Random::Range(0.5f, 1.5f);
}

void ZombieToad::Hop(float deltaTime) {
    timeJump += deltaTime;
    // The curve gives the shape and height scales it: a curve value of 0.8 with a height of 0.5
    // lifts the toad to 0.4.
    curHeight = height * curve.Evaluate(timeJump);
    // A value that is not finite would go straight into the positions below.
    if (!std::isfinite(curHeight)) curHeight = 0.f;
    if (dg::Transform* s = myShadow.get()) {
        Vector3 p = s->localPosition();
        // The local height drops as the body rises: at 0.5 it is -0.42. For a shadow parented to
        // the body at unit scale, that holds it just above the ground.
        p.y = 0.08f - curHeight;
        s->set_localPosition(p);
    }
    // The shadow fades with height: 0.25 gives alpha 0.75, and from 1 upwards it is invisible.
    // Heights below 0 keep it fully opaque.
    updateShadowAlpha(curHeight < 0.f ? 1.f : 1.f - std::min(curHeight, 1.f));
    Vector3 at = transform()->position();
    at.y = curHeight; // the ground is at height 0
    transform()->set_position(at);
}

void ZombieToad::Step(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Idle:
        if (m->prevState == ZombieState::Appear) {
            // A low box for a low body, spanning heights 0 to 0.6.
            SetMainCollider({0.f, 0.3f, 0.05f}, {0.6f, 0.6f, 0.6f});
            ResumeNavigation();
            moveDelay = 0.f;
            m->prevState = ZombieState::Idle;
        }
        IdleStep(deltaTime);
        return;
    case ZombieState::Move:
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        // No stop rule: a hopping toad never turns idle by itself.
        if (ReachedPlayer()) OnPlayerReached(deltaTime);
        else UpdateNavigation(false, deltaTime, true);
        // The hop after the follow: following the explorer on the ground would pull the body down again.
        if (!isAnimPause) Hop(deltaTime);
        return;
    case ZombieState::Attack: RotateTowardsPlayer(deltaTime, true); return;
    case ZombieState::BeHit:
        PauseNavigation();
        moveDelay = 0.2f;
        return;
    case ZombieState::Dead: DeadStep(); return;
    // These states set no move delay, unlike a hit.
    case ZombieState::Appear:
    case ZombieState::Stand: PauseNavigation(); return;
    default: return;
    }
}

} // namespace KelProject
