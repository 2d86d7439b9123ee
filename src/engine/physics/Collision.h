#pragma once
// What a collision hook receives: the other collider, its body, the contact points and how fast the two met.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;           // world point between the two surfaces
    Vector3 normal;          // points away from the other collider, toward the receiver
    float separation = 0.f;  // negative while the two interpenetrate
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;   // the other collider
    Ref<Rigidbody> rigidbody; // the other collider's body, null for a static collider
    std::vector<ContactPoint> contacts; // empty in OnCollisionExit
    // The other body's velocity minus the receiver's, taken before the step resolved the contact.
    Vector3 relativeVelocity;

    GameObject* gameObject() const; // the other collider's object
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace dg
