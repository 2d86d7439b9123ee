#pragma once
// A zombie bound to a state manager on the real generated graph of its kind, set up and started but acting on
// nothing by itself (it is not living, so the stand-in walk asks for nothing); each frame steps its graph.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

constexpr int kBeHitting = 1, kBeingDead = 2, kAttacking = 4, kChanging = 8, kDisappear = 16, kAppear = 32,
              kJumping = 64;

class StateManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::AnimationClip::ClearCache();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        auto* systemObject = dg::GameObject::Create("System");
        systemObject->SetActive(false);
        system = systemObject->AddComponent<KelSystem>();
        KelSystem::instance = dg::Ref<KelSystem>(system);
        system->animLoader = std::make_shared<AnimationLoader>();
        system->animLoader->LoadAll();
        dg::Random::InitState(7);
    }
    void TearDown() override {
        KelSystem::instance = dg::Ref<KelSystem>();
        dg::AnimationClip::ClearCache();
        EngineTest::TearDown();
    }

    // A walker bound to its manager on the real graph, set up and started but acting on nothing by itself (it is
    // not living, so the stand-in walk does not ask for anything); each frame steps its graph.
    ZombieBase* Walker(float speed = 1.f) { return Bound<ZombieWalkStateManager>(speed); }
    // The same zombie bound to a manager of kind T on T's graph.
    template <class T>
    ZombieBase* Bound(float speed = 1.f) {
        auto* go = dg::GameObject::Create("Zombie");
        for (const char* bone : {"Body", "Head", "Legs"}) dg::GameObject::Create(bone)->transform()->SetParent(go->transform(), false);
        auto* z = go->AddComponent<ZombieBase>();
        z->isDespawned = false;
        z->initZombieState = InitState::INIT_END;
        z->isStartedAction = true;
        z->livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        z->attackSpeed = 500;
        z->originalSpeed = 2.f;
        z->moveSpeed = speed;
        z->SetStateManager<T>();
        return z;
    }
    static int Var(ZombieBase* z, const char* name) { return z->animManager->GetInteger(name); }
    // Frames until the graph enters a state of that zombie-level state (at most `frames`).
    static bool StepUntil(ZombieBase* z, ZombieState s, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (z->stateManager->currentState == s) return true;
            dg::Engine::Step();
        }
        return z->stateManager->currentState == s;
    }

    KelSystem* system = nullptr;
};

} // namespace KelProject
