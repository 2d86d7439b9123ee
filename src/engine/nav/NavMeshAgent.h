#pragma once
// An agent walking the navigation mesh on a Detour crowd stepped each fixed step (before FixedUpdate). The agent
// moves its object (updatePosition) and turns it toward its velocity at angularSpeed degrees a second
// (updateRotation). It is placed on the mesh point nearest its object when enabled (within 1 unit across and
// 2 up or down) and moved there; a move of its transform by anything else is a warp.
//
// Detour lacks two of these features; we emulate them:
// - avoidancePriority (0 most important .. 99): an agent steers around agents of its own or more important
//   priority and ignores less important ones, which therefore give way. Each priority has its own crowd;
//   the more important agents appear in it as stand-ins that move with them.
// - turning: Detour agents have no facing. After each step the object's yaw turns toward the velocity by at
//   most angularSpeed x dt; the movement itself does not wait for the turn.
// autoBraking caps the speed at sqrt(2 x acceleration x distance left) so the agent comes to rest at its
// stopping distance; the path ends there (hasPath false). Without it the agent arrives at full speed and
// brakes after.
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"

namespace dg {

class Fields;

namespace nav {
struct AgentEntry;
class NavWorld;
} // namespace nav

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

class NavMeshAgent final : public Component {
public:
    static void Describe(Fields& f);
    ~NavMeshAgent() override;

    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    float speed() const { return speed_; }
    void set_speed(float s);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float a);
    float angularSpeed() const { return angularSpeed_; }
    void set_angularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float d);
    bool autoBraking() const { return autoBraking_; }
    void set_autoBraking(bool on) { autoBraking_ = on; }
    int avoidancePriority() const { return avoidancePriority_; }
    void set_avoidancePriority(int p); // clamped to 0..99
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidanceType_; }
    void set_obstacleAvoidanceType(ObstacleAvoidanceType t);
    float baseOffset() const { return baseOffset_; } // the object stands this far above the agent's foot point
    void set_baseOffset(float o) { baseOffset_ = o; }
    bool updatePosition = true;
    bool updateRotation = true;

    // The destination (the mesh point nearest the one asked for). Setting it plans a path; false when the agent
    // is not on the mesh or no mesh point lies within 2 units of the target.
    Vector3 destination() const { return destination_; }
    void set_destination(Vector3 target) { SetDestination(target); }
    bool SetDestination(Vector3 target);
    void ResetPath();
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path to its end; infinity while a path is pending; 0 without a path.
    float remainingDistance() const;
    bool isStopped() const { return isStopped_; }
    void set_isStopped(bool stopped);
    bool isOnNavMesh() const;
    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 desiredVelocity() const;
    Vector3 steeringTarget() const; // the next corner of the path
    Vector3 nextPosition() const;   // the agent's foot point on the mesh
    // Moves the agent to the mesh point nearest p (keeping its destination); false when p is off the mesh.
    bool Warp(Vector3 p);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class nav::NavWorld;
    void ParamsChanged();

    float radius_ = 0.5f;
    float height_ = 2.f;
    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float angularSpeed_ = 120.f;
    float stoppingDistance_ = 0.f;
    bool autoBraking_ = true;
    int avoidancePriority_ = 50;
    ObstacleAvoidanceType avoidanceType_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    float baseOffset_ = 0.f;

    enum class PathState { None, Pending, Valid, Partial, Failed };
    Vector3 destination_;
    bool hasDestination_ = false;
    PathState pathState_ = PathState::None;
    bool isStopped_ = false;
    float remaining_ = 0.f;
    Vector3 velocity_;
    nav::AgentEntry* entry_ = nullptr;
};

} // namespace dg
