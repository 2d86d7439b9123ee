#pragma once
// The game-state object on an object of its own, with the loading manager it makes on first use, a device of
// ample memory, small stand-in tables and a recorder of the shell's bus messages. Start runs in the first Step.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/time/Time.h"
#include "foundation/DeviceProbe.h"
#include "front_end/LoadingManager.h"
#include "game/GameEvents.h"
#include "game/ProfileFixture.h"
#include "engine/platform/OSBridge.h"

namespace shell_test {

using KelProject::GameState;
using KelProject::SceneID;

class MemoryProbe final : public KelProject::DeviceProbe {
public:
    explicit MemoryProbe(std::int32_t mb) : mb_(mb) {}
    std::string deviceModel() const override { return "test"; }
    std::string processorType() const override { return "test"; }
    std::int32_t processorCount() const override { return 4; }
    std::int32_t systemMemorySize() const override { return mb_; }

private:
    std::int32_t mb_;
};

// Every GameEvent and GameStateEvent, with the frame it came in.
struct BusRecorder {
    struct Entry {
        std::string what; // "state 3" or "load-start 2", "load-stop 2", "cursor"
        std::int64_t frame;
    };
    std::vector<Entry> entries;

    void OnState(KelProject::EventBus::GameStateEvent& e) {
        entries.push_back({"state " + std::to_string(static_cast<int>(e.state)), dg::Time::frameCount()});
    }
    void OnGame(KelProject::EventBus::GameEvent& e) {
        using S = KelProject::EventBus::GameEvent::State;
        std::string kind = e.state == S::StartLoading  ? "load-start "
                           : e.state == S::StopLoading ? "load-stop "
                                                       : "game ";
        entries.push_back({kind + std::to_string(static_cast<int>(e.scene)), dg::Time::frameCount()});
    }
    std::vector<std::string> Kinds(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : entries) if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
        return out;
    }
};

class ShellTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        KelProject::KelSystem::deviceProbe = std::make_shared<MemoryProbe>(memoryMb);
        auto& config = KelProject::ConfigManager::instance();
        // Present (if empty) tables keep the start step and the first loader from reading the real catalogue.
        config.configQuestMission = std::make_shared<KelProject::ConfigQuestMission>();
        config.configMission = std::make_shared<KelProject::ConfigMission>();
        KelProject::KelSystem::isDataSync = false;
        ProfileTest::SetUp();
        // The loaders load real (empty) battle and map scenes; the shell's objects must outlive those loads.
        dg::DontDestroyOnLoad(system->gameObject());
        dg::DontDestroyOnLoad(loader().gameObject());
        Listen(system);
    }

    void TearDown() override {
        auto& config = KelProject::ConfigManager::instance();
        config.configQuestMission.reset();
        config.configMission.reset();
        config.configZombie.reset();
        KelProject::KelSystem::deviceProbe.reset();
        KelProject::KelSystem::isDataSync = false;
        dg::OSBridge::Reset();
        dg::Build::SetDevelopmentForTests(std::nullopt);
        dg::InputScript::Clear();
        ProfileTest::TearDown();
    }

    void Listen(KelProject::KelSystem* s) {
        s->eventBus->Register(&bus, &BusRecorder::OnState);
        s->eventBus->Register(&bus, &BusRecorder::OnGame);
    }

    // Steps until the machine has applied `state`, at most `limit` frames; the frames it took.
    int StepUntil(GameState state, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            dg::Engine::Step();
            if (KelProject::KelSystem::instance && KelProject::KelSystem::instance->gameCurState == state) return i;
        }
        return -1;
    }

    // Puts the machine straight into `state`, past the start-up.
    void Settle(GameState state) {
        dg::Engine::Step(); // Start
        system->gameCurState = system->gameNextState = state;
        bus.entries.clear();
    }

    KelProject::LoadingManager& loader() { return *KelProject::LoadingManager::instance(); }

    // What a battle needs besides its scene, or its load gives up and goes back to the map: the player template
    // its controller makes (under the test's asset root) and a loaded zombie table (the shipped one).
    static void ProvideBattleNeeds(const testing_support::TempDir& assets) {
        assets.Write("Prefab/Player/Player.json", R"({"name": "Player", "components": [{"type": "PlayerController"}]})");
        std::ifstream in(DEADGAZE_SOURCE_DIR "/assets/Config/Zombie/ConfigZombieVR.txt", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto zombies = std::make_shared<KelProject::ConfigZombie>();
        zombies->LoadFromString(text);
        KelProject::ConfigManager::instance().configZombie = zombies;
    }

    std::int32_t memoryMb = 2048;
    BusRecorder bus;
};

} // namespace shell_test
