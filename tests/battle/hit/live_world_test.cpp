// The world values behind the thin and sphere tests, and the screens ahead of the exact tests: a bone's every
// change is seen at once, and a shape's tests answer exactly as its capsules' exact tests do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "HitFixture.h"
#include "foundation/VorFramework/MathfEx.h"

namespace {

using dg::Vector3;
using hit_test::Near;
using KelProject::FastCollider;
using KelProject::FastColliderNode;

class LiveWorldTest : public hit_test::HitTest {};

::testing::AssertionResult SameBits(Vector3 a, Vector3 b) {
    if (std::memcmp(&a, &b, sizeof(Vector3)) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") differs from (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST_F(LiveWorldTest, ThinAndSphereTestsSeeEveryChangeAtOnce) {
    // A capsule read once by the thin and sphere tests, then changed within the same frame: the next tests
    // must answer for the capsule as it is now.
    struct Scene {
        dg::GameObject* parent;
        dg::GameObject* bone;  // at (0, 0, 5) below parent, carrying the capsule
        dg::GameObject* other; // a bone at (3, 0, 5)
        FastColliderNode node; // upright, half a unit each way, radius 0.1
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Vector3 from, to;   // a shot that misses before the change
        bool hit;           // and hits after it
        Vector3 point;      // nearest point on the shot after it
    };
    const Case cases[] = {
        {"bone moved", [](Scene& s) { s.bone->transform()->set_position({2, 0, 5}); }, {2, 0, 0}, {2, 0, 10}, true,
         {2, 0, 5}},
        {"parent moved", [](Scene& s) { s.parent->transform()->set_position({2, 0, 0}); }, {2, 0, 0}, {2, 0, 10},
         true, {2, 0, 5}},
        {"parent turned", [](Scene& s) { s.parent->transform()->set_localEulerAngles({0, 90, 0}); }, {0, 0, 0},
         {10, 0, 0}, true, {5, 0, 0}},
        {"parent scaled on x", [](Scene& s) { s.parent->transform()->set_localScale({2, 1, 1}); }, {0.15f, 0, 0},
         {0.15f, 0, 10}, true, {0.15f, 0, 5}},
        {"bone taken by another parent",
         [](Scene& s) { s.bone->transform()->SetParent(s.other->transform(), false); }, {3, 0, 0}, {3, 0, 10}, true,
         {3, 0, 10}},
        {"ends moved", [](Scene& s) { s.node.firstPt = {2, 0.5f, 0}; s.node.lastPt = {2, -0.5f, 0}; }, {2, 0, 0},
         {2, 0, 10}, true, {2, 0, 5}},
        {"radius grown", [](Scene& s) { s.node.radius = 0.2f; }, {0.15f, 0, 0}, {0.15f, 0, 10}, true,
         {0.15f, 0, 5}},
        {"put on another bone", [](Scene& s) { s.node.transform = s.other->transform(); }, {3, 0, 0}, {3, 0, 10},
         true, {3, 0, 5}},
        {"bone destroyed", [](Scene& s) { dg::DestroyImmediate(s.bone); }, {0, 0, 0}, {0, 0, 10}, false,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        Scene s;
        s.parent = dg::GameObject::Create("parent");
        s.bone = dg::GameObject::Create("bone");
        s.bone->transform()->SetParent(s.parent->transform(), false);
        s.bone->transform()->set_localPosition({0, 0, 5});
        s.other = dg::GameObject::Create("other");
        s.other->transform()->set_position({3, 0, 5});
        s.node.Init("Node 0", s.bone->transform());
        s.node.firstPt = {0, 0.5f, 0};
        s.node.lastPt = {0, -0.5f, 0};
        s.node.radius = 0.1f;

        Vector3 p;
        const bool wasHit = s.node.IsLineSegmentIntersect(c.from, c.to, p);
        const bool wasOverlap = s.node.IsSphereOverlapped(c.point, 0.01f);
        ASSERT_TRUE(s.node.IsLineSegmentIntersect({0, 0, 0}, {0, 0, 10}, p)) << c.name; // the capsule as it was
        c.change(s);
        EXPECT_EQ(s.node.IsLineSegmentIntersect(c.from, c.to, p), c.hit) << c.name;
        EXPECT_TRUE(Near(p, c.point)) << c.name;
        Vector3 screened(9, 9, 9);
        EXPECT_EQ(s.node.IsLineSegmentIntersectScreened(KelProject::ShotSegment(c.from, c.to), screened), c.hit)
            << c.name;
        if (c.hit) {
            EXPECT_TRUE(Near(screened, c.point)) << c.name;
        }
        EXPECT_EQ(s.node.IsSphereOverlapped(c.point, 0.01f), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FALSE(wasHit) << c.name << ": the shot should have missed before the change";
            EXPECT_FALSE(wasOverlap) << c.name;
        }
    }
}

TEST_F(LiveWorldTest, MirroredBoneReachesAsFarAsItsSize) {
    // A bone mirrored on x has a negative world radius; the exact tests square it, so a shot past the end cap
    // within the radius's size still hits, for shape tests screened by their bounding spheres too.
    FastCollider* shape = Upright("mirrored", {0, 0, 5}, 0.1f);
    shape->transform()->set_localScale({-1, 1, 1});
    ASSERT_FLOAT_EQ(shape->colliderNodes[0].GetWorldRadius(), -0.1f);
    struct Case { const char* name; bool thin; float y; float sweep; bool hit; };
    const Case cases[] = {
        {"thin, past the cap", true, 0.55f, 0.f, true},
        {"thin, beyond reach", true, 0.65f, 0.f, false},
        {"swept, past the cap", false, 0.55f, 0.f, true},
        // The swept reach is the sum of the two radii, -0.1 + 0.3: the fat bullet reaches 0.2 from the end.
        {"swept fat, past the cap", false, 0.68f, 0.3f, true},
        {"swept fat, beyond reach", false, 0.75f, 0.3f, false},
    };
    for (const Case& c : cases) {
        const Vector3 from(0, c.y, 0), to(0, c.y, 10);
        Vector3 p, q;
        const bool hit = c.thin ? shape->IsLineSegmentIntersect(from, to, p)
                              : shape->IsCylindricalIntersect(from, to, c.sweep, p, q);
        EXPECT_EQ(hit, c.hit) << c.name;
    }
}

TEST_F(LiveWorldTest, SimulateRefillHoldsForTheRestOfTheFrame) {
    // The simulate test refills the frame's cache with the bone as it is now; the shape's swept tests later in
    // the frame answer from that refill, the bounding sphere included.
    FastCollider* shape = Upright("bone", {0, 0, 5}, 0.1f);
    Vector3 p, q;
    ASSERT_TRUE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
    shape->transform()->set_position({4, 0, 5});
    EXPECT_FALSE(shape->IsCylindricalIntersect({4, 0, 0}, {4, 0, 10}, 0.f, p, q));
    shape->colliderNodes[0].SimulateIsCylindricalIntersect({0, 0, 0}, {0, 0, 1}, 0.f, p, q);
    EXPECT_TRUE(shape->IsCylindricalIntersect({4, 0, 0}, {4, 0, 10}, 0.f, p, q));
    EXPECT_TRUE(Near(p, {4, 0, 4.8f}));
    EXPECT_FALSE(shape->IsCylindricalIntersect({0, 0, 0}, {0, 0, 10}, 0.f, p, q));
}

// Shapes on turned, scaled (some mirrored) bones scattered near the origin and thousands of units away, and
// shots through them: most pass far off, many graze a capsule within a few millionths of its reach.
class ScreenTest : public LiveWorldTest {
protected:
    void SetUp() override {
        LiveWorldTest::SetUp();
        std::uniform_real_distribution<float> u(-1.f, 1.f);
        const float bases[] = {0.f, 300.f, 4000.f, 20000.f};
        for (int i = 0; i < 24; ++i) {
            const float base = bases[i % 4];
            dg::GameObject* parent = dg::GameObject::Create("parent");
            parent->transform()->set_position(Vector3(u(rng), u(rng), u(rng)) * 3.f + Vector3(base, 0, -base));
            parent->transform()->set_localEulerAngles(Vector3(u(rng), u(rng), u(rng)) * 180.f);
            const float mirror = i % 5 < 2 ? -1.f : 1.f;
            parent->transform()->set_localScale(
                {mirror * (1.f + 0.5f * u(rng)), 1.f + 0.5f * u(rng), 1.f + 0.5f * u(rng)});
            FastCollider* shape = Shape("bone", Vector3(u(rng), u(rng), u(rng)), Vector3(u(rng), u(rng), u(rng)) * 0.3f,
                                        Vector3(u(rng), u(rng), u(rng)) * 0.3f, 0.03f + 0.15f * std::fabs(u(rng)),
                                        parent->transform());
            for (int extra = i % 3; extra > 0; --extra) {
                AddCapsule(*shape, Vector3(u(rng), u(rng), u(rng)) * 0.3f, Vector3(u(rng), u(rng), u(rng)) * 0.3f,
                           0.03f + 0.15f * std::fabs(u(rng)));
            }
            shapes.push_back(shape);
        }
    }

    // Shots at a random capsule's reach, within a few millionths of it: past a point of its axis, square to both
    // shot and axis, so that nowhere else does the shot pass nearer; or past the tip of an end cap, square to
    // the axis, where the capsule touches its bounding sphere. Every fourth shot crosses the scene at random.
    void Shot(int i, float sweep, Vector3& from, Vector3& to) {
        std::uniform_real_distribution<float> u(-1.f, 1.f);
        Vector3 dir = Vector3::Normalize(Vector3(u(rng), u(rng), u(rng)) + Vector3(0.01f, 0, 0));
        // Every kind of shot meets every shape, near the origin and far out.
        const FastCollider* shape = shapes[static_cast<std::size_t>(i / 4) % shapes.size()];
        const FastColliderNode& node =
            shape->colliderNodes[static_cast<std::size_t>(i / 7) % shape->colliderNodes.size()];
        const Vector3 a = node.GetWorldFirstPt(), b = node.GetWorldLastPt();
        const float reach = std::fabs(node.GetWorldRadius() + sweep) * (1.f + 4e-6f * u(rng));
        const Vector3 axis = Vector3::Normalize(b - a);
        Vector3 pass;
        switch (i % 4) {
        case 3:
            from = Vector3::Lerp(a, b, std::fabs(u(rng))) - dir * 30.f + Vector3(u(rng), u(rng), u(rng));
            to = from + dir * 60.f;
            return;
        case 2:
            if (axis.sqrMagnitude() > 0.f) {
                dir = Vector3::Normalize(Vector3::Cross(axis, dir));
                pass = b + axis * reach;
                break;
            }
            [[fallthrough]];
        default: {
            Vector3 side = Vector3::Normalize(Vector3::Cross(dir, b - a));
            if (side.sqrMagnitude() == 0.f) side = Vector3::Normalize(Vector3::Cross(dir, {0, 1, 0}));
            pass = Vector3::Lerp(a, b, 0.1f + 0.8f * std::fabs(u(rng))) + side * reach;
        }
        }
        from = pass - dir * (1.f + 40.f * std::fabs(u(rng)));
        to = pass + dir * (1.f + 40.f * std::fabs(u(rng)));
    }

    std::mt19937 rng{2026};
    std::vector<FastCollider*> shapes;
};

TEST_F(ScreenTest, ShapeThinTestAnswersAsItsCapsules) {
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        Vector3 from, to;
        Shot(i, 0.f, from, to);
        for (FastCollider* shape : shapes) {
            // The capsules' thin test, on world values read straight from the bones.
            bool expected = false;
            Vector3 expectedPt;
            for (const FastColliderNode& node : shape->colliderNodes) {
                Vector3 p, q;
                const float r = node.GetWorldRadius();
                if (VorFramework::MathfEx::SqrDistanceSegmentToSegment(from, to, node.GetWorldFirstPt(),
                                                                       node.GetWorldLastPt(), p, q) < r * r) {
                    expected = true;
                    expectedPt = p;
                    break;
                }
            }
            Vector3 point(9, 9, 9);
            ASSERT_EQ(shape->IsLineSegmentIntersect(from, to, point), expected) << "shot " << i;
            ASSERT_TRUE(SameBits(point, expectedPt)) << "shot " << i;
            hits += expected;
        }
    }
    EXPECT_GT(hits, 300);
}

TEST_F(ScreenTest, ShapeSweptTestAnswersAsItsCapsules) {
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        const float sweep = i % 2 == 0 ? 0.05f : 0.3f;
        Vector3 from, to;
        Shot(i, sweep, from, to);
        for (FastCollider* shape : shapes) {
            // The capsules' own swept tests, without the bounding sphere.
            bool expected = false;
            Vector3 expectedP, expectedQ;
            for (FastColliderNode& node : shape->colliderNodes) {
                Vector3 p, q;
                if (node.IsCylindricalIntersect(from, to, sweep, p, q)) {
                    expected = true;
                    expectedP = p;
                    expectedQ = q;
                    break;
                }
            }
            Vector3 p(9, 9, 9), q(9, 9, 9);
            ASSERT_EQ(shape->IsCylindricalIntersect(from, to, sweep, p, q), expected) << "shot " << i;
            ASSERT_TRUE(SameBits(p, expectedP)) << "shot " << i;
            ASSERT_TRUE(SameBits(q, expectedQ)) << "shot " << i;
            hits += expected;
        }
    }
    EXPECT_GT(hits, 300);
}

} // namespace
