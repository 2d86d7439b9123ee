#include "battle/FastColliderNode.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/VorFramework/MathfEx.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;
using VorFramework::MathfEx;

void FastColliderNode::Describe(dg::Fields& f) {
    f.Field("transform", &FastColliderNode::transform)
     .Field("name",      &FastColliderNode::name)
     .Field("firstPt",   &FastColliderNode::firstPt)
     .Field("lastPt",    &FastColliderNode::lastPt)
     .Field("radius",    &FastColliderNode::radius);
}

namespace {

// Pulls p toward start by the given length along (p - start). A point on the start stays there: the shot
// began inside the capsule and there is no direction to pull along.
Vector3 PullToward(Vector3 start, Vector3 p, float length) {
    const Vector3 d = p - start;
    const float m = d.magnitude();
    if (m == 0.f) return start;
    return start + d * (1.f - length / m);
}

// A point of the bone's space in the world, as the bone's position, rotation and scale place it.
Vector3 ToWorld(const dg::Transform& t, Vector3 local) {
    return t.position() + t.rotation() * Vector3::Scale(local, t.lossyScale());
}

// Bit for bit, so that a NaN or a signed zero counts as changed only when its bits change.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// The bounding-sphere screens ahead of the exact tests. The exact segment test rounds by a few units in the last
// place of the lengths and coordinates it combines (shot start to axis, shot, axis), and so does the screen; the
// screen's bound grows by 2^-18 of their sum (ShotSegment::kRounding), many times both. So a capsule the screen
// turns away misses the exact test too, at any distance from the origin: the screen only saves work. NaN or
// infinite values never turn a capsule away: the bound or the distance is not finite, every comparison fails and
// the exact test decides.
constexpr float kRounding = ShotSegment::kRounding;

// Half the axis and the allowance for the rounding that comes with the capsule's place and length.
float AxisBound(Vector3 center, float halfAxis) {
    return halfAxis + kRounding * (2.f * ShotSegment::Size(center) + 4.f * halfAxis);
}

// True when the shot passes the axis' midpoint farther than the axis bound plus reach, so that no point of the
// shot comes within reach of the axis. The exact tests square the reach, so its size counts, not its sign.
bool BeyondReach(Vector3 center, float axisBound, float reach, const ShotSegment& shot) {
    const float r = std::fabs(reach);
    const float bound = axisBound + r * (1.f + kRounding) + shot.margin;
    const float b2 = bound * bound;
    const Vector3 w = center - shot.start;
    const float c1 = Vector3::Dot(w, shot.dir);
    if (c1 <= 0.f) return Vector3::Dot(w, w) > b2;                   // nearest to the start
    if (c1 >= shot.dirSqr) return (w - shot.dir).sqrMagnitude() > b2; // nearest to the end
    // Square to the shot: |w x dir| / |dir|, whose rounding stays a few units in the last place of |w|, unlike
    // the difference |w|^2 - (w . dir)^2 / |dir|^2.
    return Vector3::Cross(w, shot.dir).sqrMagnitude() > b2 * shot.dirSqr;
}

// The largest stretch a local scale gives any length.
float MaxStretch(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

} // namespace

void FastColliderNode::Init(std::string nodeName, dg::Transform* bone) {
    name = std::move(nodeName);
    transform = bone;
    firstPt = Vector3(1, 0, 0);
    lastPt = Vector3(-1, 0, 0);
    radius = 0.5f;
}

inline bool FastColliderNode::ComputeWorld(Vector3& a, Vector3& b, float& r) const {
    const dg::Transform* t = transform.get();
    if (!t) return false;
    const Vector3 pos = t->position();
    const dg::Quaternion rot = t->rotation();
    const Vector3 scale = t->lossyScale();
    a = pos + rot * Vector3::Scale(firstPt, scale);
    b = pos + rot * Vector3::Scale(lastPt, scale);
    r = radius * scale.x;
    return true;
}

Vector3 FastColliderNode::GetWorldFirstPt() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, firstPt) : Vector3();
}

Vector3 FastColliderNode::GetWorldLastPt() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, lastPt) : Vector3();
}

float FastColliderNode::GetWorldRadius() const {
    const dg::Transform* t = transform.get();
    return t ? radius * t->lossyScale().x : 0.f;
}

Vector3 FastColliderNode::GetWorldCenter() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, (firstPt + lastPt) * 0.5f) : Vector3();
}

