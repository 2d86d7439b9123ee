#pragma once
// A rigid body: the colliders on its object and below it (down to the next body) move as one. Dynamic bodies
// are moved by the physics step and write their pose to the transform; kinematic bodies follow their transform
// (a teleport that pushes nothing, but still reports contacts) or MovePosition/MoveRotation (a move with a
// velocity, which pushes dynamic bodies out of its way).
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

class Fields;

namespace phys {
struct BodyEntry;
class PhysicsWorld;
} // namespace phys

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezing flags (combine with |).
enum RigidbodyConstraints : int {
    kConstraintNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody final : public Component {
public:
    static void Describe(Fields& f);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float m); // kept above 1e-7
    // Linear damping per second (v *= 1 / (1 + dt * drag) each step) and its angular twin.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool on);
    // False: the body's colliders take part in no contact (queries still see them).
    bool detectCollisions() const { return detectCollisions_; }
    void set_detectCollisions(bool on);
    int constraints() const { return constraints_; }
    void set_constraints(int flags);
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void set_collisionDetectionMode(CollisionDetectionMode m);
    // Radians per second; the step clamps the angular speed to it.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void set_maxAngularVelocity(float w);

    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void set_angularVelocity(Vector3 w);

    // The centre of mass in the transform's local frame (unscaled); computed from the colliders (by volume)
    // until set. ResetCenterOfMass returns to the computed one.
    Vector3 centerOfMass() const;
    void set_centerOfMass(Vector3 c);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose (the transform's position and rotation). Setting moves the transform, which the next sync
    // turns into a teleport.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    // Kinematic: moves to the pose over the next step (with the velocity that takes). Dynamic: a teleport.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Forces gather until the next step. Kinematic bodies ignore them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from an explosion at the body's centre of mass, fading linearly to nothing at the radius
    // (a radius of 0 does not fade); the explosion centre is lowered by upwardsModifier to lift the body.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class phys::PhysicsWorld;
    void Changed(); // a setting changed: the world applies it at the next sync

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    int constraints_ = kConstraintNone;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7.f;
    Vector3 velocity_;        // authored start velocity (and the value while the body is outside the world)
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    bool centerOfMassSet_ = false;
    phys::BodyEntry* entry_ = nullptr;
};

} // namespace dg
