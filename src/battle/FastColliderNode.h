#pragma once
// One capsule of a hit shape: a segment between two points in its bone's local space, swept by a radius. The
// shot, sphere and swept-shot tests here decide which body part a bullet meets; the physics engine only finds the
// candidate zombies. Authored with the zombie template; the world values are a per-frame cache of the swept test.
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace KelProject {

class FastColliderNode {
public:
    static void Describe(dg::Fields& f);

    // Names the capsule and puts it on a bone with the default span (1,0,0) to (-1,0,0) and radius 0.5.
    void Init(std::string nodeName, dg::Transform* bone);

    // World ends and radius from the bone as it is now (no cache). Zero without a bone.
    dg::Vector3 GetWorldFirstPt() const;
    dg::Vector3 GetWorldLastPt() const;
    // The radius follows the bone's x scale only: an unevenly scaled bone keeps its x radius.
    float GetWorldRadius() const;
    dg::Vector3 GetWorldCenter() const; // the midpoint of the two local ends, in the world
    static dg::Vector3 MulVec3(dg::Vector3 a, dg::Vector3 b) { return dg::Vector3::Scale(a, b); }

    // Thin shot: hit when the segment passes closer to the axis than the radius. intersectPt is the nearest
    // point on the shot, written on a miss too.
    bool IsLineSegmentIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, dg::Vector3& intersectPt) const;
    // Hit when the sphere reaches the capsule.
    bool IsSphereOverlapped(dg::Vector3 origin, float radius) const;
    // Swept shot of the given radius, on the world values cached once a frame. On a hit both points are pulled
    // toward lineStart by twice the capsule's radius, unclamped (they may end behind the start), which is where
    // the game shows the impact; on a miss they are the raw nearest points of shot and axis.
    bool IsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius, dg::Vector3& intersectPt,
                                dg::Vector3& ptCollider);
    // False when a swept shot cannot reach the capsule at all (it misses this frame's bounding sphere); a
    // cheap test ahead of IsCylindricalIntersect for shots through a crowd. Fills the cache like it.
    bool MayReach(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius);
    // The swept test that refills the cache on every call and leaves the frame mark alone.
    bool SimulateIsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                        dg::Vector3& intersectPt, dg::Vector3& ptCollider);

    // Cache of the swept test, first so that a shot through a crowd reads one cache line per capsule.
    dg::Vector3 wFirstPt;
    dg::Vector3 wLastPt;
    float wRadius = 0.f;
    dg::Vector3 wCenter;   // midpoint of the world ends
    float wBound = 0.f;    // half the world axis plus the world radius: the capsule's bounding sphere
    bool wHasBone = false; // the bone existed when the cache was filled
    // The frame the cache was filled in; -1 until the first fill, because frame 0 is a real frame.
    std::int64_t curFrame = -1;

    // Authored.
    dg::Ref<dg::Transform> transform; // the bone the capsule rides on
    std::string name;                 // a label; the builder writes "Node " and a running number
    dg::Vector3 firstPt;              // first end of the axis, bone space
    dg::Vector3 lastPt;               // second end of the axis, bone space
    float radius = 0.f;               // in the bone's units

private:
    void FillCache(); // this frame's world values, when not filled yet
    // World ends and radius of the bone as it is now; false without a bone.
    bool ComputeWorld(dg::Vector3& a, dg::Vector3& b, float& r) const;
    bool SweptTest(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius, dg::Vector3& intersectPt,
                   dg::Vector3& ptCollider) const;
};

} // namespace KelProject
