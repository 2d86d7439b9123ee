// The hit queries of KelUtil: candidates from the zombies' coarse colliders and the physics engine, then exact
// capsule tests per body part.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "battle/BulletHit.h"
#include "battle/FastCollider.h"
#include "battle/ShotCandidates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/util/SystemRandom.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Candidates of a shot: breakable objects, zombies, ground, equipment and roofs.
constexpr std::int32_t kShotMask = GlobalLayersMask::DynamicObjectMask | GlobalLayersMask::ZombieMask |
                                   GlobalLayersMask::GroundMask | GlobalLayersMask::EquipmentMask |
                                   GlobalLayersMask::RoofMask;
// Breakable objects, ground and roofs are left out, so with this mask they neither show up as
// candidates nor use up any of a shot's penetration.
constexpr std::int32_t kZombieOnlyMask = GlobalLayersMask::ZombieMask | GlobalLayersMask::EquipmentMask;
// Pins the layer numbering: 36864 is 32768 + 4096, one bit for each of the two layers, so moving a
// layer stops the build here instead of quietly changing what shots meet.
static_assert(kShotMask == 33608704 && kZombieOnlyMask == 36864);

// Shared scratch state of the queries (main thread only): the last cast ray, and the lists of the
// zombie-shape test and of the cone pick, cleared on every call.
dg::Ray lastRay;
std::vector<dg::Ref<FastCollider>> scratchColliders;
// Runs parallel to behitFastColliderTemp: entry i of both describes one shape, so the two must be
// filled and erased together.
std::vector<Vector3> intersectPtTemp;
std::vector<dg::Ref<FastCollider>> behitFastColliderTemp;
// An entry names its shape by index into the list that was tested, so it means something only
// beside that same list.
std::vector<FastCollider::ThinHit> thinHits;

// The unit direction from a to b; zero when they are closer than 0.00001.
Vector3 UnitFromTo(Vector3 a, Vector3 b) { return Vector3::Normalize(b - a); }

// The start moved back along the shot, so a shape or collider touching the start is still met.
Vector3 StartBehind(Vector3 start, Vector3 end) { return start - UnitFromTo(start, end) * KelUtil::CollideMissingFixed; }

// The thick test for radius > 0, else the thin one; point is on the shot, onShape on the capsule axis.
bool TestShape(FastCollider& shape, const ShotSegment& shot, float radius, Vector3& point, Vector3& onShape) {
    if (radius > 0.f) return shape.IsCylindricalIntersect(shot, radius, point, onShape);
    // The thin test yields no point on the axis, so onShape is zeroed and carries no position when
    // the radius is 0.
    onShape = Vector3();
    return shape.IsLineSegmentIntersect(shot, point);
}

// Compares object identity by a linear scan, which suits the short lists of a single shot.
bool Contains(const std::vector<dg::Ref<FastCollider>>& list, const FastCollider* shape) {
    return std::any_of(list.begin(), list.end(), [shape](const dg::Ref<FastCollider>& r) { return r.get() == shape; });
}

// Nearest first: for each place from the front, the nearest hit at or after it (the earliest of equally near
// ones) is swapped into it.
void SortByDistance(std::vector<dg::RaycastHit>& hits) {
    for (std::size_t i = 0; i < hits.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < hits.size(); ++j) {
            if (hits[j].distance < hits[best].distance) best = j;
        }
        // Equally near hits may change places, because the swap moves the front one back:
        // distances 5a, 5b, 2 come out as 2, 5b, 5a. Nothing may rely on their original order.
        if (best != i) std::swap(hits[i], hits[best]);
    }
}

