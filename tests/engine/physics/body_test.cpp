// Rigid bodies: gravity, forces, drag, freezing, centre of mass, kinematic moves, authoring.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "PhysicsFixture.h"

namespace {

using dg::Vector3;
using physics_test::Near;

class BodyTest : public physics_test::PhysicsTest {
protected:
    // A free ball in empty space (no gravity unless asked).
    static dg::Rigidbody* FreeBall(float mass, bool gravity = false) {
        dg::GameObject* g = Sphere("ball", {0, 0, 0}, 0.5f);
        dg::Rigidbody* rb = Body(g, mass);
        rb->set_useGravity(gravity);
        // Without angular damping a spin keeps the value the torque gave it, so tests can compare
        // it directly with torque over inertia.
        rb->set_angularDrag(0.f);
        return rb;
    }
};

TEST_F(BodyTest, GravityFromTheSettingsAcceleratesABody) {
    EXPECT_TRUE(Near(dg::Physics::gravity(), {0, -9.81f, 0}, 1e-6f));
    dg::Rigidbody* rb = FreeBall(3.f, true);
    rb->transform()->set_position({0, 100, 0});
    dg::Engine::Step(50); // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
    // The tolerance leaves room for stepping: fifty steps of 0.02 s that update velocity before
    // position fall 9.81 * 0.0004 * 1275 = 5.003 m, not 4.905.
    EXPECT_NEAR(rb->transform()->position().y, 100.f - 0.5f * 9.81f, 0.15f);
    dg::Physics::set_gravity({0, 0, 0});
    // With gravity gone nothing else acts on the ball, so ten more steps must leave this velocity
    // as it was.
    Vector3 v = rb->velocity();
    dg::Engine::Step(10);
    EXPECT_TRUE(Near(rb->velocity(), v, 1e-4f));
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheyShould) {
    const float dt = dg::Time::fixedDeltaTime();
    const float mass = 2.f, inertia = 0.4f * mass * 0.25f; // a solid ball of radius 0.5
    struct Case {
        const char* name;
        dg::ForceMode mode;
        float expectedLinear, expectedAngular; // for a force and a torque of 10
    };
    // With dt = 0.02, mass 2 and inertia 0.2, Force gives 5 * 0.02 = 0.1 m/s and 50 * 0.02 = 1
    // rad/s, while Impulse gives 5 and 50. Acceleration and VelocityChange skip the division by
    // mass and inertia; Force and Acceleration are the two scaled by dt.
    const Case cases[] = {
        {"force", dg::ForceMode::Force, 10.f / mass * dt, 10.f / inertia * dt},
        {"acceleration", dg::ForceMode::Acceleration, 10.f * dt, 10.f * dt},
        {"impulse", dg::ForceMode::Impulse, 10.f / mass, 10.f / inertia},
        {"velocity change", dg::ForceMode::VelocityChange, 10.f, 10.f},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh engine, because FreeBall puts its ball at the origin and
        // one left from the previous case would overlap it.
        dg::Engine::Reset();
        dg::Rigidbody* rb = FreeBall(mass);
        dg::Engine::Step();
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 10, 0}, c.mode);
        EXPECT_TRUE(Near(rb->velocity(), {}, 1e-6f)) << c.name << ": forces wait for the step";
        dg::Engine::Step();
        // The tolerance is absolute up to 1 and relative above it: 0.1 m/s may be off by 0.001, 10
        // m/s by 0.01.
        EXPECT_NEAR(rb->velocity().x, c.expectedLinear, 1e-3f * std::max(1.f, c.expectedLinear)) << c.name;
        // The body caps its spin, so the 50 rad/s of the impulse case is expected only up to
        // maxAngularVelocity.
        float w = std::min(c.expectedAngular, rb->maxAngularVelocity());
        EXPECT_NEAR(rb->angularVelocity().y, w, 1e-3f * std::max(1.f, w)) << c.name;
        // No new force is added before this step. If the earlier one were still pending, the Force
        // case would read 0.2 instead of 0.1.
        dg::Engine::Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedLinear, 1e-3f * std::max(1.f, c.expectedLinear)) << c.name << ": once only";
    }
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndGravity) {
    dg::Rigidbody* rb = FreeBall(1.f, true);
    rb->set_isKinematic(true);
    dg::Engine::Step();
    // Gravity is on as well, so the position check below covers both a pending impulse and a
    // constant pull.
    rb->AddForce({100, 0, 0}, dg::ForceMode::Impulse);
    dg::Engine::Step(10);
    EXPECT_TRUE(Near(rb->transform()->position(), {}, 1e-6f));
    // Released, it falls.
    rb->set_isKinematic(false);
    // Ten steps are 0.2 s, a fall of about 0.5 * 9.81 * 0.04 = 0.196 m, which clears the 0.1
    // bound.
    dg::Engine::Step(10);
    EXPECT_LT(rb->transform()->position().y, -0.1f);
}

