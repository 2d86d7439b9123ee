/*
 * Moves a zombie by having it chase a separate navigating object and keeps that object's agent and
 * obstacle in step with what the zombie does. InitNavigation takes the explorer and must come
 * first, since the other navigation methods do nothing useful without one; ResumeNavigation then
 * starts the walk and UpdateNavigation copies the explorer's movement onto the body. The flag
 * isNavMoving is shared by pausing, resuming and attacking, and has to agree with the agent's real
 * state. Touching an obstacle switches the agent off, while death and Despawn undo the tie to the
 * obstacle.
 */
#include "zombies/ZombieWalkingBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Gameplay.h"
#include "battle/ObjWindow.h"
#include "battle/ObstacleBase.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"

namespace KelProject {

using dg::Quaternion;
using dg::Vector3;

namespace {

constexpr std::int64_t kTargetSearchFrames = 60; // a scene without the ground point is searched once a second

// Where explorers come from: the game's pool kept across loads, or (a scene played without the game shell, as
// tests do) a plain instance of the explorer template.
dg::GameObject* TakeExplorer(Vector3 at, Quaternion rotation) {
    // With a game system present, a missing template or pool yields null and never falls back to a
    // loose instance. ReleaseExplorer tells the two origins apart by asking the pool.
    KelSystem* system = KelSystem::instance.get();
    if (system) {
        if (!system->explorerPrefab) system->explorerPrefab = dg::Template::Load("Prefab/Zombie/Explorer");
        if (system->explorerPrefab)
            if (SpawnPool* pool = system->ExplorerPool()) return pool->Spawn(system->explorerPrefab, at, rotation);
        return nullptr;
    }
    // Loaded on the first call made without a system and kept from then on; a failed load is kept
    // too, so later calls return null without trying again.
    static std::shared_ptr<dg::Template> loose = dg::Template::Load("Prefab/Zombie/Explorer");
    return loose ? dg::Instantiate(*loose, at, rotation) : nullptr;
}

} // namespace

void ZombieWalkingBase::Describe(dg::Fields& f) { ZombieBase::Describe(f); }

bool ZombieWalkingBase::IsJumpingAppearance(AppearanceType t) {
    switch (t) {
    case AppearanceType::Jump:
    case AppearanceType::Jump_Window_1:
    case AppearanceType::Jump_Window_2:
    case AppearanceType::Jump_Window_3:
    case AppearanceType::Jump_Window_4:
    case AppearanceType::Jump_Tube:
    case AppearanceType::Jump_Container:
    case AppearanceType::Jump_Lancan: return true;
    default: return false;
    }
}

ZombieWalkingBase::ZombieWalkingBase() = default;

void ZombieWalkingBase::Awake() {
    // The explorer stops at the death itself, whichever path the death took (a gun, a skill, the kill).
    OnZombieDie.Add([this] {
        // Only switched off here, not given back: the zombie holds its explorer until Despawn.
        // While it is inactive, ResumeNavigation cannot set the walker moving again.
        if (dg::GameObject* e = explorer.get()) e->SetActive(false);
        isNavMoving = false;
        LeaveObstacle();
    });
}

TargetPositionZombie* ZombieWalkingBase::Target() {
    // A found target is kept, and only a failed search sets the wait. A miss at frame 100 makes
    // every call return null until frame 160, which spares a whole-scene search per zombie per
    // step.
    if (!target_ && dg::Time::frameCount() >= nextTargetSearch_) {
        target_ = TargetPositionZombie::IsInstanceValid() ? TargetPositionZombie::instance()
                                                          : dg::FindObjectOfType<TargetPositionZombie>();
        if (!target_) nextTargetSearch_ = dg::Time::frameCount() + kTargetSearchFrames;
    }
    return target_.get();
}

dg::GameObject* ZombieWalkingBase::PlayerObject() {
    const KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->gameObject() : nullptr;
}

dg::BoxCollider* ZombieWalkingBase::MainCollider() const { return GetComponent<dg::BoxCollider>(); }

// The second argument is ignored; both modes write the transform.
void ZombieWalkingBase::SetRotation(Quaternion to, bool) { transform()->set_rotation(to); }

// ---- navigation ----------------------------------------------------------------------------------------------

void ZombieWalkingBase::InitNavigation() {
    // A repeated set-up gives the previous explorer back first, so a zombie never holds two.
    ReleaseExplorer();
    Vector3 at = transform()->position();
    dg::NavMeshHit hit;
    if (dg::NavMesh::SamplePosition(at, hit, 1.f)) at = hit.position;
    dg::GameObject* made = TakeExplorer(at, transform()->rotation());
    if (!made) {
        dg::Debug::LogError("Zombie " + gameObject()->name() + ": no explorer (Prefab/Zombie/Explorer); it stands");
        return;
    }
    explorer = made;
    navAgent = made->GetComponent<dg::NavMeshAgent>();
    navObstacle = made->GetComponent<dg::NavMeshObstacle>();
    // Explorers are pooled and shared between kinds, so the sizes and limits left by an earlier
    // user must be overwritten on every take.
    if (dg::NavMeshAgent* agent = navAgent.get()) {
        agent->set_radius(AGENT_RADIUS());
        agent->set_height(AGENT_HEIGHT());
        agent->set_avoidancePriority(AGENT_PRIORITY());
        agent->set_angularSpeed(ANGULARSPEED());
        agent->set_stoppingDistance(STOPPING_DISTANCE());
    }
    if (dg::NavMeshObstacle* obstacle = navObstacle.get()) {
        obstacle->radius = AGENT_RADIUS();
        obstacle->height = AGENT_HEIGHT();
        // The obstacle goes off before the agent comes on, as an agent would otherwise try to
        // avoid the obstacle on its own object.
        obstacle->set_enabled(false);
    }
    if (dg::NavMeshAgent* agent = navAgent.get()) {
        agent->set_enabled(true);
        // The agent runs only while the destination is chosen, so ChooseDestination sees a walking
        // agent, and is then stopped again.
        agent->set_isStopped(false);
        isNavMoving = true;
        ChooseDestination();
        agent->set_isStopped(true);
    }
    // Must end false to match the stopped agent: ResumeNavigation returns at once while the flag
    // is true, and the zombie would never set off.
    isNavMoving = false;
}

bool ZombieWalkingBase::SetNavigationMaxSpeed(float maxSpeed) {
    dg::NavMeshAgent* agent = navAgent.get();
    if (!agent || !std::isfinite(maxSpeed)) return false;
    // Tiny changes are dropped before touching the agent: going from 1.2 to 1.2005 returns false
    // and leaves speed, acceleration and radius alone.
    if (std::fabs(agent->speed() - maxSpeed) < 0.001f) return false;
    agent->set_speed(maxSpeed);
    // Twice the speed as acceleration means full speed about half a second after a standing start,
    // whatever the speed.
    agent->set_acceleration(2.f * maxSpeed);
    if (agent->isOnNavMesh()) {
        const Vector3 v = agent->velocity();
        // Lowering the limit acts at once: an agent moving at 3 with a new maximum of 1 is cut to
        // 1 in the same direction instead of braking gradually.
        if (v.magnitude() > maxSpeed) agent->set_velocity(Vector3::ClampMagnitude(v, maxSpeed));
    }
    agent->set_radius(AGENT_RADIUS());
    return true;
}

void ZombieWalkingBase::PauseNavigation() {
    dg::GameObject* e = explorer.get();
    dg::NavMeshAgent* agent = navAgent.get();
    // Each condition guards the stop below; when one fails nothing changes, the flag included.
    // Callers that need the agent off regardless must disable it themselves, as AttackObstacle
    // does.
    if (!isNavMoving || !e || !e->activeInHierarchy() || !agent || !agent->enabled() || !IsOnNavMesh()) return;
    agent->set_isStopped(true);
    isNavMoving = false;
    // Clearing the velocity stops the explorer on the spot; a stopped agent would otherwise coast
    // on and draw the zombie after it.
    agent->set_velocity(Vector3());
}

void ZombieWalkingBase::ResumeNavigation() {
    dg::GameObject* e = explorer.get();
    if (isNavMoving || !e) return;
    // Done before the agent is enabled, so the two are not both on when walking restarts.
    if (dg::NavMeshObstacle* obstacle = navObstacle.get()) obstacle->set_enabled(false);
    dg::NavMeshAgent* agent = navAgent.get();
    if (!agent) return;
    const bool active = e->activeInHierarchy();
    if (agent->enabled()) {
        if (active) {
            agent->set_isStopped(false);
            isNavMoving = true;
        }
    } else if (active && IsOnNavMesh()) {
        agent->set_enabled(true);
        agent->set_isStopped(false);
        isNavMoving = true;
    }
    // Disabling an agent loses its path, so a walker that stood needs a new destination, while one
    // that was only paused normally keeps its path and goes on along it.
    if (active && agent->enabled() && !agent->hasPath()) ChooseDestination();
}

void ZombieWalkingBase::StopNavigation() {
    // Unlike PauseNavigation this has no conditions on mesh or activity, and the agent goes off
    // before the obstacle comes on.
    if (dg::NavMeshAgent* agent = navAgent.get(); agent && agent->enabled()) agent->set_enabled(false);
    if (dg::NavMeshObstacle* obstacle = navObstacle.get(); obstacle && !obstacle->enabled()) obstacle->set_enabled(true);
    isNavMoving = false;
}

bool ZombieWalkingBase::IsMovable() const {
    const dg::NavMeshAgent* agent = navAgent.get();
    const dg::GameObject* e = explorer.get();
    if (!agent || !agent->enabled() || !e) return false;
    // Measures how far the body lags behind its explorer, not how far the destination is.
    return Vector3::Distance(transform()->position(), e->transform()->position()) > STOPPING_DISTANCE();
}

bool ZombieWalkingBase::IsOnNavMesh() const {
    const dg::GameObject* e = explorer.get();
    if (!e) return false;
    dg::NavMeshHit hit;
    return dg::NavMesh::SamplePosition(e->transform()->position(), hit, 0.1f);
}

void ZombieWalkingBase::UpdateNavigation(bool forceUpdate, float deltaTime, bool useRigidbody) {
    dg::GameObject* e = explorer.get();
    if (!e) return;
    const Vector3 to = e->transform()->position();
    const Quaternion turn = e->transform()->rotation();
    dg::Transform* self = transform();
    // The forced step jumps straight to the explorer even when the agent is disabled; the rotation
    // is copied only with useRigidbody.
    if (forceUpdate) {
        self->set_position(to);
        if (useRigidbody) self->set_rotation(turn);
        return;
    }
    const dg::NavMeshAgent* agent = navAgent.get();
    if (!agent || !agent->enabled()) return;
    // Position and rotation in one write (one walk over the body's bones): the turn read before the move is the
    // one read after it, as a world rotation does not depend on the transform's own position.
    if (!useRigidbody) {
        // A fixed 5% of the gap per step, independent of deltaTime: a gap of 1 becomes 0.95, then
        // 0.9025, and about half after 14 steps.
        self->SetPositionAndRotation(Vector3::Lerp(self->position(), to, 0.05f),
                                     Quaternion::Lerp(self->rotation(), turn, 0.05f));
        return;
    }
    // The rigid-body rule: straight at the explorer, at most one and a half times the agent's speed, so the body
    // keeps up with an agent that speeds up yet never overshoots it.
    float step = 1.5f * agent->speed() * deltaTime;
    // An unusable step holds the position, yet the turn below is still copied. Normally, speed 2
    // with a step of 0.02 s allows 0.06 units.
    if (!std::isfinite(step) || step < 0.f) step = 0.f;
    self->SetPositionAndRotation(Vector3::MoveTowards(self->position(), to, step), turn);
}

void ZombieWalkingBase::RotateTowardsPlayer(float deltaTime, bool useRigidbody) {
    const TargetPositionZombie* t = Target();
    if (!t) return;
    const Vector3 w = t->transform()->position() - transform()->position();
    const Vector3 forward = transform()->forward();
    if (w.magnitude() < 1e-5f || forward.magnitude() < 1e-5f) return;
    // Written as a negated comparison so that an angle that is not a number also ends here.
    if (!(Vector3::Angle(forward, w) > 15.f)) return;
    const Quaternion look = Quaternion::LookRotation(w);
    // The fraction is per call: at 0.02 s it is 0.2, so a zombie 90 degrees off turns to 72, and
    // turning ends once it is within 15 degrees.
    SetRotation(Quaternion::Slerp(transform()->rotation(), look, 10.f * deltaTime), useRigidbody);
}

bool ZombieWalkingBase::CheckAndRotateToWayPoint(dg::Transform* wayPoint, float deltaTime, bool useRigidbody) {
    if (!wayPoint) return false;
    const Vector3 along = wayPoint->forward();
    // False means there is nothing left to turn, which also covers a missing way point, so a
    // caller waiting on the turn is not held up.
    if (!(Vector3::Angle(along, transform()->forward()) > 30.f)) return false;
    SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(along), 10.f * deltaTime),
                useRigidbody);
    return true;
}

