#include "battle/ShotCandidates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/time/Time.h"
#include "foundation/KelDefine.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

namespace {

// One coarse collider of a zombie with its world shape, worked out once a frame (again when its transform moved
// since), as the engine brings its own copy up to date before each query.
struct CoarseShape {
    dg::Ref<dg::Collider> collider;
    const dg::Transform* transform = nullptr; // the collider's, read only while the collider lives
    std::int64_t frame = -1;
    std::uint32_t version = 0;
    bool ok = false;
    dg::phys::WorldShape world;
    Vector3 center, extents; // the world box around the shape
    float bound = 0.f;       // half its diagonal
};

struct ZombieEntry {
    std::int64_t id = 0; // the root's instance id
    dg::Ref<ZombieBase> zombie;
    // The zombie's object, read only while the zombie lives (a component stays on the object it was made on):
    // the walk over the crowd reads the root without a stop at the zombie itself.
    const dg::GameObject* root = nullptr;
    std::size_t components = std::numeric_limits<std::size_t>::max(); // the root's count when colliders were taken
    std::vector<CoarseShape> shapes;
    const dg::Transform* rootTransform = nullptr; // the root's (its colliders' own), read only while the zombie lives
    // The whole zombie's sphere around its shapes' spheres, standing while every shape was worked out this frame
    // at the root's present change count (the colliders all sit on the root and share its transform).
    std::int64_t frame = -1;
    std::uint32_t version = 0;
    bool any = false; // whether some shape could be worked out at all
};

// Main thread only, like the queries that use it.
std::vector<ZombieEntry> entries;
std::uint64_t entriesVersion = std::numeric_limits<std::uint64_t>::max();
// The zombies' spheres, entry by entry in flat arrays (read for a standing entry only): the centre and the reach
// of the sphere with the share of the slack that hangs on the zombie alone; and whether the shot comes near.
std::vector<float> sphereX, sphereY, sphereZ, sphereReach;
std::vector<unsigned char> near;

// The engine's cap on a query's length.
constexpr float kMaxQueryDistance = 1.0e6f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void TakeEntries() {
    if (entriesVersion == ZombieBase::registryVersion()) return;
    entriesVersion = ZombieBase::registryVersion();
    entries.clear();
    for (const auto& [id, zombie] : ZombieBase::registered()) {
        if (!zombie) continue;
        ZombieEntry& e = entries.emplace_back();
        e.id = id;
        e.zombie = zombie;
        e.root = zombie->gameObject();
    }
    // In the order the zombies were made, so that equally near candidates come in an order that does not hang on
    // the registry's hashing.
    std::sort(entries.begin(), entries.end(), [](const ZombieEntry& a, const ZombieEntry& b) { return a.id < b.id; });
    // Grown to whole groups of 16, the screen's vector loop's step, so that no zombie falls to its one-by-one tail;
    // the places past the entries are screened and never read.
    const std::size_t lanes = (entries.size() + 15) / 16 * 16;
    for (auto* v : {&sphereX, &sphereY, &sphereZ, &sphereReach}) v->assign(lanes, 0.f);
    near.assign(lanes, 0);
}

// The root's colliders, taken again whenever a component came or went.
void TakeColliders(ZombieEntry& e, const dg::GameObject& root) {
    if (e.components == root.components().size()) return;
    e.components = root.components().size();
    e.rootTransform = root.transform();
    e.frame = -1;
    e.shapes.clear();
    for (dg::Collider* c : root.GetComponents<dg::Collider>()) {
        CoarseShape& s = e.shapes.emplace_back();
        s.collider = dg::Ref<dg::Collider>(c);
        s.transform = c->transform();
    }
}

bool Refresh(CoarseShape& s, const dg::Collider& c, std::int64_t frame) {
    const std::uint32_t version = s.transform->changeVersion();
    if (s.frame == frame && s.version == version) return s.ok;
    s.frame = frame;
    s.version = version;
    s.ok = c.ComputeWorldShape(s.world) && s.world.kind != dg::phys::WorldShape::Kind::Mesh;
    if (s.ok) {
        const dg::Bounds b = s.world.ComputeBounds();
        s.center = b.center;
        s.extents = b.extents;
        s.bound = b.extents.magnitude();
        s.ok = Finite(s.center) && Finite(s.extents) && std::isfinite(s.bound);
    }
    return s.ok;
}

// Whether the swept sphere can reach the shape's world box at all (the box grown by the radius, crossed by the
// segment): the cheap screen ahead of the exact test. Generous by a share of the lengths involved, so rounding
// never turns away what the exact test would meet.
bool MayMeet(const CoarseShape& s, Vector3 origin, Vector3 dir, float length, float radius) {
    const float slack = 1e-3f + 1e-5f * (std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) + length +
                                         s.bound);
    float enter = 0.f, leave = length;
    for (int i = 0; i < 3; ++i) {
        const float reach = s.extents[i] + radius + slack;
        const float o = origin[i] - s.center[i];
        if (std::fabs(dir[i]) < 1e-12f) {
            if (std::fabs(o) > reach) return false;
            continue;
        }
        const float inv = 1.f / dir[i];
        float t0 = (-reach - o) * inv, t1 = (reach - o) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // std::fmax and std::fmin without their calls: a NaN bound leaves the interval as it is, as they do.
        if (const float e = t0 - slack; e > enter) enter = e;
        if (const float l = t1 + slack; l < leave) leave = l;
        if (enter > leave) return false;
    }
    return true;
}