TEST_F(BodyTest, DragScalesVelocityByTheClassicFactorEachStep) {
    dg::Rigidbody* rb = FreeBall(1.f);
    rb->set_drag(2.f);
    rb->set_velocity({10, 0, 0});
    dg::Engine::Step(10);
    // Each step divides the speed by 1 + 0.02 * 2 = 1.04, so ten steps leave 10 / 1.04^10 = 6.76.
    // A true exponential decay would give 6.70 and miss the tolerance.
    float expected = 10.f / std::pow(1.f + dg::Time::fixedDeltaTime() * 2.f, 10.f);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesStayPut) {
    Box("ground", {0, -10, 0}, {10, 1, 10});
    dg::Rigidbody* rb = FreeBall(1.f, true);
    // The flags combine as bits: height and rotation are locked while x and z stay free.
    rb->set_constraints(dg::kFreezePositionY | dg::kFreezeRotation);
    dg::Engine::Step();
    // The y part, like gravity, must be absorbed by the frozen axis. The x part shows that the
    // body still moves: 5 m/s for 0.2 s is about 1 m.
    rb->AddForce({5, 5, 0}, dg::ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 5}, dg::ForceMode::VelocityChange);
    dg::Engine::Step(10);
    EXPECT_NEAR(rb->transform()->position().y, 0.f, 1e-5f);
    EXPECT_GT(rb->transform()->position().x, 0.5f);
    EXPECT_TRUE(Near(rb->angularVelocity(), {}, 1e-6f));
    EXPECT_TRUE(rb->transform()->rotation() == dg::Quaternion::identity());
}

TEST_F(BodyTest, AForceOffTheCentreSpinsTheBody) {
    dg::Rigidbody* rb = FreeBall(1.f);
    dg::Engine::Step();
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, dg::ForceMode::Impulse);
    dg::Engine::Step();
    EXPECT_NEAR(rb->velocity().z, 1.f, 1e-4f);
    // r x F = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0) over an inertia of 0.1.
    EXPECT_NEAR(rb->angularVelocity().y, -5.f, 1e-2f);
    // The spin adds (0, -5, 0) x (0.5, 0, 0) = (0, 0, 2.5) to the linear 1. The point is taken
    // from the current centre of mass because the step has already moved the ball.
    EXPECT_TRUE(Near(rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(0.5f, 0, 0)), {0, 0, 1 + 2.5f}, 1e-2f));
}

TEST_F(BodyTest, ExplosionsPushAwayAndFadeWithDistance) {
    struct Case {
        float x;
        float expectedSpeed; // force 10 as an impulse on 1 kg, radius 5
    };
    // The push fades linearly with the distance to the ball's centre: 1 - 1/5 = 0.8 and 1 - 3/5 =
    // 0.4. At 6 the whole ball, whose near side is at 5.5, lies outside the radius and gets
    // nothing.
    const Case cases[] = {{1.f, 10.f * 0.8f}, {3.f, 10.f * 0.4f}, {6.f, 0.f}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::Rigidbody* rb = FreeBall(1.f);
        rb->transform()->set_position({c.x, 0, 0});
        dg::Engine::Step();
        rb->AddExplosionForce(10.f, {0, 0, 0}, 5.f, 0.f, dg::ForceMode::Impulse);
        dg::Engine::Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << "at " << c.x;
        EXPECT_NEAR(rb->velocity().y, 0.f, 1e-4f) << "at " << c.x;
    }
    // The upwards modifier lowers the centre so the push lifts.
    dg::Engine::Reset();
    dg::Rigidbody* rb = FreeBall(1.f);
    rb->transform()->set_position({1, 0, 0});
    dg::Engine::Step();
    // Lowering the centre by 1 moves it to (0, -1, 0). The direction to the ball is then (1, 1,
    // 0), so the x and y speeds must match.
    rb->AddExplosionForce(10.f, {0, 0, 0}, 0.f, 1.f, dg::ForceMode::Impulse);
    dg::Engine::Step();
    EXPECT_NEAR(rb->velocity().x, rb->velocity().y, 1e-3f);
}

