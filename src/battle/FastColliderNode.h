#pragma once
// One capsule of a hit shape: a segment between two points in its bone's local space, swept by a radius. The
// shot, sphere and swept-shot tests here decide which body part a bullet meets; the physics engine only finds the
// candidate zombies. Authored with the zombie template; the world values are cached, once a frame for the swept
// test and for as long as the bone stands still for the thin and sphere tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace KelProject {

class FastCollider;

// A shot segment with what the capsule screens read of it worked out once, for a shot tested against many
// capsules. The exact tests take start and end as they are.
struct ShotSegment {
    ShotSegment(dg::Vector3 lineStart, dg::Vector3 lineEnd)
        : start(lineStart), end(lineEnd), dir(lineEnd - lineStart), dirSqr(dg::Vector3::Dot(dir, dir)),
          margin(kRounding * (Size(lineStart) + Size(dir)) + 1e-6f) {}

    // The screens' allowance for rounding, as a share of the lengths and coordinates they combine.
    static constexpr float kRounding = 0x1p-18f;
    static float Size(dg::Vector3 a) { return std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z); }

    dg::Vector3 start, end;
    dg::Vector3 dir;    // end - start
    float dirSqr = 0.f; // dir . dir
    float margin = 0.f; // the screens' allowance for rounding that grows with this shot's place and length
    // Tells this shot from every other, so that a zombie's bound is tested once a shot for all its capsules.
    // Copies keep it: they are the same shot. (Shots are made on the game's thread only.)
    std::uint64_t serial = ++serials_;

private:
    static inline std::uint64_t serials_ = 0;
};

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
    // point on the shot, written on a miss too. Reads the bone as it is now, however often it moved this frame.
    bool IsLineSegmentIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, dg::Vector3& intersectPt) const;
    // The thin test for a shape's list of capsules, where a miss reports nothing: a shot that cannot come within
    // reach of the capsule misses without the exact test and leaves intersectPt alone. Hits and their points are
    // those of IsLineSegmentIntersect.
    bool IsLineSegmentIntersectScreened(const ShotSegment& shot, dg::Vector3& intersectPt) const;
    // Hit when the sphere reaches the capsule. Reads the bone as it is now.
    bool IsSphereOverlapped(dg::Vector3 origin, float radius) const;
    // Swept shot of the given radius, on the world values cached once a frame. On a hit both points are pulled
    // toward lineStart by twice the capsule's radius, unclamped (they may end behind the start), which is where
    // the game shows the impact; on a miss they are the raw nearest points of shot and axis.
    bool IsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius, dg::Vector3& intersectPt,
                                dg::Vector3& ptCollider);
    // False when a swept shot cannot reach the capsule at all (it misses this frame's bounding sphere); a
    // cheap test ahead of IsCylindricalIntersect for shots through a crowd. Fills the cache like it.
    bool MayReach(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius);
    // The swept test for a shape's list of capsules: false, the points left alone, when MayReach is false;
    // otherwise IsCylindricalIntersect.
    bool IsCylindricalIntersectScreened(const ShotSegment& shot, float radius, dg::Vector3& intersectPt,
                                        dg::Vector3& ptCollider);
    // How many times the thin and sphere tests have read a capsule's world values from its bone afresh (its
    // bone's world matrix rebuilt on the way when the bone moved): the work the reach screen below saves.
    static std::uint64_t LiveRefills() { return liveRefills_; }

    // The swept test that refills the cache on every call and leaves the frame mark alone.
    bool SimulateIsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                        dg::Vector3& intersectPt, dg::Vector3& ptCollider);

    // Cache of the swept test, first so that a shot through a crowd reads one cache line per capsule.
    dg::Vector3 wFirstPt;
    dg::Vector3 wLastPt;
    float wRadius = 0.f;
    dg::Vector3 wCenter;    // midpoint of the world ends
    // Half the length of the world axis and the screen's allowance for rounding that grows with the capsule's
    // place: with the radius, the capsule's bounding sphere.
    float wAxisBound = 0.f;
    bool wHasBone = false;  // the bone existed when the cache was filled
    // The frame the cache was filled in; -1 until the first fill, because frame 0 is a real frame.
    std::int64_t curFrame = -1;

    // Authored. The bone and the values the thin test compares on every shot side by side, the label after.
    dg::Ref<dg::Transform> transform; // the bone the capsule rides on
    dg::Vector3 firstPt;              // first end of the axis, bone space
    dg::Vector3 lastPt;               // second end of the axis, bone space
    float radius = 0.f;               // in the bone's units
    std::string name;                 // a label; the builder writes "Node " and a running number