// Whether the segment comes within the shape's bounding sphere grown by the radius: a screen cheaper than the box
// and ahead of it, for the many zombies a shot passes far away. The sphere holds the box, and the slack covers
// the rounding of the distance, so nothing the box screen lets through is turned away here.
bool NearSphere(const CoarseShape& s, Vector3 origin, Vector3 dir, float length, float radius) {
    const Vector3 o = s.center - origin;
    const float slack = 1e-3f + 1e-5f * (std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z) + std::fabs(origin.x) +
                                         std::fabs(origin.y) + std::fabs(origin.z) + length + s.bound);
    float t = o.x * dir.x + o.y * dir.y + o.z * dir.z;
    t = t < 0.f ? 0.f : (t > length ? length : t);
    const float dx = o.x - dir.x * t, dy = o.y - dir.y * t, dz = o.z - dir.z * t;
    const float reach = s.bound + radius + 2.f * slack;
    return !(dx * dx + dy * dy + dz * dz > reach * reach);
}

// A shot's own filters: the zombie's root on the "Zombie" layer and active, the collider enabled (and a trigger
// only while queries hit triggers).
bool RootTakes(const dg::GameObject& root) { return root.layer() == KelLayer::Zombie && root.activeInHierarchy(); }
bool Takes(const dg::Collider& c, bool triggers) { return c.enabled() && (triggers || !c.isTrigger()); }

// The zombie's sphere around the spheres of the shapes that could be worked out, once every live one stands at
// the root's change count `version`; a zombie with a shape still to be worked out gets none and is walked shape
// by shape. Rounded up, so that each shape's sphere lies inside it.
void Enclose(ZombieEntry& e, std::size_t index, std::int64_t frame, std::uint32_t version) {
    Vector3 sum;
    int n = 0;
    for (const CoarseShape& s : e.shapes) {
        if (!s.collider.get()) continue;
        if (s.frame != frame || s.version != version) return;
        if (!s.ok) continue;
        sum = sum + s.center;
        ++n;
    }
    const Vector3 center = n <= 1 ? sum : sum / static_cast<float>(n);
    float bound = 0.f;
    for (const CoarseShape& s : e.shapes) {
        if (s.collider.get() && s.ok) bound = std::max(bound, (s.center - center).magnitude() + s.bound);
    }
    bound = bound * (1.f + 1e-5f) + 1e-5f;
    // The sphere's reach with its own share of the slack (NearZombies).
    const float reach =
        bound + 4e-5f * (std::fabs(center.x) + std::fabs(center.y) + std::fabs(center.z) + 3.f * bound);
    if (n > 0 && (!Finite(center) || !std::isfinite(reach))) return;
    e.frame = frame;
    e.version = version;
    e.any = n > 0;
    sphereX[index] = center.x;
    sphereY[index] = center.y;
    sphereZ[index] = center.z;
    sphereReach[index] = reach;
}

