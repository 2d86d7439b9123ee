#pragma once
// The real hospital battle for the benchmarks, as `deadgaze --dev-battle 1` plays it: the game starts from its
// first scene, the map sends it into the battle of location 1, and once the battle is under way its own spawning
// stops and the controller brings out a set number of zombies that cannot die (unlimited hit points) against a
// player they cannot hurt (the developer invisibility).
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle/Gameplay.h"
#include "battle/ZombieSpawned.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/util/Random.h"
#include "foundation/GlobalData.h"
#include "game/FastLogin.h"
#include "game/GameState.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"

namespace hospital_bench {

using namespace KelProject;


struct Battle {
    std::filesystem::path data;
    Gameplay* gameplay = nullptr;
    std::string error;
};

// The game from its first scene to the hospital battle under way, as `deadgaze --dev-battle 1` plays it (or the
// battle of another location of the map, in its own place).
inline bool StartBattle(Battle& b, int location = 1) {
    dg::Debug::SetEchoToStderr(getenv("BATTLE_BENCH_LOG") != nullptr);
    dg::Engine::Reset();
    dg::Template::ClearCache(); // the last run's zombie templates
    GlobalData::Clear();        // and its kept objects' names
    dg::PlayerPrefs::Close();
    b.data = std::filesystem::temp_directory_path() / ("deadgaze_battle_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(b.data);
    std::filesystem::create_directories(b.data);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Resources::SetPersistentDataPath(b.data);
    dg::Random::InitState(42);
    dg::Engine::SetFrameTime(1.f / 60.f);
    dg::PlayerPrefs::Open(dg::Resources::PersistentDataPath() / "prefs.sqlite");
    dg::Build::SetDevelopmentForTests(true); // the developer battle start
    FastLogin::commandLineBattle = location;
    if (!dg::SceneManager::LoadSceneImmediate(0)) {
        b.error = "the first scene did not load";
        return false;
    }
    for (int frame = 0; frame < 6000; ++frame) {
        dg::Engine::Step();
        KelSystem* system = KelSystem::instance.get();
        Gameplay* gameplay = Gameplay::Find();
        if (system && gameplay && system->isGameStarted &&
            system->gameCurState == GameState::GAME_STATE_ACTION_PHRASE) {
            b.gameplay = gameplay;
            return true;
        }
    }
    KelSystem* system = KelSystem::instance.get();
    b.error = "the battle never started (game state " +
              (system ? GameStateName(system->gameCurState) : std::string("none")) + ", scene " +
              dg::SceneManager::GetActiveScene().name + ")";
    return false;
}

// Stops the timetable's spawning and tops the zombies on the scene up to `count`, spread over the spawn points,
// of a model the battle has loaded.
inline bool Populate(Battle& b, int count) {
    Gameplay& g = *b.gameplay;
    KelSystem& system = *KelSystem::instance;
    g.StopAllSpawnLoops();
    g.isCheatInvisble = true;
    ZombiePoolManager* pool = system.zombilePool.get();
    ZombieModel model = ZombieModel::None;
    for (ZombieModel m : {ZombieModel::Homeless, ZombieModel::Machinist, ZombieModel::Policeman}) {
        if (pool && pool->HasTemplate(m)) {
            model = m;
            break;
        }
    }
    if (model == ZombieModel::None || g.spawnPoints.empty()) {
        b.error = "no zombie model loaded or no spawn point";
        return false;
    }
    for (int i = static_cast<int>(g.zombies.size()); i < count; ++i) {
        auto record = std::make_shared<ZombieSpawned>();
        record->zombieConfig = std::make_shared<ZombieTraveler>();
        ZombieTraveler& t = *record->zombieConfig;
        t.index = 10000 + i;
        t.id = static_cast<std::int32_t>(model) * 100;
        t.type = model;
        t.spawnPoint = i % static_cast<int>(g.spawnPoints.size());
        t.speed = 0.8f + 0.01f * static_cast<float>(i % 40);
        t.hp = 0; // unlimited
        t.damage = 1;
        g.SpawnZombie(record);
    }
    if (static_cast<int>(g.zombies.size()) < count) {
        b.error = "only " + std::to_string(g.zombies.size()) + " zombies came out";
        return false;
    }
    return true;
}

// Leaves no trace: the world, the kept names, the templates, the store and the battle's data folder go.
inline void EndBattle(Battle& b) {
    FastLogin::commandLineBattle.reset();
    dg::Engine::Reset();
    dg::Template::ClearCache();
    GlobalData::Clear();
    dg::PlayerPrefs::Close();
    dg::Build::SetDevelopmentForTests(std::nullopt);
    std::filesystem::remove_all(b.data);
}

} // namespace hospital_bench
