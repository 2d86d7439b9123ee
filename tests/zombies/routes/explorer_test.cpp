// The walkers' navigation explorers: the authored template out of KelSystem's pool onto a nav mesh, handed out
// and taken back, emptied with the pool, explorers passing each other, and a standing one that others go round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle_view/SpawnPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"

namespace {

using dg::Vector3;
using KelProject::KelSystem;
using KelProject::SpawnPool;

class ExplorerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        // The game-state object is only found here, never started.
        dg::GameObject* holder = dg::GameObject::Create("System");
        holder->SetActive(false);
        system = holder->AddComponent<KelSystem>();
        KelSystem::instance = dg::Ref<KelSystem>(system);
        system->explorerPrefab = dg::Template::Load("Prefab/Zombie/Explorer");
        ASSERT_TRUE(system->explorerPrefab);
        // A 20 x 20 floor with its top at y = 0.
        dg::GameObject* floor = dg::GameObject::Create("Floor");
        floor->set_layer(dg::LayerMask::NameToLayer("Ground"));
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<dg::BoxCollider>()->set_size({20, 1, 20});
        auto* surface = dg::GameObject::Create("Nav")->AddComponent<dg::NavMeshSurface>();
        surface->layerMask = 1 << dg::LayerMask::NameToLayer("Ground");
        surface->agentRadius = 0.3f;
    }
    void TearDown() override {
        KelSystem::instance = dg::Ref<KelSystem>();
        EngineTest::TearDown();
    }

    // An explorer out of the pool, walking toward `to` at the walkers' speed.
    dg::NavMeshAgent* Walker(Vector3 from, Vector3 to) {
        dg::GameObject* e = system->ExplorerPool()->Spawn(system->explorerPrefab, from, dg::Quaternion::identity());
        auto* agent = e->GetComponent<dg::NavMeshAgent>();
        agent->set_speed(1.5f);
        agent->set_acceleration(3.f);
        dg::Engine::Step(); // placed on the mesh in the next fixed step
        EXPECT_TRUE(agent->SetDestination(to));
        return agent;
    }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    KelSystem* system = nullptr;
};

TEST_F(ExplorerTest, ThePoolHandsOutTheTemplateOnTheMeshAndTakesItBack) {
    SpawnPool* pool = system->ExplorerPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(system->ExplorerPool(), pool) << "one pool for the run";
    dg::GameObject* e = pool->Spawn(system->explorerPrefab, {2, 0.5f, 3}, dg::Quaternion::Euler(0, 90, 0));
    ASSERT_NE(e, nullptr);
    auto* agent = e->GetComponent<dg::NavMeshAgent>();
    auto* obstacle = e->GetComponent<dg::NavMeshObstacle>();
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(obstacle->enabled()) << "an explorer starts walking, not standing";
    dg::Engine::Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(e->transform()->position().y, 0.f, 0.05f) << "snapped onto the floor";
    EXPECT_TRUE(pool->IsSpawned(e->transform()));

    pool->Despawn(e->transform());
    EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(agent->isOnNavMesh()) << "a pooled explorer leaves the crowd";
    EXPECT_EQ(pool->SpawnedCount(), 0);
    dg::GameObject* again = pool->Spawn(system->explorerPrefab, {-3, 0, -3}, dg::Quaternion::identity());
    EXPECT_EQ(again, e) << "the pooled explorer is handed out again";
    EXPECT_EQ(pool->instancesMade(), 1);
    dg::Engine::Step();
    EXPECT_LT(Flat(e->transform()->position(), {-3, 0, -3}), 0.05f) << "at its new place, not its old one";

    // Emptied at a battle load: every explorer is destroyed and the next one is built anew.
    dg::Ref<dg::GameObject> old(e);
    system->ClearExplorerPool();
    EXPECT_EQ(pool->SpawnedCount(), 0);
    dg::Engine::Step();
    EXPECT_FALSE(old) << "destroyed at the end of the frame";
    EXPECT_NE(pool->Spawn(system->explorerPrefab), nullptr);
    EXPECT_EQ(pool->instancesMade(), 2);
}

TEST_F(ExplorerTest, TwoExplorersPassEachOtherWithoutOverlapping) {
    dg::NavMeshAgent* a = Walker({-6, 0, 0}, {6, 0, 0});
    dg::NavMeshAgent* b = Walker({6, 0, 0.1f}, {-6, 0, 0.1f});
    float closest = 100.f;
    for (int i = 0; i < 600; ++i) {
        dg::Engine::Step();
        closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GE(closest, 0.9f * (a->radius() + b->radius())) << "their bodies never run into each other";
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.3f);
    EXPECT_LT(Flat(b->transform()->position(), {-6, 0, 0.1f}), 0.3f);
}

TEST_F(ExplorerTest, AStandingExplorerIsAnObstacleTheOthersGoRound) {
    // A zombie stops in the middle of the way: its explorer's agent goes off and its obstacle on.
    dg::NavMeshAgent* stander = Walker({0, 0, 0}, {0, 0, 0});
    stander->set_enabled(false);
    auto* obstacle = stander->GetComponent<dg::NavMeshObstacle>();
    obstacle->set_enabled(true);

    dg::NavMeshAgent* walker = Walker({-6, 0, 0}, {6, 0, 0});
    float closest = 100.f;
    for (int i = 0; i < 600; ++i) {
        dg::Engine::Step();
        closest = std::min(closest, Flat(walker->transform()->position(), {0, 0, 0}));
    }
    EXPECT_GT(closest, 0.9f * (obstacle->radius + walker->radius())) << "went round the standing zombie";
    EXPECT_LT(Flat(walker->transform()->position(), {6, 0, 0}), 0.3f) << "and still got there";
    EXPECT_LT(Flat(stander->transform()->position(), {0, 0, 0}), 1e-4f) << "the standing one was not pushed";

    // Walking again (obstacle off, agent on), it is no obstacle: a second walker goes straight through.
    obstacle->set_enabled(false);
    stander->transform()->set_position({0, 0, 8});
    stander->set_enabled(true);
    dg::NavMeshAgent* next = Walker({-6, 0, 0}, {4, 0, 0});
    closest = 100.f;
    for (int i = 0; i < 600; ++i) {
        dg::Engine::Step();
        closest = std::min(closest, Flat(next->transform()->position(), {0, 0, 0}));
    }
    EXPECT_LT(closest, 0.2f);
}

} // namespace