// Gathers candidates from two sources into one list. Both get the same ray, radius and length, so
// their distances can be compared and a single sort merges them. Whatever the caller's list held
// before is dropped.
bool CastCandidates(Vector3 lineStart, Vector3 lineEnd, float radius, std::int32_t mask,
                    std::vector<dg::RaycastHit>& raycastHits) {
    const Vector3 start0 = StartBehind(lineStart, lineEnd);
    lastRay = dg::Ray(start0, lineEnd - start0);
    // Measured from the moved-back start, so the cast still reaches lineEnd; the plain distance
    // between the two points would fall short by the step back.
    const float length = Vector3::Distance(lineEnd, start0);
    // The zombies' coarse colliders are the game's to test (ShotCandidates); the engine casts the rest.
    const std::int32_t worldMask = mask & ~GlobalLayersMask::ZombieMask;
    // The engine's hits are moved into the caller's list, which keeps its room from shot to shot: taking the
    // engine's list in its place freed the old one, and the zombies' hits then outgrew the new one at once.
    std::vector<dg::RaycastHit> world = radius > 0.f ? dg::Physics::SphereCastAll(lastRay, radius, length, worldMask)
                                                     : dg::Physics::RaycastAll(lastRay, length, worldMask);
    raycastHits.clear();
    raycastHits.insert(raycastHits.end(), std::make_move_iterator(world.begin()), std::make_move_iterator(world.end()));
    // Must come after the clear and the insert, as it adds the zombies' hits to the world's in the
    // same list.
    if (mask & GlobalLayersMask::ZombieMask) ShotCandidates::Zombies(lastRay, radius, length, raycastHits);
    // The two groups are simply joined up to here. GetZombiePartColForGun walks the list from the
    // front and stops at its limit, so an unsorted list would let a far target use up the shot
    // before a near one.
    SortByDistance(raycastHits);
    return !raycastHits.empty();
}

// The nearest touched shape to currentPos, tested from the moved-back start.
bool FirstShape(Vector3 currentPos, Vector3 lineStart, Vector3 lineEnd,
                const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius, bool swept,
                Vector3& intersectPt, dg::Ref<FastCollider>& behitFastCollider) {
    // Both results are reset first, so a miss leaves a zero point and an empty reference, not
    // those of an earlier call.
    behitFastCollider.reset();
    intersectPt = Vector3();
    float best = std::numeric_limits<float>::max();
    const ShotSegment shot(StartBehind(lineStart, lineEnd), lineEnd);
    for (const dg::Ref<FastCollider>& r : fastColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        Vector3 point, onShape;
        // The swept test is chosen by the flag, not by the radius: a swept call with radius 0
        // still takes the cylindrical test, unlike TestShape.
        const bool hit = swept ? shape->IsCylindricalIntersect(shot, radius, point, onShape)
                               : shape->IsLineSegmentIntersect(shot, point);
        if (!hit) continue;
        // Nearness counts from currentPos, not from the start of the line. On a line from 0 to 10
        // with currentPos at 8, hits at 3 and 9 are 5 and 1 away, so the one at 9 wins. On a tie
        // the shape earlier in the list stays.
        const float e = Vector3::Distance(currentPos, point);
        if (e < best) {
            best = e;
            intersectPt = point;
            behitFastCollider = r;
        }
    }
    return static_cast<bool>(behitFastCollider);
}

} // namespace

// ---- candidate cast and part resolution -------------------------------------------------------------------

bool KelUtil::GetZombieColForGun(Vector3 lineStart, Vector3 lineEnd, float radius,
                                 std::vector<dg::RaycastHit>& raycastHits) {
    return CastCandidates(lineStart, lineEnd, radius, kShotMask, raycastHits);
}

bool KelUtil::GetZombieOnlyColForGun(Vector3 lineStart, Vector3 lineEnd, float radius,
                                     std::vector<dg::RaycastHit>& raycastHits) {
    return CastCandidates(lineStart, lineEnd, radius, kZombieOnlyMask, raycastHits);
}

