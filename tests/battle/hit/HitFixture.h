#pragma once
// Small scenes for the hit-shape and hit-query tests: bones carrying capsules, and a zombie with a head, a body,
// a shield and a hat standing on the z axis, facing a shooter at the origin.
#include <gtest/gtest.h>

#include <string>

#include "battle/FastCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/KelDefine.h"
#include "support/EngineFixture.h"
#include "zombies/ZombieBase.h"

namespace hit_test {

using dg::Vector3;

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-5f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class HitTest : public testing_support::EngineTest {
protected:
    // A bone at pos carrying one shape with one capsule from a to b (bone space).
    static KelProject::FastCollider* Shape(const std::string& name, Vector3 pos, Vector3 a, Vector3 b, float radius,
                                           dg::Transform* parent = nullptr) {
        dg::GameObject* g = dg::GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->set_localPosition(pos);
        auto* shape = g->AddComponent<KelProject::FastCollider>();
        AddCapsule(*shape, a, b, radius);
        return shape;
    }
    static void AddCapsule(KelProject::FastCollider& shape, Vector3 a, Vector3 b, float radius) {
        KelProject::FastColliderNode node;
        node.Init("Node " + std::to_string(shape.colliderNodes.size()), shape.transform());
        node.firstPt = a;
        node.lastPt = b;
        node.radius = radius;
        shape.colliderNodes.push_back(node);
    }
    // An upright capsule of radius r centred on pos, half a unit tall each way.
    static KelProject::FastCollider* Upright(const std::string& name, Vector3 pos, float r,
                                             dg::Transform* parent = nullptr) {
        return Shape(name, pos, {0, 0.5f, 0}, {0, -0.5f, 0}, r, parent);
    }
};

// A zombie whose root stands at (0, 0, z): head capsule (r 0.1) around y 1.7, body capsule (r 0.2) around y 1.1,
// optionally a shield plate in front of the body at z - 0.5 and a hat on the head, both on the Equipment layer.
struct TestZombie {
    KelProject::ZombieBase* zombie = nullptr;
    KelProject::FastCollider* head = nullptr;
    KelProject::FastCollider* body = nullptr;
    KelProject::Equipment* shield = nullptr;
    KelProject::Equipment* hat = nullptr;

    static TestZombie Make(float z, bool withShield, bool withHat) {
        using namespace KelProject;
        TestZombie t;
        dg::GameObject* root = dg::GameObject::Create("zombie");
        root->set_layer(KelLayer::Zombie);
        root->transform()->set_position({0, 0, z});
        t.zombie = root->AddComponent<ZombieBase>();
        t.zombie->totalHP = t.zombie->curTotalHP = 100;
        t.head = Bone(root, "head", {0, 1.7f, 0}, 0.1f, 0.1f);
        t.body = Bone(root, "body", {0, 1.1f, 0}, 0.2f, 0.4f);
        auto* worn = root->AddComponent<ZombieEquipment>();
        if (withShield) {
            t.shield = Piece(root, "shield", {0, 1.1f, -0.5f});
            // A plate across the shot line: a wide, flat capsule along x.
            FastCollider* plate = Shape(t.shield->gameObject(), {-0.4f, 0, 0}, {0.4f, 0, 0}, 0.3f);
            t.shield->fastColliders.emplace_back(plate);
            worn->ShieldEquip = t.shield;
        }
        if (withHat) {
            t.hat = Piece(root, "hat", {0, 1.8f, 0});
            worn->HatEquip = t.hat;
        }
        t.zombie->zombieEquipment = worn;
        t.zombie->headCollider = t.head;
        t.zombie->Register();
        return t;
    }

    // The coarse collider the candidate cast meets: a box around the whole body on the zombie's root.
    TestZombie& WithCoarseBox() {
        auto* box = zombie->gameObject()->AddComponent<dg::BoxCollider>();
        box->set_center({0, 1, 0});
        box->set_size({0.8f, 2.f, 0.8f});
        return *this;
    }

private:
    static KelProject::FastCollider* Shape(dg::GameObject* g, Vector3 a, Vector3 b, float r) {
        auto* shape = g->AddComponent<KelProject::FastCollider>();
        KelProject::FastColliderNode node;
        node.Init("Node 0", g->transform());
        node.firstPt = a;
        node.lastPt = b;
        node.radius = r;
        shape->colliderNodes.push_back(node);
        return shape;
    }
    static KelProject::FastCollider* Bone(dg::GameObject* root, const char* name, Vector3 pos, float r, float half) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->SetParent(root->transform(), false);
        g->transform()->set_localPosition(pos);
        return Shape(g, {0, half, 0}, {0, -half, 0}, r);
    }
    static KelProject::Equipment* Piece(dg::GameObject* root, const char* name, Vector3 pos) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->set_layer(KelProject::KelLayer::Equipment);
        g->transform()->SetParent(root->transform(), false);
        g->transform()->set_localPosition(pos);
        return g->AddComponent<KelProject::Equipment>();
    }
};

} // namespace hit_test
