#pragma once
// Helpers of the table lookup tests: tables loaded from inline text, and a game-state object that a test makes
// the game's own and that is removed again when it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/util/Random.h"
#include "engine/util/SystemRandom.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace lookup6 {

// A table loaded from tab-separated text, header line first.
template <class Table>
std::shared_ptr<Table> Load(const std::string& text) {
    auto table = std::make_shared<Table>();
    table->LoadFromString(text);
    return table;
}

// The game-state object the lookups read (its profile, the play flag, the mission kind and its generator, seeded),
// standing alone rather than in a scene so that it outlives the engine resets of the tests around it: only its
// fields are read. It is the game's instance while the test runs, unless the test takes it away. The catalogue's
// shared tables that a test sets are put back as they were.
class GameState {
public:
    explicit GameState(std::int32_t seed = 1234)
        : profile(*system_.userData), clickPlay(system_.isClickPlay), missionType(system_.missiontype),
          random(system_.random), saved_(KelProject::ConfigManager::instance()) {
        random = dg::SystemRandom(seed);
        KelProject::KelSystem::instance = &system_;
        dg::Random::InitState(static_cast<std::uint32_t>(seed));
    }
    ~GameState() {
        if (KelProject::KelSystem::instance.get() == &system_) KelProject::KelSystem::instance = nullptr;
        KelProject::ConfigManager::instance() = saved_;
    }
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    void SetLanguage(KelProject::Country_Use_Lang lang) { profile.langUse = static_cast<std::int32_t>(lang); }
    // Takes the game-state object away (no profile, play not pressed) or brings it back.
    void SetPresent(bool present) { KelProject::KelSystem::instance = present ? &system_ : nullptr; }
    KelProject::ConfigManager& config() { return KelProject::ConfigManager::instance(); }

private:
    KelProject::KelSystem system_; // declared first: the references below are into it

public:
    KelProject::UserData& profile;
    bool& clickPlay;
    KelProject::MissionType& missionType;
    dg::SystemRandom& random;

private:
    KelProject::ConfigManager saved_; // a copy of the shared pointers only
};

} // namespace lookup6
