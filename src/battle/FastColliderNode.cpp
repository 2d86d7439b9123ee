#include "battle/FastColliderNode.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/VorFramework/MathfEx.h"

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

} // namespace

void FastColliderNode::Init(std::string nodeName, dg::Transform* bone) {
    name = std::move(nodeName);
    transform = bone;
    firstPt = Vector3(1, 0, 0);
    lastPt = Vector3(-1, 0, 0);
    radius = 0.5f;
}

bool FastColliderNode::ComputeWorld(Vector3& a, Vector3& b, float& r) const {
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

bool FastColliderNode::IsLineSegmentIntersect(Vector3 lineStart, Vector3 lineEnd, Vector3& intersectPt) const {
    Vector3 a, b;
    float r = 0.f;
    if (!ComputeWorld(a, b, r)) {
        intersectPt = Vector3();
        return false;
    }
    Vector3 onAxis;
    const float s = MathfEx::SqrDistanceSegmentToSegment(lineStart, lineEnd, a, b, intersectPt, onAxis);
    return s < r * r;
}

bool FastColliderNode::IsSphereOverlapped(Vector3 origin, float sphereRadius) const {
    Vector3 a, b;
    float r = 0.f;
    if (!ComputeWorld(a, b, r)) return false;
    int where = 0;
    const float s = MathfEx::SqrDistancePointToSegment(origin, a, b, where);
    const float reach = r + sphereRadius;
    return s < reach * reach;
}

bool FastColliderNode::SweptTest(Vector3 lineStart, Vector3 lineEnd, float sweep, Vector3& intersectPt,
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

void FastColliderNode::FillCache() {
    const std::int64_t frame = dg::Time::frameCount();
    if (curFrame == frame) return;
    wHasBone = ComputeWorld(wFirstPt, wLastPt, wRadius);
    wCenter = (wFirstPt + wLastPt) * 0.5f;
    wBound = 0.5f * Vector3::Distance(wFirstPt, wLastPt) + wRadius;
    curFrame = frame;
}

bool FastColliderNode::MayReach(Vector3 lineStart, Vector3 lineEnd, float sweep) {
    FillCache();
    if (!wHasBone) return false;
    // The shot can only come within reach of the axis when it comes within reach plus half the axis of the
    // axis' midpoint. Squared distance from the midpoint to the shot in doubles and without a division: far from
    // the start the products are large and nearly equal. The margin keeps rounding from turning a hit away.
    const Vector3 v = lineEnd - lineStart;
    const Vector3 w = wCenter - lineStart;
    auto dot = [](Vector3 a, Vector3 b) {
        return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    };
    const double c1 = dot(w, v);
    const double c2 = dot(v, v);
    const double r = (static_cast<double>(wBound) + sweep) * 1.001 + 1e-4;
    if (c1 <= 0.0 || c2 <= 0.0) return dot(w, w) <= r * r;
    if (c2 <= c1) {
        const Vector3 e = wCenter - lineEnd;
        return dot(e, e) <= r * r;
    }
    return dot(w, w) * c2 - c1 * c1 <= r * r * c2;
}

bool FastColliderNode::SimulateIsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float sweep,
                                                      Vector3& intersectPt, Vector3& ptCollider) {
    wHasBone = ComputeWorld(wFirstPt, wLastPt, wRadius);
    if (!wHasBone) {
        intersectPt = ptCollider = Vector3();
        return false;
    }
    return SweptTest(lineStart, lineEnd, sweep, intersectPt, ptCollider);
}

} // namespace KelProject
