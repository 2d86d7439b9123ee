/*
 * Connects a rigid body's settings, motion and forces to its entry in the physics world. Settings
 * live in the fields, and a change marks the entry or notifies the world, so Bullet catches up
 * later. Velocities go straight to the Bullet body, while forces and moves gather in the entry for
 * the next step. Poses pass through the transform. Without an entry, setters just store their
 * value, moves act on the transform at once and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"

DG_ENUM_NAMES(dg::CollisionDetectionMode, {"Discrete", dg::CollisionDetectionMode::Discrete},
              {"Continuous", dg::CollisionDetectionMode::Continuous});

namespace dg {

void Rigidbody::Describe(Fields& f) {
    f.Field("mass",                   &Rigidbody::mass_);
    f.Field("drag",                   &Rigidbody::drag_);
    f.Field("angularDrag",            &Rigidbody::angularDrag_);
    f.Field("useGravity",             &Rigidbody::useGravity_);
    f.Field("isKinematic",            &Rigidbody::isKinematic_);
    f.Field("detectCollisions",       &Rigidbody::detectCollisions_);
    f.Field("constraints",            &Rigidbody::constraints_);
    f.Field("collisionDetectionMode", &Rigidbody::ccd_);
    f.Field("maxAngularVelocity",     &Rigidbody::maxAngularVelocity_);
    f.Field("velocity",               &Rigidbody::velocity_);
    f.Field("angularVelocity",        &Rigidbody::angularVelocity_);
}

DG_REGISTER_COMPONENT(Rigidbody);

namespace {
btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

Rigidbody::~Rigidbody() {
    if (entry_) phys::PhysicsWorld::Get().Unregister(this);
}

void Rigidbody::OnEnable() { phys::PhysicsWorld::Get().Register(this); }
void Rigidbody::OnDisable() { phys::PhysicsWorld::Get().Unregister(this); }

void Rigidbody::Changed() {
    if (entry_) entry_->settingsDirty = true;
}

// The finite test comes first because std::max does not reliably filter NaN. A mass of 0 becomes
// 1e-7, which keeps the inverse mass finite; NaN or infinity becomes 1.
void Rigidbody::set_mass(float m) {
    mass_ = std::isfinite(m) ? std::max(m, 1e-7f) : 1.f;
    if (entry_) phys::PhysicsWorld::Get().BodyChanged(this);
}
// Clamped at 0 because a negative drag would make the damping factor exceed 1 and add speed.
void Rigidbody::set_drag(float d) { drag_ = std::isfinite(d) ? std::max(d, 0.f) : 0.f; }
void Rigidbody::set_angularDrag(float d) { angularDrag_ = std::isfinite(d) ? std::max(d, 0.f) : 0.f; }
void Rigidbody::set_useGravity(bool on) { useGravity_ = on; Changed(); }
void Rigidbody::set_isKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    Changed();
}
void Rigidbody::set_detectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (entry_) phys::PhysicsWorld::Get().BodyChanged(this);
}
void Rigidbody::set_constraints(int flags) { constraints_ = flags; Changed(); }
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode m) { ccd_ = m; Changed(); }
void Rigidbody::set_maxAngularVelocity(float w) { maxAngularVelocity_ = std::isfinite(w) ? std::max(w, 0.f) : 7.f; }

Vector3 Rigidbody::velocity() const { return entry_ ? V3(entry_->body->getLinearVelocity()) : velocity_; }
// The value is stored even for a kinematic body, but only a dynamic one passes it to Bullet. The
// product with the linear factor is per axis: with a factor of (1, 0, 1), (3, 4, 5) becomes (3, 0,
// 5). Activation is needed because Bullet does not move a sleeping body.
void Rigidbody::set_velocity(Vector3 v) {
    if (!Finite(v)) return;
    velocity_ = v;
    if (entry_ && !isKinematic_) {
        entry_->body->setLinearVelocity(Bt(v) * entry_->body->getLinearFactor());
        entry_->body->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const { return entry_ ? V3(entry_->body->getAngularVelocity()) : angularVelocity_; }
void Rigidbody::set_angularVelocity(Vector3 w) {
    if (!Finite(w)) return;
    angularVelocity_ = w;
    if (entry_ && !isKinematic_) {
        entry_->body->setAngularVelocity(Bt(w) * entry_->body->getAngularFactor());
        entry_->body->activate(true);
    }
}

// A centre set by hand wins. Otherwise it is the origin of the entry's frame, which is out of date
// while the compound is dirty, so this getter may run a full sync first. The entry is tested again
// after that sync.
Vector3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_ || !entry_) return centerOfMass_;
    if (entry_->compoundDirty) phys::PhysicsWorld::Get().SyncAll();
    return entry_ ? V3(entry_->frame.getOrigin()) : centerOfMass_;
}
void Rigidbody::set_centerOfMass(Vector3 c) {
    if (!Finite(c)) return;
    centerOfMass_ = c;
    centerOfMassSet_ = true;
    if (entry_) entry_->compoundDirty = true;
}
void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3();
    if (entry_) entry_->compoundDirty = true;
}
// Scale is left out because the local centre is unscaled. At position (1, 0, 0), turned 90 degrees
// about z, a local centre of (1, 0, 0) lands at (1, 1, 0).
Vector3 Rigidbody::worldCenterOfMass() const {
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::set_position(Vector3 p) { transform()->set_position(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::set_rotation(Quaternion q) { transform()->set_rotation(q); }

// One flag covers both halves of the target, so the first call fills the rotation with the current
// one. A later MoveRotation sees the flag and keeps this position; a repeated MovePosition
// replaces it.
void Rigidbody::MovePosition(Vector3 p) {
    if (!Finite(p)) return;
    if (!entry_) { transform()->set_position(p); return; }
    if (!entry_->hasMove) entry_->moveRotation = transform()->rotation();
    entry_->hasMove = true;
    entry_->movePosition = p;
}
void Rigidbody::MoveRotation(Quaternion q) {
    if (!entry_) { transform()->set_rotation(q); return; }
    if (!entry_->hasMove) entry_->movePosition = transform()->position();
    entry_->hasMove = true;
    entry_->moveRotation = Quaternion::Normalize(q);
}

// Each mode has its own sum, since mass and step length enter each differently. Non-finite input
// is refused because a single NaN would spoil the whole sum.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!entry_ || isKinematic_ || !Finite(f)) return;
    btVector3 v = Bt(f);
    switch (mode) {
    case ForceMode::Force: entry_->force += v; break;
    case ForceMode::Acceleration: entry_->accel += v; break;
    case ForceMode::Impulse: entry_->impulse += v; break;
    case ForceMode::VelocityChange: entry_->deltaV += v; break;
    }
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform()->rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (!entry_ || isKinematic_ || !Finite(t)) return;
    btVector3 v = Bt(t);
    switch (mode) {
    case ForceMode::Force: entry_->torque += v; break;
    case ForceMode::Acceleration: entry_->angularAccel += v; break;
    case ForceMode::Impulse: entry_->angularImpulse += v; break;
    case ForceMode::VelocityChange: entry_->deltaW += v; break;
    }
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(transform()->rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    if (!entry_ || isKinematic_ || !Finite(f) || !Finite(p)) return;
    // Mass-independent modes act at a point as the matching mass-scaled force would.
    if (mode == ForceMode::Acceleration) { f = f * mass_; mode = ForceMode::Force; }
    if (mode == ForceMode::VelocityChange) { f = f * mass_; mode = ForceMode::Impulse; }
    // The lever arm runs from the world centre of mass. With mass 2, an acceleration of (0, 3, 0)
    // has become a force of (0, 6, 0); at arm (1, 0, 0) it adds a torque of (0, 0, 6).
    Vector3 arm = p - worldCenterOfMass();
    AddForce(f, mode);
    AddTorque(Vector3::Cross(arm, f), mode);
}

// Distance is measured from the lowered centre, so upwardsModifier also changes range and fade.
// Force 100, radius 10 and modifier 3 at the origin, with the body at (4, 0, 0): the offset is (4,
// 3, 0), the distance 5, the fade 0.5 and the push (40, 30, 0). A negative radius acts like 0.
void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (!entry_ || isKinematic_ || !std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
    Vector3 center = position - Vector3(0.f, upwardsModifier, 0.f);
    Vector3 d = worldCenterOfMass() - center;
    float dist = d.magnitude();
    if (radius > 0.f && dist > radius) return;
    float fade = radius > 0.f ? 1.f - dist / radius : 1.f;
    // Too close to the centre there is no usable direction, and dividing by the distance could
    // fail, so the push goes straight up.
    Vector3 dir = dist > 1e-5f ? d / dist : Vector3::up();
    AddForce(dir * (force * fade), mode);
}

// Adds the spin's share, angular velocity cross arm: (0, 0, 2) at arm (1, 0, 0) gives (0, 2, 0).
// Without an entry, only the stored linear velocity is returned.
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    if (!entry_) return velocity_;
    Vector3 arm = p - worldCenterOfMass();
    return velocity() + Vector3::Cross(angularVelocity(), arm);
}

bool Rigidbody::IsSleeping() const {
    return entry_ && !isKinematic_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}
// Velocities are cleared so that the body does not resume its old motion when it wakes.
void Rigidbody::Sleep() {
    if (!entry_ || isKinematic_) return;
    entry_->body->setLinearVelocity(btVector3(0, 0, 0));
    entry_->body->setAngularVelocity(btVector3(0, 0, 0));
    entry_->body->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (entry_) entry_->body->activate(true);
}

} // namespace dg