// Expects the candidates nearest first, as CastCandidates leaves them. They are only coarse hits:
// a zombie's own part test decides whether the shot really touches it, and if not, the walk goes
// on to the next candidate.
bool KelUtil::GetZombiePartColForGun(Vector3 fromPoint, Vector3 toPoint, const std::vector<dg::RaycastHit>& raycastHits,
                                     float radius, std::int32_t penetrateLimit, bool isArmorPiercing,
                                     std::vector<BulletHit>& bulletHits) {
    // Cleared before the early return, so a call without candidates or with a limit of 0 also
    // leaves an empty list.
    bulletHits.clear();
    std::int32_t count = 0;
    if (raycastHits.empty() || penetrateLimit <= 0) return false;
    const Vector3 u = UnitFromTo(fromPoint, toPoint);
    for (const dg::RaycastHit& candidate : raycastHits) {
        dg::Collider* collider = candidate.collider.get();
        if (collider) {
            if (ZombieBase* zombie = ZombieBase::findZombie(collider->gameObject())) {
                // The running count goes in with the limit, since zombies and world objects draw
                // on the same penetration budget.
                zombie->IsBulletHit(fromPoint, toPoint, radius, bulletHits, penetrateLimit, isArmorPiercing, count);
            } else {
                // A hit on the world: its distance along the shot to the plane through the hit point.
                const Vector3 n = Vector3::Normalize(candidate.normal);
                // The cosine between the shot and the surface normal, which is negative when the
                // shot meets the surface from the front.
                const float k = Vector3::Dot(u, n);
                // A shot along the surface would divide by nearly zero, so it gets distance 0.
                // Otherwise, a shot from z = 0 along +z meeting a wall at z = 10 with normal (0,
                // 0, -1) has k = -1 and distance (-10 - 0) / -1 = 10. The candidate's own distance
                // would not do, as CastCandidates measures it from the moved-back start.
                const float distance = dg::Mathf::Approximately(k, 0.f)
                                           ? 0.f
                                           : (Vector3::Dot(candidate.point, n) - Vector3::Dot(fromPoint, n)) / k;
                AddBulletHit({collider->transform(), candidate.point, distance}, bulletHits);
                ++count;
                // Ground ends an ordinary shot whatever is left of the limit, while other world
                // objects only cost one. With limit 3 and candidates breakable, ground, zombie,
                // the ordinary shot stops at count 2; an armour-piercing one goes on to the zombie
                // with one left.
                if (!isArmorPiercing && IsLayerNamed(collider->gameObject()->layer(), "Ground")) break;
            }
        }
        if (count >= penetrateLimit) break;
    }
    // True for a world hit alone, so callers must look into bulletHits to learn whether a zombie
    // was struck.
    return count > 0;
}

void KelUtil::AddBulletHit(const BulletHit& hit, std::vector<BulletHit>& list) { BulletHit::InsertOrdered(hit, list); }

// ---- shape lists ----------------------------------------------------------------------------------------------

bool KelUtil::GetColForGun(Vector3 lineStart, Vector3 lineEnd, const std::vector<dg::Ref<FastCollider>>& fastColliders,
                           float radius, std::vector<Vector3>& intersectPt,
                           std::vector<dg::Ref<FastCollider>>& behitFastCollider) {
    // Unlike the other shape queries here, this one starts exactly at lineStart and does not clear
    // its result lists. The caller empties them first, as FireDoneAutoAim does; leftover entries
    // would stay and make the call return true.
    const ShotSegment shot(lineStart, lineEnd);
    if (!(radius > 0.f)) {
        // The thin test walks the zombies' flat lists of capsules, the list's shapes in turn.
        FastCollider::ThinHits(fastColliders, shot, thinHits);
        for (const FastCollider::ThinHit& h : thinHits) {
            const dg::Ref<FastCollider>& r = fastColliders[h.index];
            // A shape listed twice is reported once. The point is skipped along with it, which
            // keeps intersectPt and behitFastCollider in step.
            if (Contains(behitFastCollider, r.get())) continue;
            behitFastCollider.push_back(r);
            intersectPt.push_back(h.point);
        }
        return !behitFastCollider.empty();
    }
    for (const dg::Ref<FastCollider>& r : fastColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        Vector3 point, onShape;
        // Hits keep the order of fastColliders, not of distance. FireDoneAutoAim deals its bullets
        // round that order: with 2 targets and 5 bullets the first is dealt 3 and the second 2.
        if (TestShape(*shape, shot, radius, point, onShape) && !Contains(behitFastCollider, shape)) {
            behitFastCollider.push_back(r);
            intersectPt.push_back(point);
        }
    }
    return !behitFastCollider.empty();
}

