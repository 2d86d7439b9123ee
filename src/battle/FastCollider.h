#pragma once
// A hit shape: one or more capsules on a bone of a zombie (or on a wall of the scene) that decide exactly which
// body part a shot meets. The part detector on the same object names the part and the zombie. The builder below
// lays the standard set of shapes on a zombie skeleton; templates carry them ready-made, the builder documents
// how they are laid out.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/FastColliderNode.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

enum class ZombiePart : std::int32_t;
class ZombiePartDetectOnHit;

class FastCollider : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Thin shot: the first capsule in list order that the segment touches gives the point. Inactive or no
    // capsule touched: false and the zero vector.
    bool IsLineSegmentIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, dg::Vector3& intersectPt) const {
        return IsLineSegmentIntersect(ShotSegment(lineStart, lineEnd), intersectPt);
    }
    // The same, for one shot tested against many shapes.
    bool IsLineSegmentIntersect(const ShotSegment& shot, dg::Vector3& intersectPt) const;
    // The thin test of every shape of a list (null ones skipped): the list place and point of each shape
    // touched, in list order, as IsLineSegmentIntersect answers each. hits is emptied first.
    struct ThinHit {
        std::size_t index;
        dg::Vector3 point;
    };
    static void ThinHits(const std::vector<dg::Ref<FastCollider>>& shapes, const ShotSegment& shot,
                         std::vector<ThinHit>& hits);
    // Whether the sphere reaches any capsule; false when inactive.
    bool IsSphereOverlapped(dg::Vector3 origin, float radius) const;
    // Swept shot: the first capsule hit gives both points. A wall tests with radius 0, so a fat bullet touches a
    // wall only where a thin one would. Inactive, without capsules or touching none: false and zero points.
    bool IsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius, dg::Vector3& intersectPt,
                                dg::Vector3& ptCollider) {
        return IsCylindricalIntersect(SweptShot(lineStart, lineEnd), radius, intersectPt, ptCollider);
    }
    // The same, for one shot tested against many shapes.
    bool IsCylindricalIntersect(const ShotSegment& shot, float radius, dg::Vector3& intersectPt,
                                dg::Vector3& ptCollider);
    // The segment of the swept test above, kept while its ends stay the same to the bit: a zombie's hit test
    // asks each of its shapes with the same ends in turn. The swept test reads the ends and what follows from
    // them alone (never the segment's serial, which tells shots apart for the thin test's kept verdicts), so the
    // kept segment answers as a new one would. Main thread only, as every shot.
    static const ShotSegment& SweptShot(dg::Vector3 lineStart, dg::Vector3 lineEnd) {
        // Compared to the bit: a zero's sign or a NaN's payload is kept as a new segment would take it.
        if (!SameEnd(sweptShot_.start, lineStart) || !SameEnd(sweptShot_.end, lineEnd))
            sweptShot_ = ShotSegment(lineStart, lineEnd);
        return sweptShot_;
    }
    // Refills every capsule's cache (active or not) and answers false with zero points.
    bool SimulateIsCylindricalIntersect(dg::Vector3 lineStart, dg::Vector3 lineEnd, float radius,
                                        dg::Vector3& intersectPt, dg::Vector3& ptCollider);

    // ---- builder, run on a zombie's root object ------------------------------------------------------------
    // Replaces every shape, part detector and box collider under the skeleton with the standard 14 capsules on
    // 13 bones. Needs a ZombieBase on this object and the root bone "Bip001"; otherwise changes nothing.
    void AddColliderFast();
    // A capsule of the given length along the bone's z axis, shifted by offsetX on x, on the bone's shape (added
    // when missing). Returns the bone; null when it is missing.
    dg::Transform* AddColliderNodesP2P(BonePartName bone, dg::Transform* root, float radius, float length,
                                       float offsetX = 0.f);
    // A capsule from the start bone to the end bone, on the start bone's shape. Returns the start bone; null
    // when either bone is missing.
    dg::Transform* AddColliderNodesT2T(BonePartName startBone, BonePartName endBone, dg::Transform* root,
                                       float radius);
    // Finds or adds the bone's part detector and labels it (BodyBelow for every part when isPart is off).
    void SetZombieDetectScript(dg::Transform* boneTransform, ZombiePart part, dg::GameObject* root);
    // World distance between two bones below root; 0 when either is missing.
    static float GetFloatDistance(BonePartName startBone, BonePartName endBone, const dg::Transform* root);
    // The part detector on this object, as GetComponent<ZombiePartDetectOnHit>() finds it; the one found last is
    // kept while it lives (a component added later comes after it, so it stays the first).
    ZombiePartDetectOnHit* detector() const;

    std::vector<FastColliderNode> colliderNodes; // tested in list order
    bool isActive = true;                        // off: every test misses (the part detector switches it)
    bool isWall = false;                         // a wall of the scene: swept shots test it as thin ones

private:
    friend class FastColliderNode;
    // The shape's capsules in its zombie's flat list, for the thin test; beside the list and the switches, which
    // every shot reads with it.
    mutable FastColliderNode::FlatView flat_;

public:
    bool isPart = true;                          // builder: off labels every detector BodyBelow
    float radiusLeg = 0.07f;                     // builder radii, bone units
    float radiusArm = 0.05f;
    float radiusHead = 0.1090137f;
    float radiusBody = 0.08f;                    // raised by the builder to cover the spine
    dg::Ref<dg::GameObject> zombieRoot;          // set by the builder
    int countNode = 0;                           // the builder's running node number

private:
    mutable dg::Ref<ZombiePartDetectOnHit> detector_; // detector()'s last answer
    static inline ShotSegment sweptShot_{dg::Vector3(), dg::Vector3()}; // SweptShot()'s last segment
    static bool SameEnd(dg::Vector3 a, dg::Vector3 b) {
        using std::bit_cast;
        return ((bit_cast<std::uint32_t>(a.x) ^ bit_cast<std::uint32_t>(b.x)) |
                (bit_cast<std::uint32_t>(a.y) ^ bit_cast<std::uint32_t>(b.y)) |
                (bit_cast<std::uint32_t>(a.z) ^ bit_cast<std::uint32_t>(b.z))) == 0;
    }
};

} // namespace KelProject