TEST_F(BodyTest, CentreOfMassComesFromTheCollidersUntilSet) {
    dg::GameObject* root = Box("root", {0, 0, 0}, {1, 1, 1});
    dg::GameObject* arm = Box("arm", {2, 0, 0}, {1, 1, 1});
    arm->transform()->SetParent(root->transform());
    dg::Rigidbody* rb = Body(root, 4.f);
    // Equal volumes at x = 0 and x = 2 balance at 1. The body's mass of 4 plays no part in where
    // the centre lies.
    EXPECT_TRUE(Near(rb->centerOfMass(), {1, 0, 0}, 1e-5f));
    root->transform()->set_rotation(dg::Quaternion::Euler(0, 90, 0));
    // centerOfMass is local to the body, so turning the root changes only the world value.
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), dg::Quaternion::Euler(0, 90, 0) * Vector3(1, 0, 0), 1e-5f));
    rb->set_centerOfMass({0, 0, 0});
    EXPECT_TRUE(Near(rb->centerOfMass(), {}, 1e-6f));
    // This drops the explicit value and returns to the one derived from the colliders.
    rb->ResetCenterOfMass();
    EXPECT_TRUE(Near(rb->centerOfMass(), {1, 0, 0}, 1e-5f));
    // Bigger colliders weigh more.
    arm->GetComponent<dg::BoxCollider>()->set_size({3, 1, 1});
    // The volumes are now 1 and 3, so the centre is (1 * 0 + 3 * 2) / 4 = 1.5. The resize has to
    // be noticed without another reset.
    EXPECT_TRUE(Near(rb->centerOfMass(), {1.5f, 0, 0}, 1e-5f));
}

TEST_F(BodyTest, BodiesWriteTheirPoseAndQueriesFindThemThere) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    dg::GameObject* crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    dg::GameObject* lid = Sphere("lid", {0, 3.6f, 0}, 0.1f);
    // The lid has a collider but no Rigidbody of its own, so it rides along as part of the crate's
    // body, 0.6 above the crate's centre.
    lid->transform()->SetParent(crate->transform());
    Body(crate);
    // Falling 2.5 m takes about 0.71 s, so 80 steps (1.6 s) leave time to settle with the centre
    // half a crate above the ground.
    dg::Engine::Step(80);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    dg::RaycastHit hit;
    ASSERT_TRUE(dg::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "lid");
    // The top of the lid is the crate's 0.5, plus the 0.6 offset, plus the 0.1 radius.
    EXPECT_NEAR(hit.point.y, 1.2f, 0.03f);
}

TEST_F(BodyTest, FastBodiesStopAtThinWallsWhenContinuous) {
    for (bool continuous : {false, true}) {
        dg::Engine::Reset();
        Box("wall", {5, 0, 0}, {0.05f, 4, 4});
        dg::GameObject* g = Sphere("bullet", {0, 0, 0}, 0.05f);
        dg::Rigidbody* rb = Body(g, 0.1f);
        rb->set_useGravity(false);
        if (continuous) rb->set_collisionDetectionMode(dg::CollisionDetectionMode::Continuous);
        // The bullet covers 150 * 0.02 = 3 m per step. Its positions at x = 3 and x = 6 straddle
        // the 0.05 thick wall, so a check made only at the end of each step misses it.
        rb->set_velocity({150, 0, 0});
        dg::Engine::Step(10);
        // One comparison serves both modes: a continuous bullet must still be short of the wall, a
        // discrete one must be past it.
        EXPECT_EQ(g->transform()->position().x < 5.f, continuous) << (continuous ? "continuous" : "discrete");
    }
}