bool KelUtil::GetFirstColForSkill(Vector3 currentPos, Vector3 lineStart, Vector3 lineEnd,
                                  const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                                  Vector3& intersectPt, dg::Ref<FastCollider>& behitFastCollider) {
    return FirstShape(currentPos, lineStart, lineEnd, fastColliders, radius, true, intersectPt, behitFastCollider);
}

bool KelUtil::GetFirstCollider(Vector3 currentPos, Vector3 lineStart, Vector3 lineEnd,
                               const std::vector<dg::Ref<FastCollider>>& fastColliders, Vector3& intersectPt,
                               dg::Ref<FastCollider>& behitFastCollider) {
    return FirstShape(currentPos, lineStart, lineEnd, fastColliders, 0.f, false, intersectPt, behitFastCollider);
}

bool KelUtil::GetColForShotGun(Vector3 lineStart, Vector3 lineEnd,
                               const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                               std::vector<Vector3>& intersectPt, std::vector<dg::Ref<FastCollider>>& behitFastCollider,
                               float angle, std::int32_t countBullet) {
    intersectPt.clear();
    behitFastCollider.clear();
    intersectPtTemp.clear();
    behitFastColliderTemp.clear();
    // The cone's tip is this moved-back start too, so the angles below are measured from slightly
    // behind lineStart.
    const ShotSegment shot(StartBehind(lineStart, lineEnd), lineEnd);
    for (const dg::Ref<FastCollider>& r : fastColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        Vector3 point, onShape;
        if (!shape->IsCylindricalIntersect(shot, radius, point, onShape)) continue;
        // The angle is allowed to each side of the shot, so the cone opens to twice its value. The
        // comparison is strict, and an angle of 0 lets nothing through.
        if (Vector3::Angle(onShape - shot.start, shot.dir) < angle) {
            // Keeps the point on the capsule's axis, not the one on the shot, so the reported
            // positions lie inside the struck parts.
            intersectPtTemp.push_back(onShape);
            behitFastColliderTemp.push_back(r);
        }
    }
    dg::SystemRandom random;
    // Draws without putting back, so one entry takes at most one bullet: 8 bullets on 3 entries
    // give 3 hits, and 2 bullets give 2 picked at random. The emptiness check also keeps the draw
    // from an empty range.
    for (std::int32_t i = 0; i < countBullet && !behitFastColliderTemp.empty(); ++i) {
        const auto pick = static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(behitFastColliderTemp.size())));
        intersectPt.push_back(intersectPtTemp[pick]);
        behitFastCollider.push_back(behitFastColliderTemp[pick]);
        // The same index leaves both lists, after its values were copied out; erasing from only
        // one would pair later points with the wrong shapes.
        intersectPtTemp.erase(intersectPtTemp.begin() + static_cast<std::ptrdiff_t>(pick));
        behitFastColliderTemp.erase(behitFastColliderTemp.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return !behitFastCollider.empty();
}

Vector3 KelUtil::GetOrthogonalVector(Vector3 n) {
    n = Vector3::Normalize(n);
    // Keeps the division by n.z below from meeting zero. A quarter turn in the xy plane does
    // instead: (1, 0, 0) gives (0, 1, 0). A zero input also lands here and comes back as zero.
    if (n.z == 0.f) return {-n.y, n.x, 0.f};
    if (n.z == 1.f) return Vector3::up();
    // Perpendicular because the dot product with n is n.y - n.y = 0. For n = (0, 0.6, 0.8) the raw
    // vector is (0, 1, -0.75) with length 1.25, which gives (0, 0.8, -0.6).
    return Vector3::Normalize({0.f, 1.f, -n.y / n.z});
}

