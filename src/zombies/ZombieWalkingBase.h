#pragma once
// The base of every zombie that walks the navigation mesh. The zombie itself is no navigation agent: it takes an
// "explorer" from the explorer pool, an object carrying an agent and an obstacle, lets the agent find the way and
// follows the explorer each physics step. Navigation is in one of three modes: walking (agent on and resumed,
// obstacle off), paused (agent on and stopped) and standing (agent off, obstacle on, so the zombie is a post the
// others steer round while it attacks). ResumeNavigation goes back to walking from either.
//
// A collider tagged "fence" with an obstacle on it stops the walker: it stands (agent off, obstacle on), joins the
// obstacle's held-up list and strikes it through its attack clip's "AttackDone" until the obstacle falls, which
// sends it idle, from where it walks on. A collider tagged "window" is a window or tube it breaks through without
// stopping.
//
// Walkers head for a shuffled point around the player rather than the player's own point, so that they spread
// round it instead of queueing up at one spot.
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "zombies/ZombieBase.h"

namespace dg {
class BoxCollider;
class Collider;
} // namespace dg

namespace KelProject {

class ObstacleBase;
class TargetPositionZombie;

class ZombieWalkingBase : public ZombieBase {
public:
    static void Describe(dg::Fields& f);
    ZombieWalkingBase();

    void Awake() override;

    // ---- the kind's navigation constants ----
    virtual float STOPPING_DISTANCE() const { return 0.01f; }
    virtual float ANGULARSPEED() const { return 120.f; } // degrees per second, the agent's turn speed
    virtual float AGENT_HEIGHT() const = 0;
    virtual float AGENT_RADIUS() const = 0;
    virtual std::int32_t AGENT_PRIORITY() const = 0;     // avoidance priority, 0 most important

    // ---- navigation ----
    // Takes an explorer at the mesh point nearest the zombie (or where the zombie stands when no mesh point lies
    // within 1 unit), sizes its agent and obstacle, and leaves it standing still with a destination chosen.
    virtual void InitNavigation();
    // Speed, acceleration (twice the speed) and the radius again; false without an agent or when the speed is
    // already within 0.001 of maxSpeed.
    virtual bool SetNavigationMaxSpeed(float maxSpeed);
    // Stops the agent where it is, only while it walks on the mesh with an active explorer.
    virtual void PauseNavigation();
    // Back to walking from paused or standing; a disabled agent is enabled only on the mesh. Without a path the
    // kind chooses a destination.
    virtual void ResumeNavigation();
    // Sets the agent's destination: the kind's way point, OriginalDestination or ShuffledDestination.
    virtual void ChooseDestination() = 0;
    // One physics step of following the explorer (see the source for the smooth and the rigid-body rules).
    virtual void UpdateNavigation(bool forceUpdate, float deltaTime, bool useRigidbody);
    // Turns toward the player's ground point when more than 15 degrees off it.
    virtual void RotateTowardsPlayer(float deltaTime, bool useRigidbody);
    // Keeps the main collider over the feet of a zombie jumping in (the jumping appearances only).
    virtual void UpdateAppearCollider();
    // Stops at an obstacle that stands and strikes it (nothing once it is down).
    virtual void AttackObstacle(ObstacleBase* obs);

    // A fence stops the walker, a window or tube breaks.
    void OnTriggerEnter(dg::Collider* other) override;

    // ---- overrides of the zombie base ----
    void Despawn() override;
    void SetMoveSpeed(float newSpeed) override;
    void ObstacleDown() override;

    // ---- helpers for the kinds ----
    // The entrances that jump the body in (a jump, through a window, out of a tube, a container or a can).
    static bool IsJumpingAppearance(AppearanceType t);
    void SetWayPoint(dg::Transform* wayPoint) { curWayPoint = wayPoint; }
    dg::Transform* GetCurWayPoint() const { return curWayPoint.get(); }
    dg::Vector3 OriginalDestination();  // the player's ground point
    dg::Vector3 ShuffledDestination();  // a point on a circle round it, at a random yaw of the scene's range
    void StopNavigation();              // standing: agent off, obstacle on
    bool IsMovable() const;             // agent on and the explorer more than STOPPING_DISTANCE away
    bool IsOnNavMesh() const;           // a mesh point within 0.1 of the explorer
    // Turns toward the way point's forward while more than 30 degrees off it; true while it still turns.
    bool CheckAndRotateToWayPoint(dg::Transform* wayPoint, float deltaTime, bool useRigidbody);
    // The player's ground point (found once and kept), or null in a scene without one.
    TargetPositionZombie* Target();

    dg::Ref<dg::GameObject> explorer;
    dg::Ref<dg::NavMeshAgent> navAgent;
    dg::Ref<dg::NavMeshObstacle> navObstacle;
    bool isNavMoving = false;
    bool stopbyobstacle = false;

protected:
    // The stop rule's count: true once the zombie has stood within the stopping distance of its explorer for
    // `period` seconds. A delay below -100 has not started; it starts, at the zombie's position, on the first
    // step within reach, and leaving the reach starts it over.
    bool CountStop(float& delay, dg::Vector3& marker, const dg::GameObject& explorer, float period, float deltaTime);
    // A stop delay not counting (the explorer is away, or nothing started the count).
    static constexpr float kNotStarted = std::numeric_limits<float>::lowest();
    dg::BoxCollider* MainCollider() const;
    // The player's object, which an attack is aimed at (at an obstacle too), or null in a scene without one.
    static dg::GameObject* PlayerObject();
    // Turns the zombie (its rigid body or its object: the zombie has no rigid body of its own) to `to`.
    void SetRotation(dg::Quaternion to, bool useRigidbody);

private:
    void ReleaseExplorer();
    void LeaveObstacle();
    dg::Ref<TargetPositionZombie> target_;
    std::int64_t nextTargetSearch_ = 0;
};

} // namespace KelProject
