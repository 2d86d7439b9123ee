/*
 * Answers ray, sphere-sweep and overlap queries against the shared physics world, and forwards the
 * global physics settings. A cast passes through Prepare, which checks the input and syncs the
 * world, then through Nearest or All, which both feed on Cast. Cast visits candidate colliders,
 * filters them with Accepts and runs the exact shape test. OverlapSphere does its own checks and
 * sync, then visits a box instead of a ray.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace dg {

// An empty collider reference gives null here and in the two accessors below, so a
// default-constructed hit can be asked without a check.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {

using phys::ColliderEntry;
using phys::PhysicsWorld;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The checked form of a cast's arguments. ok starts false, so each early return in Prepare yields
// a query that its callers turn into "no hit".
struct Query {
    Vector3 origin;
    Vector3 dir;
    float distance = 0.f;
    std::uint32_t mask = 0;
    bool triggers = true;
    bool ok = false;
};

bool HitTriggers(QueryTriggerInteraction q) {
    // The global setting is read on each query, so a change takes effect from the next one.
    if (q == QueryTriggerInteraction::UseGlobal) return phys::PhysicsSettings::Get().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

// Checks the inputs and syncs the world; ok is false when the query can find nothing.
Query Prepare(Vector3 origin, Vector3 direction, float maxDistance, float radius, int mask, QueryTriggerInteraction q) {
    Query out;
    out.dir = Vector3::Normalize(direction);
    // The direction is tested after normalising, so a vector that comes out as zero or non-finite
    // is refused. From here on dir can be used with distances in world units.
    if (!Finite(origin) || !Finite(out.dir) || out.dir.sqrMagnitude() == 0.f) return out;
    // Written as !(x >= 0) so that NaN is refused along with negative values. An infinite radius
    // is refused too, but an infinite maxDistance is allowed and clamped below.
    if (!(maxDistance >= 0.f) || !(radius >= 0.f) || !std::isfinite(radius)) return out;
    out.origin = origin;
    out.distance = std::min(maxDistance, phys::kMaxQueryDistance);
    out.mask = static_cast<std::uint32_t>(mask);
    out.triggers = HitTriggers(q);
    out.ok = true;
    // The sync has to precede the visit in Cast, or moved colliders would be tested at their old
    // place. Refused queries return earlier and skip its cost.
    PhysicsWorld::Get().SyncQueries();
    return out;
}

bool Accepts(const ColliderEntry& e, std::uint32_t mask, bool triggers) {
    if (!e.hasShape) return false;
    if (!triggers && e.collider->isTrigger()) return false;
    // Bit n of the mask admits layer n: with mask ~(1 << 2), a collider on layer 2 is turned away
    // and one on layer 3 passes. The shift needs a layer within 0..31.
    return (mask >> e.collider->gameObject()->layer()) & 1u;
}

RaycastHit MakeHit(const ColliderEntry& e, const phys::SurfaceHit& h) {
    RaycastHit hit;
    hit.collider = Ref<Collider>(e.collider);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
}

// Sweeps (a radius of 0 is a ray). all: every collider; else the nearest only.
template <class Sink>
void Cast(const Query& q, float radius, bool sphere, Sink&& sink) {
    // The visit proposes candidates; the shape tests inside decide. sink is called at most once
    // per visited entry, with that shape's hit.
    PhysicsWorld::Get().VisitRay(q.origin, q.dir, q.distance, radius, [&](ColliderEntry& e) {
        if (!Accepts(e, q.mask, q.triggers)) return;
        phys::SurfaceHit h;
        // The sphere flag picks the test, not the radius. A SphereCast of radius 0 therefore still
        // takes the sweep branch and keeps its rule for starting overlaps.
        if (!sphere) {
            if (phys::RayShape(e.shape, q.origin, q.dir, q.distance, h)) sink(e, h);
            return;
        }
        switch (phys::SphereSweepShape(e.shape, q.origin, radius, q.dir, q.distance, h)) {
        case phys::Sweep::Overlap:
            // An initial overlap has no first contact point, so the hit is filled with fixed
            // values. Distance 0 also means that no later hit can replace it in Nearest.
            h.distance = 0.f;
            h.point = Vector3();
            h.normal = q.dir * -1.f;
            sink(e, h);
            break;
        case phys::Sweep::Hit: sink(e, h); break;
        case phys::Sweep::Miss: break;
        }
    });
}

bool Nearest(const Query& q, float radius, bool sphere, RaycastHit* out) {
    const ColliderEntry* best = nullptr;
    phys::SurfaceHit bestHit;
    Cast(q, radius, sphere, [&](const ColliderEntry& e, const phys::SurfaceHit& h) {
        // The strict comparison keeps the first visited collider on a tie, so the winner between
        // equal distances depends on the visiting order.
        if (!best || h.distance < bestHit.distance) {
            best = &e;
            bestHit = h;
        }
    });
    // The hit is built once, for the winner only. On a miss out is left untouched, so callers must
    // look at the returned bool before reading it.
    if (best && out) *out = MakeHit(*best, bestHit);
    return best != nullptr;
}

std::vector<RaycastHit> All(const Query& q, float radius, bool sphere) {
    std::vector<RaycastHit> hits;
    // Hits stay in visiting order; a caller that needs them by distance must sort them.
    Cast(q, radius, sphere, [&](const ColliderEntry& e, const phys::SurfaceHit& h) { hits.push_back(MakeHit(e, h)); });
    return hits;
}

} // namespace

Vector3 Physics::gravity() { return phys::PhysicsSettings::Get().gravity; }
void Physics::set_gravity(Vector3 g) {
    // A vector with a NaN or infinite component is ignored and the current gravity stays.
    if (Finite(g)) PhysicsWorld::Get().SetGravity(g);
}
bool Physics::queriesHitTriggers() { return phys::PhysicsSettings::Get().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { phys::PhysicsSettings::Get().queriesHitTriggers = on; }
// The matrix stores which layers do collide, hence the negation here and in the getter below.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { phys::PhysicsSettings::Get().SetCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !phys::PhysicsSettings::Get().LayersCollide(a, b); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncQueries(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    Query query = Prepare(origin, direction, maxDistance, 0.f, layerMask, q);
    // Nearest runs only when ok is set, since a refused query has no usable origin, distance or
    // mask.
    return query.ok && Nearest(query, 0.f, false, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    Query query = Prepare(origin, direction, maxDistance, 0.f, layerMask, q);
    return query.ok && Nearest(query, 0.f, false, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
    // The direction is normalised in Prepare, so the length travels separately as maxDistance.
    // From (0,0,0) to (0,0,5) this is a ray along z of length 5; equal end points give a zero
    // direction and find nothing.
    return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    Query query = Prepare(origin, direction, maxDistance, 0.f, layerMask, q);
    return query.ok ? All(query, 0.f, false) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    Query query = Prepare(origin, direction, maxDistance, radius, layerMask, q);
    return query.ok && Nearest(query, radius, true, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
    Query query = Prepare(origin, direction, maxDistance, radius, layerMask, q);
    return query.ok ? All(query, radius, true) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, q);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    if (!Finite(position) || !(radius >= 0.f) || !std::isfinite(radius)) return out;
    PhysicsWorld::Get().SyncQueries();
    bool triggers = HitTriggers(q);
    auto mask = static_cast<std::uint32_t>(layerMask);
    // The box is centred on the sphere and as wide as its diameter: radius 3 gives sides of 6. Its
    // corners reach beyond the sphere, so SphereOverlapsShape makes the final decision.
    PhysicsWorld::Get().VisitBox(Bounds(position, Vector3(2 * radius, 2 * radius, 2 * radius)), [&](ColliderEntry& e) {
        if (Accepts(e, mask, triggers) && phys::SphereOverlapsShape(e.shape, position, radius)) {
            out.emplace_back(e.collider);
        }
    });
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    // Costs as much as OverlapSphere, since the whole list is collected before it is tested for
    // being empty.
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

} // namespace dg
