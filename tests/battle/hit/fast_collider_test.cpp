// Capsule hit shapes: world mapping, the thin, sphere and swept tests, the per-frame cache, and the bone table.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "HitFixture.h"
#include "battle/ZombieBone.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/time/Time.h"

namespace {

using dg::Vector3;
using hit_test::Near;
using KelProject::FastCollider;
using KelProject::FastColliderNode;

class FastColliderTest : public hit_test::HitTest {};

TEST_F(FastColliderTest, WorldEndsAndRadiusFollowTheBone) {
    struct Case {
        const char* name;
        Vector3 parentScale, scale, euler;
        float radius; // expected world radius of a local 0.1
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 0.1f},
        {"x scale doubles the radius", {1, 1, 1}, {2, 1, 1}, {0, 0, 0}, 0.2f},
        {"y and z scale keep it", {1, 1, 1}, {1, 2, 2}, {0, 0, 0}, 0.1f},
        {"a parent's x scale counts", {2, 1, 1}, {1, 1, 1}, {0, 0, 0}, 0.2f},
        {"turned and stretched", {1, 1, 1}, {1, 3, 1}, {0, 90, 30}, 0.1f},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::GameObject* parent = dg::GameObject::Create("parent");
        parent->transform()->set_localScale(c.parentScale);
        FastCollider* shape = Shape("bone", {1, 2, 3}, {0.5f, 0.25f, 0}, {0, -0.5f, 0.25f}, 0.1f, parent->transform());
        shape->transform()->set_localScale(c.scale);
        shape->transform()->set_localEulerAngles(c.euler);
        const FastColliderNode& node = shape->colliderNodes[0];
        const dg::Transform* bone = shape->transform();
        // position + rotation * (p scaled by the lossy scale): for these bones that is the bone's own matrix.
        EXPECT_TRUE(Near(node.GetWorldFirstPt(), bone->TransformPoint({0.5f, 0.25f, 0}), 1e-4f)) << c.name;
        EXPECT_TRUE(Near(node.GetWorldLastPt(), bone->TransformPoint({0, -0.5f, 0.25f}), 1e-4f)) << c.name;
        EXPECT_TRUE(Near(node.GetWorldCenter(), bone->TransformPoint({0.25f, -0.125f, 0.125f}), 1e-4f)) << c.name;
        EXPECT_FLOAT_EQ(node.GetWorldRadius(), c.radius) << c.name;
    }
}

TEST_F(FastColliderTest, ScaledRadiusDecidesTheHit) {
    // A shot passing 0.15 from the axis of a local-radius 0.1 capsule: only the doubled x scale reaches it.
    struct Case { const char* name; Vector3 scale; bool hit; };
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, false}, {"x doubled", {2, 1, 1}, true}, {"y and z doubled", {1, 2, 2}, false}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        FastCollider* shape = Upright("bone", {0.15f, 0, 5}, 0.1f);
        shape->transform()->set_localScale(c.scale);
        Vector3 p, q;
        EXPECT_EQ(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p), c.hit) << c.name;
        EXPECT_EQ(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q), c.hit) << c.name;
    }
}

TEST_F(FastColliderTest, InactiveShapeMissesEveryTest) {
    FastCollider* shape = Upright("bone", {0, 0, 5}, 0.3f);
    shape->isActive = false;
    Vector3 p(9, 9, 9), q(9, 9, 9);
    EXPECT_FALSE(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
    EXPECT_TRUE(Near(p, Vector3::zero()));
    EXPECT_FALSE(shape->IsSphereOverlapped({0, 0, 5}, 1.f));
    p = q = Vector3(9, 9, 9);
    EXPECT_FALSE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.5f, p, q));
    EXPECT_TRUE(Near(p, Vector3::zero()));
    EXPECT_TRUE(Near(q, Vector3::zero()));
    shape->isActive = true;
    EXPECT_TRUE(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
}