Vector3 ZombieWalkingBase::OriginalDestination() {
    const TargetPositionZombie* t = Target();
    // Without a ground point the zombie's own position is the destination, so it has nowhere to
    // go.
    return t ? t->transform()->position() : transform()->position();
}

Vector3 ZombieWalkingBase::ShuffledDestination() {
    float lo = -360.f, hi = 360.f;
    float radius = 1.5f;
    bool endless = false;
    if (const KelSystem* system = KelSystem::instance.get()) {
        // Defaults cover a scene without a system, player or ground point: any yaw and a radius of
        // 1.5.
        endless = system->missiontype == MissionType::Endless;
        if (const PlayerController* player = system->player.get()) {
            lo = player->minimumX;
            hi = player->maximumX;
        }
    }
    if (const TargetPositionZombie* t = Target()) radius = t->radius;
    const float yaw = dg::Random::Range(lo, hi);
    // The factor fixes the distance and only the yaw is random: a radius of 1.5 gives 1.05 units,
    // or 0.75 in endless missions. Each call draws a new point.
    const float f = endless ? 0.5f : 0.7f;
    const Vector3 offset = Quaternion::AngleAxis(yaw, Vector3::up()) * (Vector3::forward() * (f * radius));
    return OriginalDestination() + offset;
}

