// The thin test after the bones moved: a capsule is read from its bone afresh (its world matrix rebuilt) only
// when the shot can reach it at some pose of the bones between it and the zombie's root, so a crowd's first
// shot after an animation step rebuilds only the zombies it passes. Nothing may be missed for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "HitFixture.h"
#include "engine/math/Quaternion.h"
#include "foundation/KelUtil.h"
#include "foundation/VorFramework/MathfEx.h"

namespace {

using dg::Quaternion;
using hit_test::Near;
using dg::Vector3;
using KelProject::FastCollider;
using KelProject::FastColliderNode;
using KelProject::KelUtil;

// A zombie root with a three-bone arm: hips at (0, 1, 0), upper arm at (0.3, 0.4, 0), forearm hanging below it
// carrying a capsule 0.3 long, radius 0.05; and a body capsule on the hips.
struct Arm {
    dg::Transform* root = nullptr;
    dg::Transform* hips = nullptr;
    dg::Transform* upper = nullptr;
    FastCollider* body = nullptr;
    FastCollider* forearm = nullptr;
};

class MovedBonesTest : public hit_test::HitTest {
protected:
    static Arm MakeArm(Vector3 at) {
        Arm a;
        dg::GameObject* root = dg::GameObject::Create("zombie");
        root->transform()->set_position(at);
        root->AddComponent<KelProject::ZombieBase>();
        a.root = root->transform();
        a.body = Shape("hips", {0, 1, 0}, {0, 0.3f, 0}, {0, -0.3f, 0}, 0.15f, a.root);
        a.hips = a.body->transform();
        dg::GameObject* upper = dg::GameObject::Create("upper");
        upper->transform()->SetParent(a.hips, false);
        upper->transform()->set_localPosition({0.3f, 0.4f, 0});
        a.upper = upper->transform();
        a.forearm = Shape("forearm", {0, -0.3f, 0}, {0, 0, 0}, {0, -0.3f, 0}, 0.05f, a.upper);
        return a;
    }
    // The same pose on both arms.
    static void Pose(Arm& a, Quaternion hips, Quaternion upper, Quaternion forearm, Vector3 rootAt, Vector3 upperScale) {
        a.hips->set_localRotation(hips);
        a.upper->set_localRotation(upper);
        a.upper->set_localScale(upperScale);
        a.forearm->transform()->set_localRotation(forearm);
        a.root->set_position(rootAt);
    }
    static std::uint64_t Refills() { return FastColliderNode::LiveRefills(); }
};

TEST_F(MovedBonesTest, AHitIsFoundOnBonesMovedSinceTheLastQuery) {
    // The twin, far off to the side, takes the same poses and tells where the arm's capsule is without the
    // tested arm's bones being read.
    Arm arm = MakeArm({0, 0, 5});
    Arm twin = MakeArm({40, 0, 5});
    const Vector3 offset(40, 0, 0);
    std::vector<dg::Ref<FastCollider>> shapes{dg::Ref<FastCollider>(arm.body), dg::Ref<FastCollider>(arm.forearm)};
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> touched;
    KelUtil::GetColForGun({0, 1, 0}, {0, 1, 30}, shapes, 0.f, points, touched); // every capsule read once

    // Stretched straight up, every bone in line, the forearm's far cap lies on the bound's edge (1 + 0.5 + 0.3 +
    // 0.3 + 0.05 from the root): a shot grazing it just inside still hits.
    {
        const Quaternion h = Quaternion::Euler(0, 0, 36.869898f); // turns the upper arm's place onto the hips' y
        const Quaternion u = Quaternion::Inverse(h) * Quaternion::Euler(0, 0, 180.f);
        Pose(arm, h, u, Quaternion::identity(), {0, 0, 5}, Vector3::one());
        Pose(twin, h, u, Quaternion::identity(), offset + Vector3(0, 0, 5), Vector3::one());
        const FastColliderNode& seen = twin.forearm->colliderNodes[0];
        const Vector3 tip = seen.GetWorldLastPt() - offset;
        ASSERT_TRUE(Near(tip, {0, 2.1f, 5}, 1e-4f));
        const Vector3 through = tip + Vector3(0, seen.GetWorldRadius() * 0.9999f, 0);
        Vector3 point;
        EXPECT_TRUE(arm.forearm->IsLineSegmentIntersect(through - Vector3(10, 0, 0), through + Vector3(10, 0, 0), point));
    }

    // A shot grazing the forearm's capsule just inside its radius hits and just outside misses, in poses that
    // swing the arm far from where it was read: turned at each joint, the upper arm scaled, the root walked on.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> angle(-180.f, 180.f), step(-0.5f, 0.5f), grow(0.5f, 1.6f);
    int hits = 0, misses = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const Quaternion h = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Quaternion u = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Quaternion f = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Vector3 at(step(rng), 0, 5 + step(rng));
        const Vector3 scale(grow(rng), grow(rng), grow(rng));
        Pose(arm, h, u, f, at, scale);
        Pose(twin, h, u, f, at + offset, scale);
        const FastColliderNode& seen = twin.forearm->colliderNodes[0];
        const Vector3 a = seen.GetWorldFirstPt() - offset, b = seen.GetWorldLastPt() - offset;
        const float r = seen.GetWorldRadius();
        const Vector3 axis = Vector3::Normalize(b - a);
        const Vector3 side = Vector3::Normalize(Vector3::Cross(axis, Vector3(0.3f, 0.8f, 0.5f)));
        const Vector3 along = Vector3::Cross(axis, side);
        const bool inside = trial % 2 == 0;
        const Vector3 through = (a + b) * 0.5f + side * (r * (inside ? 0.99f : 1.01f));
        const Vector3 from = through - along * 10.f, to = through + along * 10.f;

        const std::uint64_t before = Refills();
        Vector3 point;
        const bool found = arm.forearm->IsLineSegmentIntersect(from, to, point);
        const bool reached = Refills() != before;
        Vector3 exactPoint;
        const bool exact = arm.forearm->colliderNodes[0].IsLineSegmentIntersect(from, to, exactPoint);
        ASSERT_EQ(found, exact) << "trial " << trial;
        EXPECT_EQ(found, inside) << "trial " << trial;
        EXPECT_TRUE(reached) << "trial " << trial << ": a shot this close reaches the bound";
        if (found) EXPECT_TRUE(Near(point, exactPoint, 0.f)) << "trial " << trial;
        hits += found;
        misses += !found;
    }
    EXPECT_EQ(hits, 100);
    EXPECT_EQ(misses, 100);
}

