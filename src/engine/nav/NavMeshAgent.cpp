/*
 * Implements the component side of a crowd agent: it keeps the settings and path state, while
 * NavWorld owns the mesh and the Detour crowd agents. OnEnable registers the component, and entry_
 * is then the link through which settings, targets and warps are passed on. Getters read the live
 * crowd agent when there is one and otherwise fall back to stored values or the transform, so they
 * work on disabled or unplaced agents. Path state and remaining distance are fields shared with
 * NavWorld, which is a friend of the class.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavWorld.h"

DG_ENUM_NAMES(dg::ObstacleAvoidanceType,
              {"NoObstacleAvoidance", dg::ObstacleAvoidanceType::NoObstacleAvoidance},
              {"LowQualityObstacleAvoidance", dg::ObstacleAvoidanceType::LowQualityObstacleAvoidance},
              {"MedQualityObstacleAvoidance", dg::ObstacleAvoidanceType::MedQualityObstacleAvoidance},
              {"GoodQualityObstacleAvoidance", dg::ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
              {"HighQualityObstacleAvoidance", dg::ObstacleAvoidanceType::HighQualityObstacleAvoidance});

namespace dg {

// Binds each name to the member itself rather than to its setter. Runtime state such as the
// destination and path is not listed.
void NavMeshAgent::Describe(Fields& f) {
    f.Field("radius",                 &NavMeshAgent::radius_);
    f.Field("height",                 &NavMeshAgent::height_);
    f.Field("speed",                  &NavMeshAgent::speed_);
    f.Field("acceleration",           &NavMeshAgent::acceleration_);
    f.Field("angularSpeed",           &NavMeshAgent::angularSpeed_);
    f.Field("stoppingDistance",       &NavMeshAgent::stoppingDistance_);
    f.Field("autoBraking",            &NavMeshAgent::autoBraking_);
    f.Field("avoidancePriority",      &NavMeshAgent::avoidancePriority_);
    f.Field("obstacleAvoidanceType",  &NavMeshAgent::avoidanceType_);
    f.Field("baseOffset",             &NavMeshAgent::baseOffset_);
    f.Field("updatePosition",         &NavMeshAgent::updatePosition);
    f.Field("updateRotation",         &NavMeshAgent::updateRotation);
}

DG_REGISTER_COMPONENT(NavMeshAgent);

namespace {
// Negative values become 0, while NaN and infinity take the fallback: set_radius(-1) stores 0 and
// set_radius(NaN) stores 0.5.
float NonNegative(float v, float fallback) { return std::isfinite(v) ? std::max(v, 0.f) : fallback; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

NavMeshAgent::~NavMeshAgent() {
    // NavWorld is given a raw pointer to this component, so a still registered agent must be
    // withdrawn before its memory goes away.
    if (entry_) nav::NavWorld::Get().Unregister(this);
}

void NavMeshAgent::OnEnable() {
    nav::NavWorld::Get().Register(this);
    // Placed at once when the mesh is there; otherwise at the first navigation use.
    if (entry_) nav::NavWorld::Get().Place(*entry_);
}

void NavMeshAgent::OnDisable() {
    nav::NavWorld::Get().Unregister(this);
}

// Without an entry the new value simply stays in its member.
void NavMeshAgent::ParamsChanged() {
    if (entry_) nav::NavWorld::Get().ParamsChanged(*entry_);
}

void NavMeshAgent::set_radius(float r) { radius_ = NonNegative(r, 0.5f); ParamsChanged(); }
void NavMeshAgent::set_height(float h) { height_ = NonNegative(h, 2.f); ParamsChanged(); }
void NavMeshAgent::set_speed(float s) { speed_ = NonNegative(s, 0.f); ParamsChanged(); }
void NavMeshAgent::set_acceleration(float a) { acceleration_ = NonNegative(a, 0.f); ParamsChanged(); }
// Turning is done outside Detour, so there is no crowd parameter to refresh.
void NavMeshAgent::set_angularSpeed(float w) { angularSpeed_ = NonNegative(w, 0.f); }
void NavMeshAgent::set_stoppingDistance(float d) { stoppingDistance_ = NonNegative(d, 0.f); }
// Each priority has its own crowd, so the value must stay within 0..99: 120 becomes 99.
void NavMeshAgent::set_avoidancePriority(int p) { avoidancePriority_ = std::clamp(p, 0, 99); ParamsChanged(); }
void NavMeshAgent::set_obstacleAvoidanceType(ObstacleAvoidanceType t) { avoidanceType_ = t; ParamsChanged(); }

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Finite(target)) return false;
    auto& world = nav::NavWorld::Get();
    // Tries placement again here, since the mesh may not have been ready when the agent was
    // enabled.
    if (!entry_ || !world.Place(*entry_)) {
        Debug::LogError("NavMeshAgent on \"" + gameObject()->path() +
                        "\": SetDestination needs an enabled agent on the navigation mesh");
        return false;
    }
    dtPolyRef ref;
    Vector3 p;
    // A target too far from the mesh returns before anything is stored, so the previous
    // destination stays in force.
    if (!world.Nearest(target, {2.f, 2.f, 2.f}, ref, p)) return false;
    // Stores the snapped point, not the one asked for, so destination() can differ from target. It
    // is set before RequestTarget, which receives only the entry.
    destination_ = p;
    hasDestination_ = true;
    return world.RequestTarget(*entry_);
}

void NavMeshAgent::ResetPath() {
    if (entry_) nav::NavWorld::Get().ResetTarget(*entry_);
    // Set even without an entry, so hasPath() is false and remainingDistance() is 0 afterwards in
    // either case.
    pathState_ = PathState::None;
    remaining_ = 0.f;
}

bool NavMeshAgent::hasPath() const { return pathState_ == PathState::Valid || pathState_ == PathState::Partial; }
bool NavMeshAgent::pathPending() const { return pathState_ == PathState::Pending; }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    switch (pathState_) {
    case PathState::Partial: return NavMeshPathStatus::PathPartial;
    case PathState::Failed: return NavMeshPathStatus::PathInvalid;
    // None and Pending also report PathComplete, so check hasPath() or pathPending() before
    // reading this as an arrival or a usable path.
    default: return NavMeshPathStatus::PathComplete;
    }
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps an arrival test such as remainingDistance() <= stoppingDistance() from
    // passing on an old remaining_ while the new path is still being planned.
    if (pathState_ == PathState::Pending) return std::numeric_limits<float>::infinity();
    return remaining_;
}

// Only the flag changes; destination and path state are left as they are, so clearing it needs no
// new SetDestination.
void NavMeshAgent::set_isStopped(bool stopped) { isStopped_ = stopped; }

// A registered agent can still be unplaced; a negative idx marks that.
bool NavMeshAgent::isOnNavMesh() const { return entry_ && entry_->idx >= 0; }

Vector3 NavMeshAgent::velocity() const {
    if (entry_) {
        if (const dtCrowdAgent* ag = nav::NavWorld::Get().CrowdAgent(*entry_)) return {ag->vel[0], ag->vel[1], ag->vel[2]};
    }
    return velocity_;
}

void NavMeshAgent::set_velocity(Vector3 v) {
    if (!Finite(v)) return;
    // Kept in the member as well, so velocity() can return it while there is no crowd agent.
    velocity_ = v;
    if (!entry_) return;
    if (dtCrowdAgent* ag = nav::NavWorld::Get().CrowdAgent(*entry_)) {
        dtVcopy(ag->vel, &v.x);
        // nvel is the velocity Detour accelerates vel towards, so both are set to agree until the
        // next crowd step works out a new one.
        dtVcopy(ag->nvel, &v.x);
    }
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (entry_) {
        // dvel is the velocity wanted before obstacle avoidance, so it can differ from velocity()
        // in a crowd.
        if (const dtCrowdAgent* ag = nav::NavWorld::Get().CrowdAgent(*entry_)) return {ag->dvel[0], ag->dvel[1], ag->dvel[2]};
    }
    return {};
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (entry_) {
        if (const dtCrowdAgent* ag = nav::NavWorld::Get().CrowdAgent(*entry_)) {
            // cornerVerts holds three floats per corner, nearest first. With no corners the
            // agent's own foot point is returned, so the direction to steer in is zero.
            if (ag->ncorners > 0) return {ag->cornerVerts[0], ag->cornerVerts[1], ag->cornerVerts[2]};
            return {ag->npos[0], ag->npos[1], ag->npos[2]};
        }
    }
    return transform()->position();
}

Vector3 NavMeshAgent::nextPosition() const {
    if (entry_) {
        if (const dtCrowdAgent* ag = nav::NavWorld::Get().CrowdAgent(*entry_)) return {ag->npos[0], ag->npos[1], ag->npos[2]};
    }
    // Takes the offset back out to get the foot point: an object at y = 1.5 with baseOffset 0.5
    // gives y = 1.
    return transform()->position() - Vector3(0, baseOffset_, 0);
}

bool NavMeshAgent::Warp(Vector3 p) {
    // An agent without an entry is refused, and non-finite positions are stopped before they reach
    // the crowd.
    if (!entry_ || !Finite(p)) return false;
    return nav::NavWorld::Get().Warp(*entry_, p);
}

} // namespace dg