void ZombieWalkingBase::UpdateAppearCollider() {
    if (!IsJumpingAppearance(zombieAppType)) return;
    dg::BoxCollider* box = MainCollider();
    const dg::Transform* f = feet.get();
    if (!box || !f) return;
    // The centre sits half the box's height above the feet, so a box 1.8 high is centred 0.9 above
    // them, then converted to local space because a collider's centre is stored there.
    const Vector3 above = f->position() + Vector3::up() * (box->size().y * 0.5f);
    box->set_center(transform()->InverseTransformPoint(above));
}

// ---- obstacles and windows -----------------------------------------------------------------------------------

void ZombieWalkingBase::AttackObstacle(ObstacleBase* obs) {
    if (!obs || obs->IsDown()) return;
    stopbyobstacle = true;
    curObs = obs;
    obs->AddToStuckList(this);
    if (dg::NavMeshObstacle* obstacle = navObstacle.get()) obstacle->set_enabled(true);
    // Must come before the agent is disabled, since PauseNavigation does nothing to a disabled
    // agent and its velocity would not be cleared.
    PauseNavigation();
    if (dg::NavMeshAgent* agent = navAgent.get()) agent->set_enabled(false);
    // Repeated because PauseNavigation may have returned early without clearing it.
    isNavMoving = false;
    Attack(PlayerObject());
}