TEST_F(BodyTest, SleepAndWake) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    dg::Rigidbody* rb = Body(Box("crate", {0, 0.5f, 0}, {1, 1, 1}));
    // The crate starts out touching the ground, so these four seconds are spent at rest.
    dg::Engine::Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    // The force must wake the sleeping body by itself. On a mass of 1 it gives about 300 m/s, or 6
    // m in the single step below.
    rb->AddForce({0, 300, 0}, dg::ForceMode::Impulse);
    dg::Engine::Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->transform()->position().y, 0.6f);
}

TEST_F(BodyTest, PhysicsComponentsAreAuthoredInSceneFiles) {
    const char* kRagdoll = R"({
      "name": "Doll", "layer": 12,
      "components": [{"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "constraints": 112,
                      "collisionDetectionMode": "Continuous", "drag": 0.5},
                     {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1], "isTrigger": true}],
      "children": [{"name": "Arm", "transform": {"position": [1, 1, 0]},
                    "components": [{"type": "Rigidbody"},
                                   {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "direction": 0},
                                   {"type": "SphereCollider", "radius": 0.2, "center": [0.4, 0, 0]},
                                   {"type": "CharacterJoint", "connectedBody": {"ref": "", "component": "Rigidbody"},
                                    "axis": [0, 0, 1], "swingAxis": [0, 1, 0], "anchor": [-0.4, 0, 0],
                                    "lowTwistLimit": {"limit": -40}, "highTwistLimit": {"limit": 25, "bounciness": 0.1},
                                    "swing1Limit": {"limit": 10}, "swing2Limit": {"limit": 0}, "enableProjection": true}]},
                   {"name": "Floor", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[0,0,1],[1,0,1]],
                                                     "triangles": [0, 1, 2]}]}]
    })";
    auto t = dg::Template::FromJson(nlohmann::json::parse(kRagdoll), "Prefab/Doll");
    dg::GameObject* doll = dg::Instantiate(t);
    ASSERT_NE(doll, nullptr);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(t->errors().empty()) << t->errors().front();
    auto* rb = doll->GetComponent<dg::Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), dg::kFreezeRotation);
    EXPECT_EQ(rb->collisionDetectionMode(), dg::CollisionDetectionMode::Continuous);
    auto* box = doll->GetComponent<dg::BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(Near(box->size(), {1, 2, 1}, 0.f));
    dg::Transform* arm = doll->transform()->Find("Arm");
    auto* cap = arm->GetComponent<dg::CapsuleCollider>();
    EXPECT_EQ(cap->direction(), 0);
    auto* joint = arm->GetComponent<dg::CharacterJoint>();
    // The authored reference has to resolve to the live Rigidbody on this instance's root.
    EXPECT_EQ(joint->connectedBody.get(), rb);
    EXPECT_FLOAT_EQ(joint->lowTwistLimit.limit, -40.f);
    EXPECT_FLOAT_EQ(joint->highTwistLimit.bounciness, 0.1f);
    EXPECT_FLOAT_EQ(joint->swing2Limit.limit, 0.f);
    // triangles() is a flat index list, so one triangle counts as three entries.
    EXPECT_EQ(doll->transform()->Find("Floor")->GetComponent<dg::MeshCollider>()->triangles().size(), 3u);
    dg::Engine::Step();
    EXPECT_TRUE(joint->isConnected());
    // The clone is a separate body with its own joint.
    dg::GameObject* copy = dg::Instantiate(doll);
    dg::Engine::Step();
    // A joint that kept the source's pointer would tie the copy's arm to the first doll.
    EXPECT_EQ(copy->transform()->Find("Arm")->GetComponent<dg::CharacterJoint>()->connectedBody.get(),
              copy->GetComponent<dg::Rigidbody>());
    // Queries see the authored trigger box at its centre.
    EXPECT_EQ(dg::Physics::OverlapSphere({0, 1.9f, 0}, 0.05f, 1 << 12).size(), 2u);
}

TEST_F(BodyTest, BadAuthoredValuesAreNamed) {
    const char* kBad = R"({"name": "X", "components": [{"type": "SphereCollider", "radius": "big"}]})";
    auto t = dg::Template::FromJson(nlohmann::json::parse(kBad), "Prefab/X");
    // The returned object is ignored; this test is about the errors recorded on the template.
    dg::Instantiate(t);
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(t->errors().empty());
    // Searching for the component and field names leaves the rest of the message free to change.
    EXPECT_NE(t->errors().front().find("SphereCollider.radius"), std::string::npos) << t->errors().front();
}

} // namespace