TEST_F(MovedBonesTest, ZombiesTheShotDoesNotReachAreNotRebuilt) {
    // Three zombies side by side, all moved after the first query; a shot at one rebuilds its capsules only.
    std::vector<Arm> arms{MakeArm({-3, 0, 6}), MakeArm({0, 0, 6}), MakeArm({3, 0, 6})};
    std::vector<dg::Ref<FastCollider>> shapes;
    for (const Arm& a : arms) {
        shapes.emplace_back(a.body);
        shapes.emplace_back(a.forearm);
    }
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> touched;
    const Vector3 eye(0, 1.2f, 0);
    KelUtil::GetColForGun(eye, {0, 1.2f, 30}, shapes, 0.f, points, touched);

    struct Case { const char* name; Vector3 aim; std::uint64_t rebuilt; std::size_t touched; };
    const Case cases[] = {
        {"at the middle zombie's body", {0, 1.2f, 6}, 2, 1},
        {"at the right zombie's body", {3, 1.2f, 6}, 2, 1},
        {"over every head", {0, 4.f, 6}, 0, 0},
    };
    for (const Case& c : cases) {
        for (Arm& a : arms) a.root->set_position(a.root->position() + Vector3(0, 0, 0.01f)); // the crowd walks
        for (Arm& a : arms) a.hips->set_localRotation(Quaternion::Euler(0, 10.f, 0));
        points.clear();
        touched.clear();
        const std::uint64_t before = Refills();
        KelUtil::GetColForGun(eye, eye + Vector3::Normalize(c.aim - eye) * 30.f, shapes, 0.f, points, touched);
        EXPECT_EQ(Refills() - before, c.rebuilt) << c.name;
        EXPECT_EQ(touched.size(), c.touched) << c.name;
        // The bones stand still now: the same query again reads nothing afresh and answers the same.
        const std::size_t first = touched.size();
        touched.clear();
        const std::uint64_t steady = Refills();
        KelUtil::GetColForGun(eye, eye + Vector3::Normalize(c.aim - eye) * 30.f, shapes, 0.f, points, touched);
        EXPECT_EQ(Refills(), steady) << c.name;
        EXPECT_EQ(touched.size(), first) << c.name;
    }
}

