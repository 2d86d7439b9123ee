#pragma once
// What the physics queries take and give: a ray, the trigger policy and one hit.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers (true by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length (zero for a zero direction)

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(Vector3::Normalize(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// One collider met by a query. The collider is a weak handle: a hit kept after its collider is destroyed reads
// a null collider (callers skip such hits).
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;   // on the collider's surface (zero for a sphere cast that starts inside it)
    Vector3 normal;  // the surface normal there (minus the sweep direction for a cast that starts inside)
    float distance = 0.f; // along the query from its origin

    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const; // the collider's attached body, if any
};

} // namespace dg
