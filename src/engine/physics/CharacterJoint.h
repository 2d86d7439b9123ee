#pragma once
// A ball joint with twist and swing limits, for ragdolls: it holds this object's Rigidbody to the connected
// body (or to its place in the world when there is none). The twist turns about `axis` between the low and
// high limits; the swing about `swingAxis` stays within swing1Limit and the swing about the third axis
// (axis x swingAxis) within swing2Limit (a limit of 0 locks that turn). Angles are in degrees. The joint is
// made at the next physics sync once both bodies are in the world, with the bodies' poses at that moment as
// its rest pose; the two bodies no longer collide with each other.
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class btTypedConstraint;

namespace dg {

class Fields;

class Rigidbody;
namespace phys {
class PhysicsWorld;
}

struct SoftJointLimit {
    float limit = 0.f;           // degrees
    float bounciness = 0.f;      // 0..1
    float contactDistance = 0.f; // accepted for authored data; the solver does not use it
    static void Describe(Fields& f);
};

class CharacterJoint final : public Component {
public:
    static void Describe(Fields& f);
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                            // in this object's local space
    Vector3 axis = Vector3::right();           // twist axis, local
    Vector3 swingAxis = Vector3::up();         // local
    SoftJointLimit lowTwistLimit{-20.f};
    SoftJointLimit highTwistLimit{70.f};
    SoftJointLimit swing1Limit{40.f};
    SoftJointLimit swing2Limit{40.f};
    bool enableProjection = false;             // accepted; Bullet's solver keeps the chain together without it
    bool enableCollision = false;              // true: the two bodies still collide
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();

    // Call after changing fields of a live joint: the joint is made again at the next sync.
    void Rebuild();
    // True once the joint holds (both bodies in the world and the constraint made) and has not broken.
    bool isConnected() const { return constraint_ != nullptr; }
    bool isBroken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class phys::PhysicsWorld;
    btTypedConstraint* constraint_ = nullptr;
    bool registered_ = false;
    bool broken_ = false;
};

} // namespace dg
