#pragma once
// A profile and a small city for the progression tests: zone 2 with five ordinary locations on a line, its
// bridge, and an endless location; the scheduler registered over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Gameplay.h"
#include "battle/MapZombieGenerator.h"
#include "battle/PlayerController.h"
#include "battle/timetable/TimetableFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/ProfileFixture.h"

namespace map_test {

using KelProject::MapZombieGenerator;
using KelProject::MapZombieLocation;
using KelProject::SceneID;

class MapTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        generator = dg::GameObject::Create("Generator")->AddComponent<MapZombieGenerator>();
    }
    void TearDown() override {
        timetable_test::ForgetSchedulers();
        ProfileTest::TearDown();
    }

    MapZombieLocation* Add(const std::string& name, std::int32_t id, std::int32_t zone, dg::Vector3 position,
                           SceneID scene = SceneID::Hospital) {
        auto* l = timetable_test::AddLocation(*generator, name, id, zone, position, scene);
        l->doorInfos.resize(1);
        return l;
    }

    // Zone 2: locations 21..25 at x = 0, 10, 20, 30, 40; the bridge 29 at x = -10 (opens at 3 finished); the
    // endless harbor 30 in zone 3.
    void BuildZone2() {
        for (int i = 0; i < 5; ++i) Add("Zone2_" + std::to_string(i + 1), 21 + i, 2, dg::Vector3(10.f * i, 0, 0));
        bridge = Add("Bridge_2", 29, 2, dg::Vector3(-10, 0, 0), SceneID::Bridge);
        bridge->scene.unlockCondition = 3;
        Add("Harbor_1", 30, 3, dg::Vector3(100, 0, 0), SceneID::RailRoad);
        generator->RegisterLevels();
    }

    // What the battle controller leaves behind at a battle's end: the result and its flags and multiplier in the
    // game state, and its cash row (a controller made on first use; the player it makes is not the test's).
    void EndBattle(std::int32_t result, std::int32_t flags, std::int32_t cash = 0, float multiplier = 1.f) {
        system->iBattleResult = result;
        system->flagAchievement = flags;
        system->CashMultiplier = multiplier;
        if (!battle) {
            dg::Ref<KelProject::PlayerController> keep = system->player;
            battle = dg::GameObject::Create("Gameplay")->AddComponent<KelProject::Gameplay>();
            if (system->player && system->player != keep) dg::DestroyImmediate(system->player->gameObject());
            system->player = keep;
        }
        battle->clearGift();
        auto row = std::make_shared<KelProject::Gameplay::Reward>();
        row->typeGift = KelProject::eTypeLuckyGift::GameMoney;
        row->number = cash;
        battle->AddTotalReward(row);
    }

    void GivePlayer() {
        system->player = dg::GameObject::Create("Player")->AddComponent<KelProject::PlayerController>();
    }

    std::int32_t Value(std::int32_t id) { return profile().getBattleValue(id); }

    MapZombieGenerator* generator = nullptr;
    MapZombieLocation* bridge = nullptr;
    KelProject::Gameplay* battle = nullptr; // made by the first EndBattle
};

} // namespace map_test
