/*
 * Gives physics tests a prepared engine and one-call scene building. SetUp readies the engine and
 * points resources at the game's assets; a test then calls the static builders, which create a
 * GameObject, place it and attach one collider. A collider alone makes fixed geometry, and passing
 * the object to Body adds the Rigidbody that lets it move. Near compares vectors by distance and
 * prints both on failure.
 */
#pragma once
// Builders for the small scenes the physics tests need.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
protected:
    // The game's layer settings, whichever test ran before (a test may point the asset root elsewhere).
    void SetUp() override {
        // The base runs first, so the root set below is the one in force when the test starts.
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    }
    static dg::GameObject* Box(const std::string& name, dg::Vector3 pos, dg::Vector3 size, int layer = 0) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->set_layer(layer);
        g->transform()->set_position(pos);
        // Full edge lengths: height 1 at y = -0.5 puts the top at 0.
        g->AddComponent<dg::BoxCollider>()->set_size(size);
        return g;
    }
    static dg::GameObject* Sphere(const std::string& name, dg::Vector3 pos, float radius, int layer = 0) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->set_layer(layer);
        g->transform()->set_position(pos);
        g->AddComponent<dg::SphereCollider>()->set_radius(radius);
        return g;
    }
    static dg::GameObject* Capsule(const std::string& name, dg::Vector3 pos, float radius, float height, int dir = 1) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->set_position(pos);
        auto* c = g->AddComponent<dg::CapsuleCollider>();
        c->set_radius(radius);
        c->set_height(height);
        c->set_direction(dir);
        return g;
    }
    // A square floor of two triangles facing up, at height y.
    static dg::GameObject* MeshFloor(const std::string& name, float half, float y) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->set_position({0, y, 0});
        // Corners lie at local y 0; the transform supplies the height. With half = 1, edges (0, 0,
        // 2) and (2, 0, 2) cross to (0, 4, 0), so this index order faces up and reversing it would
        // face down.
        g->AddComponent<dg::MeshCollider>()->SetMesh(
            {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}}, {0, 1, 2, 0, 2, 3});
        return g;
    }
    static dg::Rigidbody* Body(dg::GameObject* g, float mass = 1.f) {
        auto* rb = g->AddComponent<dg::Rigidbody>();
        rb->set_mass(mass);
        return rb;
    }
};

// The bound is inclusive, so a tolerance of 0 accepts exact equality; a NaN component fails.
inline ::testing::AssertionResult Near(dg::Vector3 a, dg::Vector3 b, float tol) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

} // namespace physics_test
