#pragma once
// The smallest city a timetable needs: a defended location with its doors, neighbours placed on the map around
// it, and a scheduler that lists them. Curves are neutral unless a test authors its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/KelSystem.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle/ZombieTravelEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "foundation/bus/SimpleEventBus.h"
#include "support/EngineFixture.h"

namespace timetable_test {

using KelProject::AppearanceType;
using KelProject::DoorInfo;
using KelProject::MapZombieGenerator;
using KelProject::MapZombieLocation;
using KelProject::SceneID;
using KelProject::ZombieInfo;
using KelProject::ZombieModel;
using KelProject::ZombieTravelEvent;

inline DoorInfo Door(AppearanceType type, std::int32_t spawnPoint, bool open = true, float distance = 10.f) {
    DoorInfo d;
    d.type = type;
    d.gameplaySpawnPoint = spawnPoint;
    d.open = open;
    d.distance = distance;
    return d;
}

// A group with no spread, so its intervals and speeds are exact.
inline ZombieInfo Group(ZombieModel type, float density, std::int32_t selfSpawn = 0, std::int32_t quantity = 0) {
    ZombieInfo g;
    g.type = type;
    g.density = density;
    g.densityRandom = 0.f;
    g.speedRandom = 0.f;
    g.selfSpawn = selfSpawn;
    g.quantity = quantity;
    return g;
}

// A location at a map position with neutral curves and a one-minute schedule, listed by the scheduler.
inline MapZombieLocation* AddLocation(MapZombieGenerator& generator, const std::string& name, std::int32_t id,
                                      std::int32_t zone, dg::Vector3 position, SceneID scene) {
    auto* object = dg::GameObject::Create(name);
    object->transform()->set_position(position);
    auto* l = object->AddComponent<MapZombieLocation>();
    l->resetToDefault();
    l->id = id;
    l->zoneId = zone;
    l->levelName = name;
    l->scene.type = scene;
    generator.levels.emplace_back(l);
    return l;
}

// The statics a scheduler leaves behind: the registry of every city, the instance and the viewer mode.
inline void ForgetSchedulers() {
    MapZombieGenerator::levelsDict.clear();
    MapZombieGenerator::instance = nullptr;
    KelProject::KelSystem::useLowResScale = false;
}

// Collects what the scheduler posts.
struct TravelListener {
    std::vector<ZombieTravelEvent::Reason> reasons;
    std::vector<std::int32_t> indexes; // traveller index of each ReachTarget
    std::vector<int> frames;           // the frame of each ReachTarget
    int frame = 0;
    void OnTravel(ZombieTravelEvent& e) {
        reasons.push_back(e.reason);
        if (e.reason == ZombieTravelEvent::Reason::ReachTarget) {
            indexes.push_back(e.zombie->index);
            frames.push_back(frame);
        }
    }
};

class TimetableTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        generator = dg::GameObject::Create("Generator")->AddComponent<MapZombieGenerator>();
    }
    void TearDown() override {
        ForgetSchedulers();
        EngineTest::TearDown();
    }

    // A location that draws attackers from 100 travel units around, with the given doors.
    MapZombieLocation* Location(const std::string& name, std::int32_t id, std::int32_t zone, dg::Vector3 position,
                                SceneID scene = SceneID::Hospital, std::initializer_list<DoorInfo> doors = {}) {
        auto* l = AddLocation(*generator, name, id, zone, position, scene);
        l->scene.attractingRadius = 100.f;
        l->doorInfos = doors;
        return l;
    }

    void Register() { generator->RegisterLevels(); }

    // Selects a location and starts its clock, as the battle loading and the player's start do.
    void Arm(std::int32_t id) {
        Register();
        generator->attachEvent(bus);
        generator->setLevel(id, true);
        generator->RealRUN = true;
    }

    std::vector<float> Arrivals() const {
        std::vector<float> out;
        for (const auto& z : generator->zombies) out.push_back(z->timeReach);
        return out;
    }

    MapZombieGenerator* generator = nullptr;
    std::shared_ptr<KelProject::EventBus::SimpleEventBus> bus = std::make_shared<KelProject::EventBus::SimpleEventBus>();
};

} // namespace timetable_test
