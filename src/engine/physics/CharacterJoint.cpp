/*
 * Ties a joint component to the physics world: it lists the fields for authored data and registers
 * or withdraws the joint as the component goes on, off or away. No constraint is built here;
 * edited limits reach a live joint only when Rebuild takes it out and registers it again.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace dg {

void SoftJointLimit::Describe(Fields& f) {
    f.Field("limit",           &SoftJointLimit::limit);
    f.Field("bounciness",      &SoftJointLimit::bounciness);
    f.Field("contactDistance", &SoftJointLimit::contactDistance);
}

void CharacterJoint::Describe(Fields& f) {
    f.Field("connectedBody",    &CharacterJoint::connectedBody);
    f.Field("anchor",           &CharacterJoint::anchor);
    f.Field("axis",             &CharacterJoint::axis);
    f.Field("swingAxis",        &CharacterJoint::swingAxis);
    f.Field("lowTwistLimit",    &CharacterJoint::lowTwistLimit);
    f.Field("highTwistLimit",   &CharacterJoint::highTwistLimit);
    f.Field("swing1Limit",      &CharacterJoint::swing1Limit);
    f.Field("swing2Limit",      &CharacterJoint::swing2Limit);
    f.Field("enableProjection", &CharacterJoint::enableProjection);
    f.Field("enableCollision",  &CharacterJoint::enableCollision);
    f.Field("breakForce",       &CharacterJoint::breakForce);
    f.Field("breakTorque",      &CharacterJoint::breakTorque);
}

DG_REGISTER_COMPONENT(CharacterJoint);

// The check covers a joint destroyed while still registered, so the world keeps no pointer to it.
CharacterJoint::~CharacterJoint() {
    if (registered_) phys::PhysicsWorld::Get().Unregister(this);
}

void CharacterJoint::OnEnable() { phys::PhysicsWorld::Get().Register(this); }
void CharacterJoint::OnDisable() { phys::PhysicsWorld::Get().Unregister(this); }

// A joint that is not registered needs nothing, since OnEnable will register it with its fields as
// they then stand.
void CharacterJoint::Rebuild() {
    if (!registered_) return;
    phys::PhysicsWorld::Get().Unregister(this);
    phys::PhysicsWorld::Get().Register(this);
}

} // namespace dg