TEST_F(FastColliderTest, ThinTestGivesTheNearestPointOnTheShot) {
    FastCollider* shape = Upright("bone", {0.05f, 0.2f, 5}, 0.1f);
    Vector3 p;
    ASSERT_TRUE(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
    EXPECT_TRUE(Near(p, {0, 0, 5}));
    // A miss of the whole shape reports zero; the capsule itself still writes its nearest point.
    EXPECT_FALSE(shape->IsLineSegmentIntersect({1, 0, 0}, {1, 0, 10}, p));
    EXPECT_TRUE(Near(p, Vector3::zero()));
    EXPECT_FALSE(shape->colliderNodes[0].IsLineSegmentIntersect({1, 0, 0}, {1, 0, 10}, p));
    EXPECT_TRUE(Near(p, {1, 0, 5}));
}

TEST_F(FastColliderTest, SphereReachesTheCapsuleWithBothRadii) {
    FastCollider* shape = Upright("bone", {0, 0, 0}, 0.1f);
    struct Case { const char* name; Vector3 origin; float radius; bool overlap; };
    const Case cases[] = {
        {"beside the axis", {0.25f, 0, 0}, 0.2f, true},
        {"just out of reach", {0.35f, 0, 0}, 0.2f, false},
        {"beyond the end cap", {0, 0.75f, 0}, 0.2f, true},
        {"far above the cap", {0, 0.85f, 0}, 0.2f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(shape->IsSphereOverlapped(c.origin, c.radius), c.overlap) << c.name;
    FastCollider* empty = dg::GameObject::Create("empty")->AddComponent<FastCollider>();
    EXPECT_FALSE(empty->IsSphereOverlapped({0, 0, 0}, 10.f));
}

TEST_F(FastColliderTest, SweptHitPullsBothPointsTwoRadiiTowardTheStart) {
    // The nearest point on the shot lies 0.05 from its start; the pull of 2 x 0.1 is not clamped, so the
    // reported point ends 0.15 behind the start.
    FastCollider* shape = Upright("bone", {0, 0, 0.05f}, 0.1f);
    Vector3 p, q;
    ASSERT_TRUE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    EXPECT_TRUE(Near(p, {0, 0, -0.15f}));
    EXPECT_TRUE(Near(q, {0, 0, -0.15f}));

    // Farther along, the pull shortens the hit by 0.2 along each point's own direction from the start.
    FastCollider* far = Upright("far", {0.1f, 0, 5}, 0.1f);
    ASSERT_TRUE(far->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.05f, p, q));
    EXPECT_TRUE(Near(p, {0, 0, 4.8f}));
    const Vector3 axisPoint(0.1f, 0, 5);
    EXPECT_TRUE(Near(q, axisPoint * (1.f - 0.2f / axisPoint.magnitude())));

    // A miss reports the raw nearest points of shot and axis.
    ASSERT_FALSE(far->colliderNodes[0].IsCylindricalIntersect({1, 0, 0}, {1, 0, 10}, 0.1f, p, q));
    EXPECT_TRUE(Near(p, {1, 0, 5}));
    EXPECT_TRUE(Near(q, {0.1f, 0, 5}));
}

TEST_F(FastColliderTest, SweptHitStartingOnTheAxisStaysFinite) {
    // The shot begins on the capsule's axis: there is no direction to pull along, so the points stay at the start.
    FastCollider* shape = Upright("bone", {0, 0, 0}, 0.1f);
    Vector3 p(9, 9, 9), q(9, 9, 9);
    ASSERT_TRUE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(Near(p, Vector3::zero()));
    EXPECT_TRUE(Near(q, Vector3::zero()));
}

TEST_F(FastColliderTest, ShotAlongTheAxisMeasuresFromItsStart) {
    // Parallel segments take the degenerate branch of the segment distance: the nearest point on the shot is
    // its start when the start lies alongside the capsule, and the capsule's near end projected otherwise.
    FastCollider* shape = Shape("bone", {0, 0.05f, 0}, {0, 0, 2}, {0, 0, 4}, 0.1f);
    struct Case { const char* name; Vector3 from, to; bool hit; Vector3 point; };
    const Case cases[] = {
        {"starting alongside", {0, 0, 3}, {0, 0, 10}, true, {0, 0, 3}},
        {"coming from behind", {0, 0, 0}, {0, 0, 10}, true, {0, 0, 2}},
        {"too far to the side", {0, 0.2f, 3}, {0, 0.2f, 10}, false, {0, 0.2f, 3}},
    };
    for (const Case& c : cases) {
        Vector3 p;
        EXPECT_EQ(shape->colliderNodes[0].IsLineSegmentIntersect(c.from, c.to, p), c.hit) << c.name;
        EXPECT_TRUE(Near(p, c.point)) << c.name;
    }
}

TEST_F(FastColliderTest, WallAnswersSweptShotsLikeThinOnes) {
    FastCollider* wall = Upright("wall", {0, 0, 5}, 0.1f);
    wall->isWall = true;
    FastCollider* body = Upright("body", {0, 0, 5}, 0.1f);
    struct Case { const char* name; float side; };
    const Case cases[] = {{"through", 0.05f}, {"grazing", 0.099f}, {"beside", 0.2f}, {"far", 0.5f}};
    for (const Case& c : cases) {
        const Vector3 from(c.side, 0, 0), to(c.side, 0, 10);
        Vector3 thin, p, q;
        const bool thinHit = wall->IsLineSegmentIntersect(from, to, thin);
        EXPECT_EQ(wall->IsCylindricalIntersect(from, to, 0.3f, p, q), thinHit) << c.name;
    }
    // The same capsule as a body part is reached by the fat bullet beside it.
    Vector3 p, q;
    EXPECT_TRUE(body->IsCylindricalIntersect({0.2f, 0, 0}, {0.2f, 0, 10}, 0.3f, p, q));
}

TEST_F(FastColliderTest, FirstCapsuleInListOrderGivesThePoints) {
    // Two capsules on one bone, the farther one first in the list: both hit, the first listed wins.
    FastCollider* shape = Shape("bone", {0, 0, 0}, {0, 1, 6}, {0, -1, 6}, 0.1f);
    AddCapsule(*shape, {0, 1, 4}, {0, -1, 4}, 0.1f);
    Vector3 p, q;
    ASSERT_TRUE(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
    EXPECT_TRUE(Near(p, {0, 0, 6}));
    ASSERT_TRUE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    EXPECT_TRUE(Near(p, {0, 0, 5.8f}));
    // When the first misses, the second answers.
    shape->colliderNodes[0].firstPt = {3, 1, 6};
    shape->colliderNodes[0].lastPt = {3, -1, 6};
    ASSERT_TRUE(shape->IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
    EXPECT_TRUE(Near(p, {0, 0, 4}));
}

TEST_F(FastColliderTest, SweptTestReadsItsBoneOnceAFrame) {
    FastCollider* shape = Upright("bone", {0, 0, 5}, 0.1f);
    const Vector3 from(0, 0, 0), to(0, 0, 10), aside(2, 0, 0), asideTo(2, 0, 10);
    Vector3 p, q;
    ASSERT_TRUE(shape->IsCylindricalIntersect(from, to, 0.f, p, q));
    shape->transform()->set_position({2, 0, 5});
    // Same frame: the swept test still sees the bone where it was; the thin test sees it where it is.
    EXPECT_TRUE(shape->IsCylindricalIntersect(from, to, 0.f, p, q));
    EXPECT_FALSE(shape->IsCylindricalIntersect(aside, asideTo, 0.f, p, q));
    EXPECT_TRUE(shape->IsLineSegmentIntersect(aside, asideTo, p));
    // The simulate test refills the cache without marking the frame.
    EXPECT_TRUE(shape->colliderNodes[0].SimulateIsCylindricalIntersect(aside, asideTo, 0.f, p, q));
    dg::Engine::Step();
    EXPECT_FALSE(shape->IsCylindricalIntersect(from, to, 0.f, p, q));
    EXPECT_TRUE(shape->IsCylindricalIntersect(aside, asideTo, 0.f, p, q));
}

TEST_F(FastColliderTest, SweptTestsByEndsAnswerAsTheirOwnSegment) {
    // A zombie's hit test asks each shape with the same ends in turn, and the segment they make is kept while the
    // ends stay: every answer by ends must be the one a segment made afresh from them gives, point for point,
    // whichever ends came before (the same, others, ends that differ in one coordinate or only in a zero's sign,
    // the same ends again after others).
    FastCollider* near = Upright("near", {0, 0, 5}, 0.1f);
    FastCollider* aside = Upright("aside", {0.3f, 0, 5}, 0.1f);
    FastCollider* wide = Upright("wide", {0, 0, 5}, 0.6f);
    struct Case { const char* name; Vector3 from, to; float radius; };
    const Case cases[] = {
        {"straight", {0, 0, 0}, {0, 0, 10}, 0.05f},
        {"again", {0, 0, 0}, {0, 0, 10}, 0.05f},
        {"another radius", {0, 0, 0}, {0, 0, 10}, 0.25f},
        {"end moved on x", {0, 0, 0}, {0.6f, 0, 10}, 0.05f},
        {"start moved on y", {0, 0.5f, 0}, {0.6f, 0, 10}, 0.05f},
        {"aside", {0.3f, 0, 0}, {0.3f, 0, 10}, 0.f},
        {"negative zero start", {-0.f, 0, 0}, {0, 0, 10}, 0.05f},
        {"back to the first", {0, 0, 0}, {0, 0, 10}, 0.05f},
        {"short of the capsules", {0, 0, 0}, {0, 0, 4}, 0.05f},
        {"from behind", {0, 0, 10}, {0, 0, 0}, 0.05f},
        {"short again", {0, 0, 0}, {0, 0, 4}, 0.05f},
    };
    for (const Case& c : cases) {
        for (FastCollider* shape : {near, aside, wide}) {
            Vector3 p, q, freshP, freshQ;
            const bool hit = shape->IsCylindricalIntersect(c.from, c.to, c.radius, p, q);
            const bool fresh =
                shape->IsCylindricalIntersect(KelProject::ShotSegment(c.from, c.to), c.radius, freshP, freshQ);
            EXPECT_EQ(hit, fresh) << c.name << ", " << shape->gameObject()->name();
            EXPECT_TRUE(dg::SameBits(p, freshP) && dg::SameBits(q, freshQ)) << c.name << ", " << shape->gameObject()->name();
        }
    }
    // The kept segment is the last ends' own.
    const KelProject::ShotSegment& kept = FastCollider::SweptShot({1, 2, 3}, {4, 5, 6});
    EXPECT_TRUE(dg::SameBits(kept.start, Vector3(1, 2, 3)) && dg::SameBits(kept.end, Vector3(4, 5, 6)));
    EXPECT_TRUE(dg::SameBits(kept.dir, Vector3(3, 3, 3)));
    EXPECT_EQ(kept.dirSqr, 27.f);
    EXPECT_EQ(kept.margin, KelProject::ShotSegment({1, 2, 3}, {4, 5, 6}).margin);
    EXPECT_EQ(&FastCollider::SweptShot({1, 2, 3}, {4, 5, 6}), &kept);
    EXPECT_TRUE(dg::SameBits(FastCollider::SweptShot({1, 2, -0.f}, {4, 5, 6}).end, Vector3(4, 5, 6)));
    EXPECT_TRUE(std::signbit(FastCollider::SweptShot({1, 2, -0.f}, {4, 5, 6}).start.z));
}

TEST_F(FastColliderTest, FirstSweptTestOfTheFirstFrameFillsTheCache) {
    // Frame 0 is a real frame: a fresh capsule must not take its empty cache for this frame's values.
    ASSERT_EQ(dg::Time::frameCount(), 0);
    FastCollider* shape = Upright("bone", {0, 0, 5}, 0.1f);
    Vector3 p, q;
    EXPECT_TRUE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    EXPECT_FALSE(shape->IsCylindricalIntersect({0, 0, -1}, {0, 0, 1}, 0.5f, p, q));
}

TEST_F(FastColliderTest, BoundingSphereNeverTurnsAHitAway) {
    // Long shots from far away past small capsules: the quick reach test must let every real hit through.
    FastCollider* shape = Upright("bone", {0, 0, 0}, 0.1f);
    FastColliderNode& node = shape->colliderNodes[0];
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    int hits = 0, rejected = 0;
    for (int i = 0; i < 4000; ++i) {
        node.firstPt = {u(rng), u(rng), u(rng)};
        node.lastPt = node.firstPt + Vector3(u(rng), u(rng), u(rng)) * 0.3f;
        node.radius = 0.02f + 0.2f * std::fabs(u(rng));
        node.curFrame = -1; // read the changed capsule again
        const Vector3 start = Vector3(u(rng), u(rng), u(rng)) * 150.f;
        const Vector3 end = -start + Vector3(u(rng), u(rng), u(rng)) * 0.5f;
        const float sweep = 0.3f * std::fabs(u(rng));
        Vector3 p, q;
        const bool hit = node.IsCylindricalIntersect(start, end, sweep, p, q);
        const bool may = node.MayReach(start, end, sweep);
        hits += hit;
        rejected += !may;
        if (hit) {
            EXPECT_TRUE(may) << "case " << i;
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(rejected, 200);
}

TEST_F(FastColliderTest, CapsuleOfADestroyedBoneMisses) {
    FastCollider* shape = Upright("bone", {0, 0, 5}, 0.1f);
    FastColliderNode node = shape->colliderNodes[0];
    Vector3 p, q;
    ASSERT_TRUE(node.IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    dg::DestroyImmediate(shape->gameObject());
    EXPECT_FALSE(node.IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p));
    EXPECT_FALSE(node.IsSphereOverlapped({0, 0, 5}, 1.f));
    // The swept test answers from this frame's cache until the next frame, then misses with zero points.
    EXPECT_TRUE(node.IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    dg::Engine::Step();
    EXPECT_FALSE(node.IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    EXPECT_TRUE(Near(p, Vector3::zero()));
    EXPECT_FALSE(node.SimulateIsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
}

TEST_F(FastColliderTest, BonePathsByReferencePoint) {
    using B = KelProject::BonePartName;
    struct Case { B part; const char* path; };
    const Case cases[] = {
        {B::Root, "Bip001"},
        {B::AbdominalLowCenter, "Bip001/Bip001 Pelvis/Bip001 Spine"},
        {B::Head, "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head"},
        {B::HeadTop,
         "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head/Bip001 HeadNub"},
        {B::ForeArmLeft, "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 L Clavicle/"
                         "Bip001 L UpperArm/Bip001 L Forearm"},
        {B::FingerthumbTopRightHand,
         "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 R Clavicle/"
         "Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand/Bip001 R Finger0/Bip001 R Finger01/Bip001 R Finger02/"
         "Bip001 R Finger0Nub"},
        {B::ThighLeft, "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh"},
        {B::ToeTopRight, "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh/Bip001 R Calf/Bip001 R Foot/Bip001 R Toe0/"
                         "Bip001 R Toe0Nub"},
        {static_cast<B>(36), ""},
        {static_cast<B>(-1), ""},
        {static_cast<B>(2147483647), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelProject::ZombieBone::GetNameByBonePartName(c.part), c.path) << static_cast<int>(c.part);
    }
    // Every row has a path and no two share one.
    std::set<std::string> seen;
    for (int i = 0; i < 36; ++i) {
        const std::string& path = KelProject::ZombieBone::GetNameByBonePartName(static_cast<B>(i));
        EXPECT_EQ(path.rfind("Bip001", 0), 0u) << i;
        EXPECT_TRUE(seen.insert(path).second) << i;
    }
}

} // namespace