void ZombieWalkingBase::OnTriggerEnter(dg::Collider* other) {
    // A dead body (its box is off by then) or one that has not started acting breaks and strikes nothing.
    if (!other || !isStartedAction || isDeadAlready) return;
    dg::GameObject* what = other->gameObject();
    if (what->CompareTag(ObstacleBase::kTag)) {
        if (ObstacleBase* obs = what->GetComponent<ObstacleBase>()) AttackObstacle(obs);
    } else if (what->CompareTag(ObjWindow::kTag)) {
        // A tube is a window of its own kind that breaks half a second after the touch.
        ObjWindow* window = what->GetComponent<ObjWindow>();
        // The tube is tried first because it is also an ObjWindow and would match the plain
        // branch. A missing component casts to null and falls through both tests.
        if (auto* tube = dynamic_cast<ObjTube*>(window)) tube->Broken(this, 0.5f);
        else if (window && !window->IsBroken()) window->Broken(this);
    }
}

// Does no harm without an obstacle, so death and the later Despawn can both call it.
void ZombieWalkingBase::LeaveObstacle() {
    if (ObstacleBase* obs = curObs.get()) obs->RemoveFromStuckList(this);
    curObs = nullptr;
    stopbyobstacle = false;
}

// ---- overrides -----------------------------------------------------------------------------------------------