TEST_F(MovedBonesTest, EachShotIsJudgedAgainstTheZombiesReachAfresh) {
    // A zombie's reach is tested once a shot for all its capsules. Shots made one after another in the same
    // place, with no bone moved between them, and shots after the bones turned (which leaves the reach's lengths
    // as they were) must each get the exact test's answer: none may take an earlier shot's verdict.
    std::vector<Arm> arms{MakeArm({-1.5f, 0, 6}), MakeArm({1.5f, 0, 6})};
    std::vector<dg::Ref<FastCollider>> shapes;
    for (const Arm& a : arms) {
        shapes.emplace_back(a.body);
        shapes.emplace_back(a.forearm);
    }
    const Vector3 eye(0, 1.2f, 0);
    struct Shot { const char* name; Vector3 aim; bool turnFirst; bool hits; };
    const Shot shots[] = {
        {"over every head", {0, 5.f, 6}, false, false},
        {"at the left zombie's hips", {-1.5f, 1.f, 6}, false, true},
        {"over every head again", {0, 5.f, 6}, false, false},
        {"at the right zombie's hips", {1.5f, 1.f, 6}, false, true},
        {"at the right zombie's hips after a turn", {1.5f, 1.f, 6}, true, true},
        {"between the two after a turn", {0, 1.f, 6}, true, false},
        {"at the left zombie's hips after a turn", {-1.5f, 1.f, 6}, true, true},
    };
    float turn = 0.f;
    for (const Shot& s : shots) {
        if (s.turnFirst) {
            turn += 25.f;
            for (Arm& a : arms) a.hips->set_localRotation(Quaternion::Euler(0, turn, 0));
        }
        const Vector3 to = eye + Vector3::Normalize(s.aim - eye) * 30.f;
        std::vector<Vector3> points;
        std::vector<dg::Ref<FastCollider>> touched;
        KelUtil::GetColForGun(eye, to, shapes, 0.f, points, touched);
        std::vector<dg::Ref<FastCollider>> exact;
        for (const dg::Ref<FastCollider>& shape : shapes) {
            Vector3 point;
            if (shape->colliderNodes[0].IsLineSegmentIntersect(eye, to, point)) exact.push_back(shape);
        }
        EXPECT_EQ(touched, exact) << s.name;
        EXPECT_EQ(!exact.empty(), s.hits) << s.name;
    }

    // One shot object tested again after the zombie walked into it: the answer it got before the move is gone.
    const KelProject::ShotSegment shot(eye, {-1.5f, 1.2f, 30});
    Vector3 point;
    ASSERT_FALSE(arms[1].body->IsLineSegmentIntersect(shot, point));
    arms[1].root->set_position({-0.6f, 0, 12}); // the shot passes (-0.6, 1.2, 12)
    EXPECT_TRUE(arms[1].body->IsLineSegmentIntersect(shot, point));
}

