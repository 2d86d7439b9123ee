#pragma once
// A battle's zombie side without a scene file: the game-state object "System" with its pool child, a player at
// the origin with the ground point under it, a floor with its nav mesh, the authored templates, and what the
// zombies post on the bus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle/ZombieSpawned.h"
#include "battle/map/MapFixture.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombiePoolManager.h"

namespace zombie_test {

using dg::Vector3;
using KelProject::Equipment;
using KelProject::Gameplay;
using KelProject::Skill_Type;
using KelProject::ZombieBase;
using KelProject::ZombieEvent;
using KelProject::ZombieModel;
using KelProject::ZombiePart;
using KelProject::ZombiePoolManager;
using KelProject::ZombieSpawned;
using KelProject::ZombieTraveler;

// Every zombie message of a test, in order.
struct ZombieLog {
    struct Entry {
        ZombieEvent::Reason reason;
        ZombieBase* zombie;
        ZombiePart part;
        Skill_Type type;
        Equipment* equip;
    };
    std::vector<Entry> entries;
    void On(ZombieEvent& e) { entries.push_back({e.reason, e.zombie.get(), e.hitPart, e.hitType, e.equip.get()}); }
    int Count(ZombieEvent::Reason r) const {
        int n = 0;
        for (const Entry& e : entries) n += e.reason == r;
        return n;
    }
};

class ZombieTest : public map_test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        GivePlayer();
        system->player->maxHP = 1000;
        system->player->Init();
        system->player->curHP = system->player->maxHP; // a new profile (no cash) would start at the largest int
        auto* poolObject = dg::GameObject::Create("ZombiePoolManager");
        poolObject->transform()->SetParent(system->transform(), false);
        pool = poolObject->AddComponent<ZombiePoolManager>();
        system->zombilePool = pool;
        target = dg::GameObject::Create("TargetPositionZombie")->AddComponent<KelProject::TargetPositionZombie>();
        system->eventBus->Register(&zombieLog, &ZombieLog::On);
        // A 40 x 40 floor with its top at y = 0 round the player, and the nav mesh the walkers walk built on it.
        dg::GameObject* floor = dg::GameObject::Create("NavFloor");
        floor->set_layer(dg::LayerMask::NameToLayer("Ground"));
        floor->transform()->set_position({0, -0.5f, 5});
        floor->AddComponent<dg::BoxCollider>()->set_size({40, 1, 40});
        auto* surface = dg::GameObject::Create("Nav")->AddComponent<dg::NavMeshSurface>();
        surface->layerMask = 1 << dg::LayerMask::NameToLayer("Ground");
        surface->agentRadius = 0.3f;
        system->explorerPrefab = dg::Template::Load("Prefab/Zombie/Explorer");
    }

    void TearDown() override {
        system->eventBus->Unregister(&zombieLog, &ZombieLog::On);
        dg::Time::set_timeScale(1.f);
        MapTest::TearDown();
    }

    // The battle controller, started (its bus handlers registered).
    Gameplay* Controller() {
        gameplay = dg::GameObject::Create("Gameplay")->AddComponent<Gameplay>();
        dg::Engine::Step();
        return gameplay;
    }

    void UseTemplate(ZombieModel model) {
        pool->SetTemplate(model, dg::Template::Load(ZombiePoolManager::TemplatePath(model)));
        ASSERT_TRUE(pool->HasTemplate(model));
    }

    static std::shared_ptr<ZombieSpawned> Record(ZombieModel model, std::int32_t hp, std::int32_t damage = 10) {
        auto record = std::make_shared<ZombieSpawned>();
        record->zombieConfig = std::make_shared<ZombieTraveler>();
        record->zombieConfig->type = model;
        record->zombieConfig->id = static_cast<std::int32_t>(model) * 100; // the plain row, as the timetable names it
        record->zombieConfig->hp = hp;
        record->zombieConfig->damage = damage;
        return record;
    }

    // A zombie of the model from the pool, set up from the record.
    ZombieBase* Spawn(ZombieModel model, std::shared_ptr<ZombieSpawned> record, Vector3 at = Vector3(0, 0, 10)) {
        dg::Transform* t = pool->SpawnZombieType(model, std::move(record), at, true, 1.f);
        return t ? t->gameObject()->GetComponent<ZombieBase>() : nullptr;
    }
    ZombieBase* Spawn(ZombieModel model, std::int32_t hp = 100) { return Spawn(model, Record(model, hp)); }

    // A zombie handed out, started the way the battle starts one (in the frame of its hand-out), and run through
    // its seven set-up steps to the start on the eighth.
    ZombieBase* Started(ZombieModel model, std::shared_ptr<ZombieSpawned> record, Vector3 at = Vector3(0, 0, 10)) {
        ZombieBase* z = Spawn(model, std::move(record), KelProject::Gameplay::ZOMBIE_HIDDEN_PLACE);
        if (!z) return nullptr;
        EXPECT_FALSE(z->StartAction(KelProject::AppearanceType::Normal, at, 180.f)) << "deferred until set up";
        dg::Engine::Step(8);
        EXPECT_TRUE(z->isStartedAction);
        return z;
    }
    ZombieBase* Started(ZombieModel model, std::int32_t hp = 100) { return Started(model, Record(model, hp)); }

    // The player holds a gun whose shots push the zombie they kill with `force` (a kill falls as a ragdoll from
    // 3000 on).
    KelProject::GunController* HoldGunPushing(float force) {
        auto* gun = dg::GameObject::Create("Gun")->AddComponent<KelProject::GunController>();
        gun->transform()->SetParent(system->player->transform(), false);
        gun->gunConfig = std::make_shared<KelProject::UpgradeWeaponRecord>();
        gun->gunConfig->ragdollForcePower = force / 100.f;
        system->player->gun = gun;
        return gun;
    }

    // Steps frames until the condition holds; false when it never did within `frames`.
    template <class F>
    static bool StepUntil(F done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            dg::Engine::Step();
        }
        return done();
    }

    // Frames until `seconds` of game time have passed.
    static void Run(float seconds) {
        const int frames = static_cast<int>(seconds / dg::Engine::FrameTime() + 0.5f);
        dg::Engine::Step(frames);
    }

    ZombiePoolManager* pool = nullptr;
    KelProject::TargetPositionZombie* target = nullptr;
    Gameplay* gameplay = nullptr;
    ZombieLog zombieLog;
};

} // namespace zombie_test