void ZombieWalkingBase::ReleaseExplorer() {
    dg::GameObject* e = explorer.get();
    // The references are cleared before the hand-back, so no later call can steer an explorer that
    // another zombie may have taken.
    explorer = nullptr;
    navAgent = nullptr;
    navObstacle = nullptr;
    isNavMoving = false;
    if (!e) return;
    KelSystem* system = KelSystem::instance.get();
    SpawnPool* pool = system ? system->explorerPool.get() : nullptr;
    // Only the pool that spawned the explorer may take it back; a loose one is destroyed.
    if (pool && pool->IsSpawned(e->transform())) pool->Despawn(e->transform());
    else dg::Destroy(e);
    e->transform()->set_position(Gameplay::ZOMBIE_HIDDEN_PLACE);
}

void ZombieWalkingBase::Despawn() {
    if (isDespawned) return;
    ReleaseExplorer();
    LeaveObstacle();
    ZombieBase::Despawn();
}

void ZombieWalkingBase::SetMoveSpeed(float newSpeed) {
    // A speed given before initialisation is dropped, not kept for later. The agent receives the
    // requested value itself.
    if (!IsInitialized()) return;
    ZombieBase::SetMoveSpeed(newSpeed);
    SetNavigationMaxSpeed(newSpeed);
}

void ZombieWalkingBase::ObstacleDown() {
    dg::Debug::Log("ObstacleDown");
    // Nothing here switches the agent back on; walking again takes a ResumeNavigation call.
    if (stateManager) stateManager->Idle();
}

bool ZombieWalkingBase::CountStop(float& delay, dg::Vector3& marker, const dg::GameObject& explorer, float period,
                                  float deltaTime) {
    // While counting, the distance runs from the place where the count began, so the body's own
    // drift does not disturb it; otherwise it runs from the zombie.
    const dg::Vector3 from = delay > 0.f ? marker : transform()->position();
    if (!(dg::Vector3::Distance(from, explorer.transform()->position()) < STOPPING_DISTANCE())) {
        delay = kNotStarted;
        return false;
    }
    // Separates a count not yet begun from one that has run out: the countdown overshoots zero by
    // less than one step, far from -100.
    if (delay < -100.f) {
        delay = period;
        marker = transform()->position();
        return false;
    }
    // With a period of 0.5 and steps of 0.125, the first step starts the count, four more bring it
    // to 0 and the sixth returns true. It stays true on later steps until the explorer leaves the
    // reach.
    if (delay > 0.f) {
        delay -= deltaTime;
        return false;
    }
    return true;
}

} // namespace KelProject