TEST_F(MovedBonesTest, AZombieWhoseBonesMovedOutOfItsOldReachIsStillHit) {
    // A shot far from the zombie is turned away by the zombie's reach as a whole; then a bone is stretched,
    // scaled, re-authored, moved to another zombie or cut from its chain, so that the forearm's capsule lies
    // far outside the reach the zombie had. A shot through the capsule's new place must hit it, at the point
    // the exact test gives, and one passing just outside must miss.
    struct Case {
        const char* name;
        std::function<void(Arm& arm, Arm& other)> change;
    };
    const Case cases[] = {
        {"the hips' place pushed out", [](Arm& a, Arm&) { a.hips->set_localPosition({0, 1, 7}); }},
        {"the upper arm's place pushed out", [](Arm& a, Arm&) { a.upper->set_localPosition({6, 0.4f, 0}); }},
        {"the upper arm scaled up", [](Arm& a, Arm&) { a.upper->set_localScale({12, 12, 12}); }},
        {"the forearm's capsule lengthened",
         [](Arm& a, Arm&) { a.forearm->colliderNodes[0].lastPt = Vector3(0, -9, 0); }},
        {"the forearm's capsule made fat", [](Arm& a, Arm&) { a.forearm->colliderNodes[0].radius = 6.f; }},
        {"the forearm moved onto another zombie",
         [](Arm& a, Arm& other) { a.forearm->transform()->SetParent(other.hips, false); }},
        {"the forearm hung from the root and the upper arm destroyed",
         [](Arm& a, Arm&) {
             a.forearm->transform()->SetParent(a.root, false);
             a.forearm->transform()->set_localPosition({-7, 1, 0});
             dg::DestroyImmediate(a.upper->gameObject());
         }},
        {"the zombie put under a scaled parent",
         [](Arm& a, Arm&) {
             dg::Transform* group = dg::GameObject::Create("group")->transform();
             group->set_localScale({4, 4, 4});
             a.root->SetParent(group, false);
         }},
    };
    for (const Case& c : cases) {
        Arm arm = MakeArm({0, 0, 5});
        Arm other = MakeArm({30, 0, 5});
        std::vector<dg::Ref<FastCollider>> shapes{dg::Ref<FastCollider>(arm.body), dg::Ref<FastCollider>(arm.forearm)};
        std::vector<Vector3> points;
        std::vector<dg::Ref<FastCollider>> touched;
        KelUtil::GetColForGun({0, 1, 0}, {0, 1, 30}, shapes, 0.f, points, touched);
        ASSERT_EQ(touched.size(), 1u) << c.name << ": the body is hit before the change";
        Vector3 point;
        ASSERT_FALSE(arm.forearm->IsLineSegmentIntersect({-20, 12, 5}, {20, 12, 5}, point)) << c.name;

        c.change(arm, other);
        const FastColliderNode& node = arm.forearm->colliderNodes[0];
        const Vector3 a = node.GetWorldFirstPt(), b = node.GetWorldLastPt();
        const float r = node.GetWorldRadius();
        const Vector3 axis = Vector3::Normalize(b - a);
        const Vector3 side = Vector3::Normalize(Vector3::Cross(axis, Vector3(0.3f, 0.8f, 0.5f)));
        const Vector3 along = Vector3::Cross(axis, side);
        for (const bool inside : {true, false}) {
            const Vector3 through = (a + b) * 0.5f + side * (r * (inside ? 0.99f : 1.01f));
            const Vector3 from = through - along * 10.f, to = through + along * 10.f;
            int where = 0;
            ASSERT_GT(VorFramework::MathfEx::SqrDistancePointToSegment({0, 0, 5}, from, to, where), 3.f * 3.f)
                << c.name << ": the shot passes outside the zombie's old reach (2.15 around its root)";
            Vector3 exactPoint;
            const bool exact = node.IsLineSegmentIntersect(from, to, exactPoint);
            ASSERT_EQ(exact, inside) << c.name;
            EXPECT_EQ(arm.forearm->IsLineSegmentIntersect(from, to, point), inside) << c.name << (inside ? " inside" : " outside");
            if (inside) {
                EXPECT_TRUE(Near(point, exactPoint, 0.f)) << c.name;
            }
            points.clear();
            touched.clear();
            KelUtil::GetColForGun(from, to, shapes, 0.f, points, touched);
            EXPECT_EQ(std::count(touched.begin(), touched.end(), dg::Ref<FastCollider>(arm.forearm)), inside ? 1 : 0)
                << c.name << (inside ? " inside" : " outside") << ", in the crowd query";
        }
    }
}

} // namespace