// ---- test variants --------------------------------------------------------------------------------------------

bool KelUtil::SimulateGetColForGun(Vector3 lineStart, Vector3 lineEnd,
                                   const std::vector<dg::Ref<FastCollider>>& fastColliders, float radius,
                                   std::vector<Vector3>& intersectPt,
                                   std::vector<dg::Ref<FastCollider>>& behitFastCollider) {
    // Unlike GetColForGun, this clears its results, starts behind lineStart and reports a shape as
    // often as the list holds it.
    intersectPt.clear();
    behitFastCollider.clear();
    const ShotSegment shot(StartBehind(lineStart, lineEnd), lineEnd);
    for (const dg::Ref<FastCollider>& r : fastColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        Vector3 point, onShape;
        if (TestShape(*shape, shot, radius, point, onShape)) {
            intersectPt.push_back(point);
            behitFastCollider.push_back(r);
        }
    }
    return !behitFastCollider.empty();
}

bool KelUtil::SimulateGetZombieColForGun(Vector3 lineStart, Vector3 lineEnd, float radius,
                                         std::vector<Vector3>& hitPoints,
                                         std::vector<dg::Ref<dg::Collider>>& hitColliders) {
    hitPoints.clear();
    hitColliders.clear();
    const int zombieLayer = dg::LayerMask::NameToLayer("Zombie");
    // A layer name that is not found gives a negative number, which must not reach the bit shift;
    // the mask then holds equipment alone.
    const std::int32_t mask =
        (zombieLayer >= 0 ? LayerBit(zombieLayer) : 0) | GlobalLayersMask::EquipmentMask;
    const Vector3 start0 = StartBehind(lineStart, lineEnd);
    const dg::Ray ray(start0, lineEnd - start0);
    // Here the engine casts against the zombie layer too, without ShotCandidates, and the hits
    // stay in the engine's order. The thick cast ends at lineEnd, the thin one has no end.
    const std::vector<dg::RaycastHit> hits =
        radius > 0.f ? dg::Physics::SphereCastAll(ray, radius, Vector3::Distance(lineEnd, start0), mask)
                     : dg::Physics::RaycastAll(ray, dg::Mathf::Infinity, mask);
    for (const dg::RaycastHit& h : hits) {
        if (!h.collider) continue;
        hitPoints.push_back(h.point);
        hitColliders.push_back(h.collider);
    }
    return !hitColliders.empty();
}

bool KelUtil::SimulateGetZombiePartColForGun(Vector3 fromPoint, Vector3 toPoint,
                                             const std::vector<dg::RaycastHit>& raycastHits, float radius,
                                             std::vector<Vector3>& intersectPt,
                                             std::vector<dg::Ref<FastCollider>>& behitFastCollider) {
    intersectPt.clear();
    behitFastCollider.clear();
    scratchColliders.clear();
    for (const dg::RaycastHit& h : raycastHits) {
        if (!h.collider) continue;
        ZombieBase* zombie = ZombieBase::findZombie(h.collider->gameObject());
        if (!zombie) continue;
        // Inactive parts are collected as well. A zombie met through two of its colliders adds its
        // shapes twice, so a touched shape is then reported twice.
        for (FastCollider* shape : zombie->GetComponentsInChildren<FastCollider>(true)) scratchColliders.emplace_back(shape);
    }
    const ShotSegment shot(StartBehind(fromPoint, toPoint), toPoint);
    for (const dg::Ref<FastCollider>& r : scratchColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        Vector3 point, onShape;
        // Every touched shape is reported, in collection order and without a penetration limit,
        // and the cylindrical test is used even for radius 0.
        if (shape->IsCylindricalIntersect(shot, radius, point, onShape)) {
            intersectPt.push_back(point);
            behitFastCollider.push_back(r);
        }
    }
    return !behitFastCollider.empty();
}

} // namespace KelProject
