// Character joints: a ragdoll-style chain hangs within its limits under gravity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "PhysicsFixture.h"

namespace {

using dg::Quaternion;
using dg::Vector3;

class JointTest : public physics_test::PhysicsTest {
protected:
    // A horizontal link of length 1 along x, its left end at `left`.
    static dg::GameObject* Link(const std::string& name, Vector3 left) {
        dg::GameObject* g = Capsule(name, left + Vector3(0.5f, 0, 0), 0.08f, 1.f, 0);
        Body(g, 1.f);
        return g;
    }
    static dg::CharacterJoint* Join(dg::GameObject* g, dg::Rigidbody* parent, float low, float high, float swing1, float swing2) {
        auto* j = g->AddComponent<dg::CharacterJoint>();
        j->connectedBody = parent;
        j->anchor = {-0.5f, 0, 0};
        j->axis = {0, 0, 1};
        j->swingAxis = {0, 1, 0};
        j->lowTwistLimit.limit = low;
        j->highTwistLimit.limit = high;
        j->swing1Limit.limit = swing1;
        j->swing2Limit.limit = swing2;
        return j;
    }
    // Angle in degrees about the world z axis of `child` relative to `parent`, and how far off that axis the
    // relative turn strays.
    static void Relative(Quaternion parent, Quaternion child, float& aboutZ, float& offAxis) {
        Quaternion rel = Quaternion::Inverse(parent) * child;
        if (rel.w < 0) rel = {-rel.x, -rel.y, -rel.z, -rel.w};
        aboutZ = 2.f * std::atan2(rel.z, rel.w) * dg::Mathf::Rad2Deg;
        offAxis = std::sqrt(rel.x * rel.x + rel.y * rel.y);
    }
};

TEST_F(JointTest, AChainHangsAtItsTwistLimitsAndStaysJoined) {
    const float low = -20.f, high = 45.f;
    dg::GameObject* a = Link("a", {0, 0, 0});
    dg::GameObject* b = Link("b", {1, 0, 0});
    dg::GameObject* c = Link("c", {2, 0, 0});
    Join(a, nullptr, low, high, 0, 0);
    Join(b, a->GetComponent<dg::Rigidbody>(), low, high, 0, 0);
    Join(c, b->GetComponent<dg::Rigidbody>(), low, high, 0, 0);
    dg::GameObject* links[] = {a, b, c};
    float lowest = 0.f;
    for (int step = 0; step < 200; ++step) {
        dg::Engine::Step();
        for (int i = 0; i < 3; ++i) {
            Quaternion parent = i == 0 ? Quaternion::identity() : links[i - 1]->transform()->rotation();
            float angle, off;
            Relative(parent, links[i]->transform()->rotation(), angle, off);
            // A falling chain may swing one step's worth past a limit before the solver pulls it back.
            ASSERT_GE(angle, low - 6.f) << "link " << i << " step " << step;
            ASSERT_LE(angle, high + 6.f) << "link " << i << " step " << step;
            ASSERT_LT(off, 0.05f) << "link " << i << " step " << step;
            // The joint keeps the ends together.
            Vector3 leftEnd = links[i]->transform()->TransformPoint({-0.5f, 0, 0});
            Vector3 socket = i == 0 ? Vector3() : links[i - 1]->transform()->TransformPoint({0.5f, 0, 0});
            ASSERT_LT((leftEnd - socket).magnitude(), 0.03f) << "link " << i << " step " << step;
            lowest = std::min(lowest, angle);
        }
    }
    // Gravity bends every joint down to its low limit, and the chain ends at rest there.
    for (int i = 0; i < 3; ++i) {
        Quaternion parent = i == 0 ? Quaternion::identity() : links[i - 1]->transform()->rotation();
        float angle, off;
        Relative(parent, links[i]->transform()->rotation(), angle, off);
        EXPECT_NEAR(angle, low, 2.f) << "link " << i;
    }
    EXPECT_LT(c->transform()->position().y, -1.f);
}

TEST_F(JointTest, SwingLimitsHoldALinkOffItsAxis) {
    // The link's twist axis runs along it; it swings down about z (the second swing) and stops at 30 degrees.
    dg::GameObject* a = Link("a", {0, 0, 0});
    auto* j = a->AddComponent<dg::CharacterJoint>();
    j->anchor = {-0.5f, 0, 0};
    j->axis = {1, 0, 0};
    j->swingAxis = {0, 1, 0};
    j->lowTwistLimit.limit = -5.f;
    j->highTwistLimit.limit = 5.f;
    j->swing1Limit.limit = 10.f;
    j->swing2Limit.limit = 30.f;
    dg::Engine::Step(150);
    Vector3 along = a->transform()->rotation() * Vector3::right();
    float droop = std::asin(-along.y) * dg::Mathf::Rad2Deg;
    EXPECT_NEAR(droop, 30.f, 3.f);
    EXPECT_LT((a->transform()->TransformPoint({-0.5f, 0, 0})).magnitude(), 0.03f);
}

TEST_F(JointTest, AJointWaitsForItsBodiesAndFollowsAKinematicParent) {
    dg::GameObject* holder = Box("holder", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    dg::GameObject* a = Link("a", {0, 0, 0});
    auto* j = Join(a, nullptr, -10.f, 10.f, 0, 0);
    dg::Rigidbody* hold = Body(holder);
    hold->set_isKinematic(true);
    j->connectedBody = hold;
    j->Rebuild();
    dg::Engine::Step();
    ASSERT_TRUE(j->isConnected());
    for (int i = 0; i < 100; ++i) {
        holder->transform()->set_position({0, 0, i * 0.02f});
        dg::Engine::Step();
    }
    Vector3 leftEnd = a->transform()->TransformPoint({-0.5f, 0, 0});
    EXPECT_LT((leftEnd - holder->transform()->position()).magnitude(), 0.05f);
    // Without its own body the joint holds nothing.
    dg::DestroyImmediate(a->GetComponent<dg::Rigidbody>());
    dg::Engine::Step();
    EXPECT_FALSE(j->isConnected());
}

TEST_F(JointTest, AJointBreaksUnderMoreThanItsBreakForce) {
    dg::GameObject* a = Link("a", {0, 0, 0});
    a->GetComponent<dg::Rigidbody>()->set_mass(10.f);
    auto* j = Join(a, nullptr, -10.f, 10.f, 0, 0);
    j->breakForce = 5.f; // far less than the 98 N the link weighs
    dg::Engine::Step(5);
    EXPECT_EQ(a->GetComponent<dg::CharacterJoint>(), nullptr);
    dg::Engine::Step(20);
    EXPECT_LT(a->transform()->position().y, -0.5f);
}

} // namespace
