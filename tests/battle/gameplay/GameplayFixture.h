#pragma once
// A battle without a scene file: the profile, a city of one hospital location (zone 2, two doors) and its
// scheduler, a controller with two spawn points, a player, and zombies made on the spot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle/ZombiePlacement.h"
#include "battle/map/MapFixture.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"
#include "zombies/ZombieEvent.h"

namespace gameplay_test {

using KelProject::AppearanceType;
using KelProject::Gameplay;
using KelProject::GunType;
using KelProject::ZombieBase;
using KelProject::ZombieEvent;
using KelProject::ZombieModel;
using KelProject::ZombiePart;
using KelProject::ZombiePlacement;
using KelProject::ZombieTraveler;

class GameplayTest : public map_test::MapTest {
protected:
    static constexpr std::int32_t kLocation = 21;

    void SetUp() override {
        MapTest::SetUp();
        dg::Engine::SetFrameTime(1.f / 60.f);
        location = Add("Zone2_1", kLocation, 2, dg::Vector3{});
        location->doorInfos.resize(2);
        generator->RegisterLevels();
        location->OnEnable(); // registers the battle record
        system->selectedMissionId = kLocation;
        auto* battle = dg::GameObject::Create("Gameplay");
        for (int i = 0; i < 2; ++i) {
            auto* point = dg::GameObject::Create("Spawn" + std::to_string(i));
            point->transform()->set_position(dg::Vector3{10.f * static_cast<float>(i), 0.f, 20.f});
            points.push_back(point->AddComponent<ZombiePlacement>());
            pointObjects.push_back(point);
        }
        gameplay = battle->AddComponent<Gameplay>();
        // The controller's creation makes the player from the game's template; the tests use their own.
        if (system->player) dg::DestroyImmediate(system->player->gameObject());
        GivePlayer();
        system->player->maxHP = 100;
        system->player->Init();
        system->player->curHP = system->player->maxHP; // a new profile (no cash) would start at the largest int
        gun = system->player->gameObject()->AddComponent<KelProject::GunController>();
        system->player->gun = gun;
        for (auto* p : pointObjects) gameplay->zombieSpawnPoints.emplace_back(p->transform());
        dg::Engine::Step(); // Start: the bus handlers
    }

    void TearDown() override {
        dg::Time::set_timeScale(1.f);
        MapTest::TearDown();
    }

    // The loader's three steps, then the battle under way.
    void LoadBattle() {
        gameplay->InitBattleData();
        gameplay->InitZombieWaves();
        gameplay->StartInitBattle();
        system->isGameStarted = true;
    }

    // A zombie of the model with these hit points, spawned as far as the controller is concerned.
    ZombieBase* Zombie(ZombieModel model, std::int32_t hp = 100) {
        auto* object = dg::GameObject::Create("Zombie" + std::to_string(made++));
        auto* z = object->AddComponent<ZombieBase>();
        auto record = std::make_shared<KelProject::ZombieSpawned>();
        record->zombieConfig = std::make_shared<ZombieTraveler>();
        record->zombieConfig->type = model;
        record->zombieConfig->hp = hp;
        record->zombieBase = z;
        z->zombieInfo = record;
        z->model = model;
        Living(*z, hp);
        gameplay->zombies.emplace_back(z);
        ++gameplay->currZombieAlive;
        ++gameplay->currZombieActive;
        return z;
    }

    // A zombie set up and started as far as its own life cycle is concerned, with a state manager that has no
    // graph (its requests and states work; nothing is animated).
    static void Living(ZombieBase& z, std::int32_t hp) {
        z.totalHP = z.curTotalHP = hp;
        z.isDespawned = false;
        z.initZombieState = KelProject::InitState::INIT_END;
        z.livingState = KelProject::ZombieLivingState::ZOMBIE_LIVING;
        z.isStartedAction = true;
        z.stateManager = std::make_unique<KelProject::ZombieWalkStateManager>();
        z.stateManager->zombie = &z;
        z.stateManager->currentState = KelProject::ZombieState::Idle;
    }

    // Kills the zombie through its own damage path: a hit on the part that takes every hit point left.
    void Die(ZombieBase* z, ZombiePart part) {
        ASSERT_TRUE(z->IsInitialized());
        z->BeHit(z->curTotalHP, part, dg::Vector3{}, dg::Vector3::forward(), false, false);
        // The death is handled with the hit's reaction, on the frame after the hit's frame.
        for (int i = 0; i < 3 && !z->isDeadAlready; ++i) dg::Engine::Step();
        ASSERT_TRUE(z->isDeadAlready) << "the hit must kill";
    }

    std::int32_t LastPay() const { return gameplay->giftHelper ? gameplay->giftHelper->number : -1; }
    std::int32_t CashRow() const {
        auto row = gameplay->getReward(KelProject::eTypeLuckyGift::GameMoney, 0);
        return row ? row->number : 0;
    }

    KelProject::MapZombieLocation* location = nullptr;
    Gameplay* gameplay = nullptr;
    KelProject::GunController* gun = nullptr;
    std::vector<ZombiePlacement*> points;
    std::vector<dg::GameObject*> pointObjects;
    int made = 0;
};

} // namespace gameplay_test
