#pragma once
// Helpers of the table lookup tests: tables loaded from inline text, and a profile and game-state links that a
// test installs and that are removed again when it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/util/Random.h"
#include "engine/util/SystemRandom.h"
#include "foundation/KelSystemLinks.h"
#include "foundation/config/ConfigManager.h"
#include "game/UserData.h"

namespace lookup6 {

// A table loaded from tab-separated text, header line first.
template <class Table>
std::shared_ptr<Table> Load(const std::string& text) {
    auto table = std::make_shared<Table>();
    table->LoadFromString(text);
    return table;
}

// A profile of the test's own, the play flag, the language and a seeded game-state generator. The catalogue's
// shared tables that a test sets are put back as they were.
class GameState {
public:
    explicit GameState(std::int32_t seed = 1234) : random(seed), saved_(KelProject::ConfigManager::instance()) {
        KelProject::KelSystemLinks::profile = [this] { return profilePresent ? &profile : nullptr; };
        KelProject::KelSystemLinks::isClickPlay = [this] { return clickPlay; };
        KelProject::KelSystemLinks::missionType = [this] { return missionType; };
        KelProject::KelSystemLinks::random = [this]() -> dg::SystemRandom& { return random; };
        dg::Random::InitState(static_cast<std::uint32_t>(seed));
    }
    ~GameState() {
        KelProject::KelSystemLinks::Clear();
        KelProject::ConfigManager::instance() = saved_;
    }
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    void SetLanguage(KelProject::Country_Use_Lang lang) { profile.langUse = static_cast<std::int32_t>(lang); }
    KelProject::ConfigManager& config() { return KelProject::ConfigManager::instance(); }

    KelProject::UserData profile;
    bool profilePresent = true;
    bool clickPlay = false;
    KelProject::MissionType missionType = KelProject::MissionType::Normal;
    dg::SystemRandom random;

private:
    KelProject::ConfigManager saved_; // a copy of the shared pointers only
};

} // namespace lookup6