private:
    friend class FastCollider;
    // One reach bound for every capsule of a zombie, and one for each of them (FastColliderNode.cpp): a shot
    // that cannot come within reach of the zombie, or of a capsule, at any pose passes without reading bones. The capsule joins it
    // on its first thin test and again whenever what it joined with (bone, authored ends and radius, the
    // zone's membership round) has changed. First of the private fields, so that they share cache lines with
    // the authored values they are checked against.
    struct Zone;
    // What the zombie's bounds say of a shot: it cannot reach the capsule (neither the bone nor its liveness
    // read), it may, or nothing (no usable bound).
    enum class ZoneReach { Beyond, Within, Unknown };
    ZoneReach ReachByZone(const ShotSegment& shot) const;
    bool JoinZone() const; // false without a bone
    // The capsule's reach around its bone's origin, in the bone's space.
    float Extent() const { return std::max(firstPt.magnitude(), lastPt.magnitude()) + std::fabs(radius); }
    mutable std::shared_ptr<Zone> zone_;
    mutable std::size_t zoneMember_ = 0; // this capsule's entry among the zone's members
    mutable std::uint64_t zoneRound_ = 0;
    mutable const dg::Transform* zoneBone_ = nullptr;
    mutable const void* zoneBoneBlock_ = nullptr; // the bone's liveness block, held by the zone
    mutable dg::Vector3 zoneFirstPt_, zoneLastPt_;
    mutable float zoneRadius_ = 0.f;

    // The world values of the thin and sphere tests: those of the bone as it is now, kept from the last read
    // while that read still stands (same bone, no change of its world pose, same authored ends and radius), so
    // they are bit for bit what a fresh read gives. Unlike the swept test's frame cache, a bone moved between
    // two thin tests is seen at once.
    struct LiveWorld {
        dg::Ref<dg::Transform> bone; // holds the bone's liveness block, so no later bone can pass for it
        std::uint32_t version = 0;   // the bone's change version at the read
        dg::Vector3 firstPt, lastPt; // the authored values read
        float radius = 0.f;
        dg::Vector3 a, b; // world ends
        float r = 0.f;    // world radius
        dg::Vector3 center;   // of the bounding sphere
        float bound = 0.f;    // its radius, allowance for rounding included
    };

    // Whether the live world values still stand for the bone (same bone, no change of its world pose since).
    bool LiveCurrent(const dg::Transform& bone) const;
    // For a bone moved since the last read: true when the shot cannot come within reach of the capsule at any
    // pose of the bones between it and its anchor (the zombie's root). The bound takes only lengths and scales
    // of those bones, not their turns, so it holds whatever the animation did, and the bones are not rebuilt.
    bool UnbuiltBeyondReach(const dg::Transform& bone, const ShotSegment& shot) const;
    void FillCache();   // this frame's world values, when not filled yet
    void RefillCache(); // the world values of the bone as it is now, whatever the frame
    // The live world values; null without a bone.
    const LiveWorld* Live() const;
    void RefillLive(const dg::Transform& bone) const;
    static bool ThinTest(const LiveWorld& w, dg::Vector3 lineStart, dg::Vector3 lineEnd, dg::Vector3& intersectPt);
    // World ends and radius of the bone as it is now; false without a bone.
    bool ComputeWorld(dg::Vector3& a, dg::Vector3& b, float& r) const;
    bool SweptTest(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius, dg::Vector3& intersectPt,
                   dg::Vector3& ptCollider) const;

    // Whether the live world values w still stand for the bone, and reading them afresh.
    bool LiveCurrent(const LiveWorld& w, const dg::Transform& bone) const;
    void RefillLive(LiveWorld& w, const dg::Transform& bone) const;

    // A whole shape's thin test on its zombie's flat list of capsules (FastColliderNode.cpp): the zone holds, for
    // each capsule of the shape in list order, the values it was joined with, its sphere's entry and its own live
    // world values, side by side, so that a shot the zombie's bound turns away costs one comparison of each
    // capsule's bone and authored values, and one it lets through reads none of the capsule's own cached values.
    struct FlatView {
        std::shared_ptr<Zone> zone;         // null: not joined (or it could not join; see nodes and nodesEnd)
        std::uint64_t round = 0;            // the zone's membership round at the join
        const FastColliderNode* nodes = nullptr; // the shape's list as joined, begin and end
        const FastColliderNode* nodesEnd = nullptr;
        std::size_t first = 0;              // the shape's first entry in the zone's flat list
    };
    // What the flat walk says of a shot: a hit (intersectPt written), a miss, or nothing (the zone gives no
    // bound, or the shape's capsules do not hang below one anchor): the capsules' own tests decide.
    enum class FlatAnswer { Miss, Hit, Unknown };
    static FlatAnswer ThinOnFlat(const FastCollider& shape, FlatView& view, const ShotSegment& shot,
                                 dg::Vector3& intersectPt);
    static bool JoinFlat(const FastCollider& shape, FlatView& view);
    // FastCollider::IsLineSegmentIntersect, for one shape or a list of them.
    static bool ThinShape(const FastCollider& shape, const ShotSegment& shot, dg::Vector3& intersectPt);
    // The capsules' own tests, where the flat list gives no answer.
    static bool ThinEachNode(const FastCollider& shape, const ShotSegment& shot, dg::Vector3& intersectPt);

    mutable LiveWorld live_;
    // The ancestor the reach bound is measured from: the nearest carrying a zombie, else the top of the bone's
    // hierarchy. Found again when it is no longer above the bone.
    mutable dg::Ref<dg::Transform> anchor_;
    // The last reach bound of an unread moved bone, kept while nothing between it and the anchor changes (the
    // sum of their change versions, each of which only grows) and the authored values stay, so a capsule no
    // shot reaches costs a walk of version numbers, not the bound's lengths, on later shots.
    struct ReachBound {
        std::uint64_t versions = 0;
        const dg::Transform* anchor = nullptr;
        dg::Vector3 firstPt, lastPt;
        float radius = 0.f;
        dg::Vector3 center;
        float bound = -1.f; // below 0: none kept
    };
    mutable ReachBound reach_;

    static inline std::uint64_t liveRefills_ = 0;
};

} // namespace KelProject