inline bool FastColliderNode::LiveCurrent(const dg::Transform& t) const {
    // Any change of the bone's world pose (its own or an ancestor's, a new parent) raises its change version.
    // The held block is never freed while held, so a bone made later can never share it.
    return live_.version == t.changeVersion() && live_.bone.block() == transform.block() &&
           live_.bone.rawUnchecked() == &t && SameBits(live_.firstPt, firstPt) && SameBits(live_.lastPt, lastPt) &&
           SameBits(live_.radius, radius);
}

// Inline (callers in this file only): the thin test of a crowd runs through here once per capsule.
inline const FastColliderNode::LiveWorld* FastColliderNode::Live() const {
    const dg::Transform* t = transform.get();
    if (!t) return nullptr;
    if (!LiveCurrent(*t)) RefillLive(*t);
    return &live_;
}

bool FastColliderNode::UnbuiltBeyondReach(const dg::Transform& bone, const ShotSegment& shot) const {
    // The bound kept from the last shot stands while no transform from the bone to the anchor has changed.
    auto versionsUpTo = [&bone](const dg::Transform* anchor) {
        std::uint64_t sum = 0;
        const dg::Transform* t = &bone;
        for (; t && t != anchor; t = t->parent()) sum += t->changeVersion();
        return t ? sum + t->changeVersion() : ~std::uint64_t{0};
    };
    if (reach_.bound >= 0.f && reach_.anchor == anchor_.get() && reach_.anchor &&
        SameBits(reach_.firstPt, firstPt) && SameBits(reach_.lastPt, lastPt) && SameBits(reach_.radius, radius) &&
        versionsUpTo(reach_.anchor) == reach_.versions)
        return BeyondReach(reach_.center, reach_.bound, 0.f, shot);
    // A point within `reach` of the origin of a bone's space lies within |local position| + reach x the largest
    // stretch of its local scale of the parent's origin, whatever the bone's turn: walked up to the anchor, that
    // bounds the capsule around the anchor's origin in the anchor's space.
    const float extent = std::max(firstPt.magnitude(), lastPt.magnitude()) + std::fabs(radius);
    auto reachBelow = [&](const dg::Transform* anchor, const dg::Transform*& reached) {
        float reach = extent;
        const dg::Transform* t = &bone;
        for (; t && t != anchor; t = t->parent()) {
            if (!t->parent() && !anchor) break; // the top of the hierarchy is the anchor
            reach = t->localPosition().magnitude() + reach * MaxStretch(t->localScale());
        }
        reached = t;
        return reach;
    };
    const dg::Transform* anchor = anchor_.get();
    const dg::Transform* reached = nullptr;
    float reach = reachBelow(anchor, reached);
    if (!anchor || reached != anchor) {
        // First use, or the bone moved to another hierarchy: the nearest ancestor that is a zombie, or the top.
        const dg::Transform* found = &bone;
        for (const dg::Transform* t = &bone; t; t = t->parent()) {
            found = t;
            if (t->GetComponent<ZombieBase>()) break;
        }
        anchor_ = dg::Ref<dg::Transform>(const_cast<dg::Transform*>(found));
        anchor = found;
        reach = reachBelow(anchor, reached);
    }
    // The anchor's own world stretch, from its scale and its ancestors' (a turned, unevenly scaled parent skews,
    // so the product of the largest stretches, not the world scale, bounds it).
    float stretch = 1.f;
    for (const dg::Transform* t = anchor; t; t = t->parent()) stretch *= MaxStretch(t->localScale());
    const Vector3 center = anchor->position();
    // Lengths and turns round differently from the bones' matrices: the same allowance as the capsule screens,
    // on the lengths and coordinates involved. A NaN or infinite bound turns nothing away.
    const float world = reach * stretch;
    const float bound = world + kRounding * (4.f * ShotSegment::Size(center) + 8.f * world);
    if (bound >= 0.f) {
        reach_ = ReachBound{versionsUpTo(anchor), anchor, firstPt, lastPt, radius, center, bound};
    } else {
        reach_.bound = -1.f; // NaN: nothing kept, the exact test decides
    }
    return BeyondReach(center, bound, 0.f, shot);
}

void FastColliderNode::RefillLive(const dg::Transform& bone) const {
    ++liveRefills_;
    ComputeWorld(live_.a, live_.b, live_.r);
    live_.center = (live_.a + live_.b) * 0.5f;
    live_.bound = AxisBound(live_.center, 0.5f * Vector3::Distance(live_.a, live_.b));
    // Counted handles are copied only when the bone changed: a crowd's first shot after a move refills every
    // capsule, and the count's atomic steps would cost it as much as the test.
    if (live_.bone.block() != transform.block() || live_.bone.rawUnchecked() != transform.rawUnchecked())
        live_.bone = transform;
    live_.version = bone.changeVersion();
    live_.firstPt = firstPt;
    live_.lastPt = lastPt;
    live_.radius = radius;
}