// Whether the segment comes within each zombie's sphere grown by the radius and a slack: the screen that turns a
// zombie away before any of its shapes is read, for all the zombies at once (the loop runs in vector lanes). The
// slack is 2e-3 + 2e-5 * (|c|1 + 3 R + 2 |origin|1 + length), above a shape's own (NearSphere) by more than
// both distances' rounding since |c - origin|1 <= |c|1 + |origin|1, and the sphere holds every shape's, so
// what a shape's screen lets through is never turned away here.
void NearZombies(Vector3 origin, Vector3 dir, float length, float radius) {
    const float shotReach = radius + 2.f * (2e-3f + 2e-5f * (2.f * (std::fabs(origin.x) + std::fabs(origin.y) +
                                                                      std::fabs(origin.z)) +
                                                              length));
    const std::size_t n = sphereX.size();
    const float* x = sphereX.data();
    const float* y = sphereY.data();
    const float* z = sphereZ.data();
    const float* r = sphereReach.data();
    unsigned char* out = near.data();
    for (std::size_t i = 0; i < n; ++i) {
        const float ox = x[i] - origin.x, oy = y[i] - origin.y, oz = z[i] - origin.z;
        const float t = std::min(std::max(ox * dir.x + oy * dir.y + oz * dir.z, 0.f), length);
        const float dx = ox - dir.x * t, dy = oy - dir.y * t, dz = oz - dir.z * t;
        const float reach = r[i] + shotReach;
        out[i] = !(dx * dx + dy * dy + dz * dz > reach * reach);
    }
}

} // namespace

void ShotCandidates::Zombies(const dg::Ray& ray, float radius, float length, std::vector<dg::RaycastHit>& out) {
    // The engine's own checks of a query, so that what it would refuse finds nothing here either.
    const Vector3 origin = ray.origin;
    const Vector3 dir = Vector3::Normalize(ray.direction);
    if (!Finite(origin) || !Finite(dir) || dir.sqrMagnitude() == 0.f) return;
    if (!(length >= 0.f) || !(radius >= 0.f) || !std::isfinite(radius)) return;
    length = std::fmin(length, kMaxQueryDistance);
    const bool triggers = dg::Physics::queriesHitTriggers();
    const std::int64_t frame = dg::Time::frameCount();
    TakeEntries();
    NearZombies(origin, dir, length, radius);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        ZombieEntry& e = entries[index];
        if (!e.zombie.get()) continue;
        const dg::GameObject& root = *e.root;
        // The root's filters hold for all its shapes: a zombie switched off or on another layer has none to meet.
        if (!RootTakes(root)) continue;
        TakeColliders(e, root);
        // While every shape stands from an earlier shot of this frame, the zombie's sphere turns it away whole:
        // most of a crowd is far from any one shot. The root's change count is its colliders' own.
        const std::uint32_t version = e.rootTransform->changeVersion();
        const bool standing = e.frame == frame && e.version == version;
        if (standing && (!e.any || !near[index])) continue;
        for (CoarseShape& s : e.shapes) {
            const dg::Collider* c = s.collider.get();
            if (!c) continue;
            // Every live shape is worked out (the collider's own filters only filter), so that the zombie's
            // sphere can stand for the rest of the frame.
            if (!Refresh(s, *c, frame) || !NearSphere(s, origin, dir, length, radius)) continue;
            if (!Takes(*c, triggers)) continue;
            if (!MayMeet(s, origin, dir, length, radius)) continue;
            dg::phys::SurfaceHit h;
            if (radius > 0.f) {
                switch (dg::phys::SphereSweepShape(s.world, origin, radius, dir, length, h)) {
                case dg::phys::Sweep::Overlap:
                    h.distance = 0.f;
                    h.point = Vector3();
                    h.normal = dir * -1.f;
                    break;
                case dg::phys::Sweep::Hit: break;
                case dg::phys::Sweep::Miss: continue;
                }
            } else if (!dg::phys::RayShape(s.world, origin, dir, length, h)) {
                continue;
            }
            // Straight into the caller's list: the cast's caller keeps its list's room from shot to shot, so a
            // hit appended here no longer grows a list made for the world's hits alone.
            dg::RaycastHit& hit = out.emplace_back();
            hit.collider = s.collider;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.distance = h.distance;
        }
        if (!standing) Enclose(e, index, frame, version);
    }
}

} // namespace KelProject