inline bool FastColliderNode::ThinTest(const LiveWorld& w, Vector3 lineStart, Vector3 lineEnd,
                                       Vector3& intersectPt) {
    Vector3 onAxis;
    return MathfEx::SqrDistanceSegmentToSegment(lineStart, lineEnd, w.a, w.b, intersectPt, onAxis) < w.r * w.r;
}

bool FastColliderNode::IsLineSegmentIntersect(Vector3 lineStart, Vector3 lineEnd, Vector3& intersectPt) const {
    const LiveWorld* w = Live();
    if (!w) {
        intersectPt = Vector3();
        return false;
    }
    return ThinTest(*w, lineStart, lineEnd, intersectPt);
}

bool FastColliderNode::IsLineSegmentIntersectScreened(const ShotSegment& shot, Vector3& intersectPt) const {
    const dg::Transform* t = transform.get();
    if (!t) return false;
    if (!LiveCurrent(*t)) {
        // A bone moved since the last read is rebuilt only when the shot can reach the capsule at all.
        if (UnbuiltBeyondReach(*t, shot)) return false;
        RefillLive(*t);
    }
    if (BeyondReach(live_.center, live_.bound, live_.r, shot)) return false;
    return ThinTest(live_, shot.start, shot.end, intersectPt);
}

bool FastColliderNode::IsSphereOverlapped(Vector3 origin, float sphereRadius) const {
    const LiveWorld* w = Live();
    if (!w) return false;
    int where = 0;
    const float s = MathfEx::SqrDistancePointToSegment(origin, w->a, w->b, where);
    const float reach = w->r + sphereRadius;
    return s < reach * reach;
}

inline bool FastColliderNode::SweptTest(Vector3 lineStart, Vector3 lineEnd, float sweep, Vector3& intersectPt,
                                        Vector3& ptCollider) const {
    Vector3 p, q;
    const float s = MathfEx::SqrDistanceSegmentToSegment(lineStart, lineEnd, wFirstPt, wLastPt, p, q);
    const float reach = wRadius + sweep;
    if (!(s < reach * reach)) {
        intersectPt = p;
        ptCollider = q;
        return false;
    }
    intersectPt = PullToward(lineStart, p, 2.f * wRadius);
    ptCollider = PullToward(lineStart, q, 2.f * wRadius);
    return true;
}

bool FastColliderNode::IsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float sweep, Vector3& intersectPt,
                                              Vector3& ptCollider) {
    FillCache();
    // A capsule whose bone was gone at the fill misses, whatever its cache still holds.
    if (!wHasBone) {
        intersectPt = ptCollider = Vector3();
        return false;
    }
    return SweptTest(lineStart, lineEnd, sweep, intersectPt, ptCollider);
}

inline void FastColliderNode::FillCache() {
    const std::int64_t frame = dg::Time::frameCount();
    if (curFrame == frame) return;
    RefillCache();
    curFrame = frame;
}

inline void FastColliderNode::RefillCache() {
    wHasBone = ComputeWorld(wFirstPt, wLastPt, wRadius);
    // The bounding sphere goes with the ends: the simulate test refills them in the middle of a frame.
    wCenter = (wFirstPt + wLastPt) * 0.5f;
    wAxisBound = AxisBound(wCenter, 0.5f * Vector3::Distance(wFirstPt, wLastPt));
}

bool FastColliderNode::MayReach(Vector3 lineStart, Vector3 lineEnd, float sweep) {
    FillCache();
    return wHasBone && !BeyondReach(wCenter, wAxisBound, wRadius + sweep, ShotSegment(lineStart, lineEnd));
}

bool FastColliderNode::IsCylindricalIntersectScreened(const ShotSegment& shot, float sweep, Vector3& intersectPt,
                                                      Vector3& ptCollider) {
    FillCache();
    if (!wHasBone || BeyondReach(wCenter, wAxisBound, wRadius + sweep, shot)) return false;
    return SweptTest(shot.start, shot.end, sweep, intersectPt, ptCollider);
}

bool FastColliderNode::SimulateIsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float sweep,
                                                      Vector3& intersectPt, Vector3& ptCollider) {
    RefillCache();
    if (!wHasBone) {
        intersectPt = ptCollider = Vector3();
        return false;
    }
    return SweptTest(lineStart, lineEnd, sweep, intersectPt, ptCollider);
}

} // namespace KelProject
