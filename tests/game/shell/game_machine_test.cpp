// The game machine: when a request is applied and announced, the gates of the requirement and save checks, the
// scene a battle state loads, and the developer start.
#include "battle/PlayerController.h"
#include "front_end/FastLoginLoading.h"
#include "game/FastLogin.h"
#include "game/shell/ShellFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "zombies/ZombiePoolManager.h"
#include "zombie_body/AnimationLoader.h"

namespace shell_test {
namespace {

using KelProject::KelSystem;

TEST_F(ShellTest, StartUpWalksTheChecksOneStateAFrame) {
    // The save check holds until this flag is true, so it is set before the first frame; otherwise
    // the third step would still be in state 3. The fixture's 2048 MB device also gets past the
    // requirement check without the low-memory wait.
    KelSystem::isDataSync = true;
    dg::Engine::Step(); // Start requests the requirement check; this frame's state step applies it
    dg::Engine::Step();
    dg::Engine::Step();
    ASSERT_EQ(bus.Kinds("state"), (std::vector<std::string>{"state 2", "state 3", "state 4"}));
    // Frame 0 applies 2, frame 1 applies 3, frame 2 runs the play step and applies 4 in the same pass.
    EXPECT_EQ(bus.entries.front().frame, 0);
    // The number in a load entry is a scene, 2 being the map, while the numbers in the state
    // entries above are game states.
    EXPECT_EQ(bus.Kinds("load-start"), (std::vector<std::string>{"load-start 2"}));
    EXPECT_TRUE(system->isClickPlay);
    EXPECT_EQ(loader().loadScene, SceneID::Map);
    EXPECT_TRUE(log.Contains("Game state: GAME_STATE_LOADING_MAP"));
}

TEST_F(ShellTest, ARequestIsAppliedOnTheNextFrameAndAnnouncedOnce) {
    Settle(GameState::GAME_STATE_MAP);
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP); // the pending request again: nothing posted
    EXPECT_EQ(bus.Kinds("load-start"), (std::vector<std::string>{"load-start 2"}));
    // A request fills in the pending state and posts its loading event at once; the current state
    // changes in the state step of the next frame.
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_MAP);
    dg::Engine::Step();
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_LOADING_MAP);
    EXPECT_EQ(system->gameOldState, GameState::GAME_STATE_MAP);
    EXPECT_EQ(bus.Kinds("state"), (std::vector<std::string>{"state 4"}));
}

TEST_F(ShellTest, TwoRequestsInOneFrameGiveOneStateEvent) {
    Settle(GameState::GAME_STATE_MAP);
    // Loading events go out with the request and state events when it is applied, so listeners
    // hear of a battle load that is then dropped. That event carries scene 0, not the hospital's
    // 3, because the battle scene is picked when the state is applied.
    system->SwitchState(GameState::GAME_STATE_LOADING_SENCE);
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP); // replaces the battle request
    EXPECT_EQ(bus.Kinds("load-start"), (std::vector<std::string>{"load-start 0", "load-start 2"}));
    dg::Engine::Step();
    // The extra frame would bring out the battle request if it had been queued behind the map
    // request instead of replaced by it.
    dg::Engine::Step();
    EXPECT_EQ(bus.Kinds("state"), (std::vector<std::string>{"state 4"}));
    EXPECT_EQ(loader().loadScene, SceneID::Map);
}

struct MemoryCase {
    const char* name;
    // What the fake device reports in megabytes; 0 plays a device whose memory is unknown.
    std::int32_t mb;
    bool waits;
};

// Frames the 5 s wait takes when game seconds are counted down by the headless frame time, plus the applying one.
int WaitFrames() {
    // Counts by the same repeated subtraction as a countdown, not as 5 / 0.02 = 250, because the
    // rounding of the float steps can add or drop a frame. Starting at 1 adds the applying frame,
    // which gives about 251.
    int frames = 1;
    for (float left = 5.f; left > 0.f; left -= dg::Engine::FrameTime()) ++frames;
    return frames;
}

class LowMemoryTest : public ShellTest, public ::testing::WithParamInterface<MemoryCase> {
protected:
    void SetUp() override {
        // The base SetUp builds the memory probe from this field, so a value set after that call
        // would never reach the device.
        memoryMb = GetParam().mb;
        ShellTest::SetUp();
    }
};

TEST_P(LowMemoryTest, SmallDevicesWaitFiveSecondsBeforeTheSaveCheck) {
    KelSystem::isDataSync = true;
    ASSERT_EQ(StepUntil(GameState::GAME_STATE_CHECK_REQUIREMENT), 1);
    // Taken once the requirement check has been applied. A device that does not wait has the save
    // check applied in the very next frame, a difference of 1.
    std::int64_t applied = dg::Time::frameCount();
    ASSERT_GT(StepUntil(GameState::GAME_STATE_CHECK_SAVEGAME), 0);
    EXPECT_EQ(dg::Time::frameCount() - applied, GetParam().waits ? WaitFrames() : 1) << GetParam().name;
}

// 900 and 901 pin the limit: 900 MB itself still counts as small. The tests are named by the
// number because the case names contain spaces, which GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Devices, LowMemoryTest,
                         ::testing::Values(MemoryCase{"900 MB waits", 900, true}, MemoryCase{"901 MB does not", 901, false},
                                           MemoryCase{"unknown memory waits", 0, true}),
                         [](const auto& info) { return std::to_string(info.param.mb) + "MB"; });

TEST_F(ShellTest, TheSaveCheckWaitsForTheDataSyncFlag) {
    ASSERT_GT(StepUntil(GameState::GAME_STATE_CHECK_SAVEGAME), 0);
    // One second of frames with the flag still false, as the fixture left it: the check neither
    // times out nor runs the play step, which is what sets isClickPlay.
    dg::Engine::Step(50);
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_CHECK_SAVEGAME);
    EXPECT_FALSE(system->isClickPlay);
    KelSystem::isDataSync = true;
    // One frame is enough, since the play step requests the map loading and the same pass applies
    // it.
    dg::Engine::Step();
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_LOADING_MAP);
}

struct MissionCase {
    const char* name;
    KelProject::MissionType type;
    std::int32_t missionId;
    int recordScene; // -1: no battle record
    SceneID loads;
    // The pending state after the battle state's first frame: still the battle load if the mission
    // has a playable scene, or the map load that replaces it.
    GameState requested;
};

TEST_F(ShellTest, TheBattleStateLoadsTheSceneOfTheMissionRecord) {
    const MissionCase cases[] = {
        {"mission 0 plays the hospital", KelProject::MissionType::Normal, 0, -1, SceneID::Hospital,
         GameState::GAME_STATE_LOADING_SENCE},
        {"the record's scene", KelProject::MissionType::Normal, 12, 5, SceneID::Prison,
         GameState::GAME_STATE_LOADING_SENCE},
        {"endless plays the rail road", KelProject::MissionType::Endless, 12, 5, SceneID::RailRoad,
         GameState::GAME_STATE_LOADING_SENCE},
        {"a map scene in the record goes back to the map", KelProject::MissionType::Normal, 13, 2, SceneID::Map,
         GameState::GAME_STATE_LOADING_MAP},
        {"no record goes back to the map", KelProject::MissionType::Normal, 14, -1, SceneID::Map,
         GameState::GAME_STATE_LOADING_MAP},
    };
    for (const auto& c : cases) {
        Settle(GameState::GAME_STATE_MAP);
        // The table is static and the cases share one fixture, so a record left by an earlier case
        // or test could give a mission a scene it should not have.
        KelSystem::dicBattleConfig.clear();
        // A case with -1 must leave the table empty; the cast below would otherwise store it as
        // scene 255.
        if (c.recordScene >= 0) {
            auto record = std::make_shared<KelProject::BattleConfig>();
            record->battleInfoID = c.missionId;
            record->idPosition = static_cast<std::uint8_t>(c.recordScene);
            KelSystem::dicBattleConfig[c.missionId] = record;
        }
        system->selectedMissionId = c.missionId;
        system->missiontype = c.type;
        system->SwitchState(GameState::GAME_STATE_LOADING_SENCE);
        // This frame applies the battle state and resolves the mission. For mission 13 the record
        // says scene 2, the map, so the state requests the map loading, and it takes the second
        // frame to apply that and hand the map to the loader.
        dg::Engine::Step();
        EXPECT_EQ(system->gameNextState, c.requested) << c.name;
        dg::Engine::Step();
        EXPECT_EQ(loader().loadScene, c.loads) << c.name;
    }
}

TEST_F(ShellTest, PlayMapSelectsANormalMissionAndRequestsItsScene) {
    Settle(GameState::GAME_STATE_MAP);
    // Starts from endless so that the switch to a normal mission has to come from PlayMap; left as
    // it was, the battle state would load the rail road whatever the mission.
    system->missiontype = KelProject::MissionType::Endless;
    system->PlayMap(0);
    EXPECT_EQ(system->missiontype, KelProject::MissionType::Normal);
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE);
    EXPECT_EQ(bus.Kinds("load-start"), (std::vector<std::string>{"load-start 0"}));
}

TEST_F(ShellTest, TheBattleStateStartsThePlayerOnlyAfterABattleLoad) {
    auto* player = dg::GameObject::Create("Player")->AddComponent<KelProject::PlayerController>();
    system->player = player;
    Settle(GameState::GAME_STATE_MAP);
    system->SwitchState(GameState::GAME_STATE_ACTION_PHRASE);
    dg::Engine::Step();
    EXPECT_EQ(player->inits, 0) << "from the map";
    // Setting both fields makes the machine stand in the loading state with nothing pending, so
    // the next request looks like the end of a battle load although no scene was loaded.
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_LOADING_SENCE;
    // Set to true so that the check below shows the battle state clearing it.
    system->isGameStarted = true;
    system->SwitchState(GameState::GAME_STATE_ACTION_PHRASE);
    dg::Engine::Step();
    EXPECT_EQ(player->inits, 1);
    EXPECT_FALSE(system->isGameStarted);
}

class DeveloperStartTest : public ShellTest {
protected:
    // The developer start is read at creation, so the build kind and the request come before KelSystem.
    void SetUp() override {
        dg::Build::SetDevelopmentForTests(development);
        // The prison is asked for on purpose: it has no developer start, so the tests also cover
        // the replacement by the hospital.
        KelProject::FastLogin::commandLineScene = SceneID::Prison;
        ShellTest::SetUp();
    }
    void TearDown() override {
        // The request is static and would send the next test's KelSystem into a developer start;
        // the build kind is put back by the base TearDown.
        KelProject::FastLogin::commandLineScene.reset();
        ShellTest::TearDown();
    }
    // A derived fixture changes this before calling SetUp, which passes it on as the build kind.
    bool development = true;
};

class ReleaseStartTest : public DeveloperStartTest {
protected:
    void SetUp() override {
        development = false;
        DeveloperStartTest::SetUp();
    }
};

TEST_F(DeveloperStartTest, GoesStraightIntoTheBattleStateInADevelopmentBuild) {
    // No frame has run yet: the choice between developer start and splash is made while the
    // fixture creates the system.
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_FASTLOGIN);
    ASSERT_EQ(StepUntil(GameState::GAME_STATE_FASTLOGIN), 1);
    EXPECT_NE(dynamic_cast<KelProject::FastLoginLoading*>(loader().currentLoading()), nullptr);
    EXPECT_EQ(loader().loadScene, SceneID::Hospital) << "the prison has no developer start; the hospital stands in";
    EXPECT_EQ(system->curMissionSelect, 1);
    ASSERT_GT(StepUntil(GameState::GAME_STATE_ACTION_PHRASE, 150), 0);
    EXPECT_EQ(system->animLoader->variablesLoads, 1);
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 3);
    EXPECT_TRUE(bus.Kinds("state 3").empty()) << "no save check on a developer start";
}

// A developer start into a battle that cannot run goes to the map, as a battle load from the map does.
TEST_F(DeveloperStartTest, ABattleThatCannotRunSendsTheGameToTheMap) {
    // Failed, as a table that did not read stays: present, empty and never retried.
    KelProject::ConfigManager::instance().configZombie = std::make_shared<KelProject::ConfigZombie>();
    ASSERT_EQ(StepUntil(GameState::GAME_STATE_FASTLOGIN), 1);
    EXPECT_GT(StepUntil(GameState::GAME_STATE_MAP, 400), 0);
    // State 8 is the battle state. The recorder is searched as well because StepUntil only looks
    // for the map and would step past a short visit to the battle.
    EXPECT_TRUE(bus.Kinds("state 8").empty()) << "never in the battle state";
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, static_cast<int>(SceneID::Map));
    auto lines = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l == "Battle scene 3 cannot run: no zombie table (ConfigZombie did not load); back to the map";
    });
    // Counted rather than searched for, so a load that is tried and given up twice fails here.
    EXPECT_EQ(lines, 1);
}

TEST_F(ReleaseStartTest, AReleaseBuildIgnoresTheDeveloperStart) {
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_SPLASH);
    // Without the developer start the game goes through the ordinary checks, and the save check
    // needs this flag to go on.
    KelSystem::isDataSync = true;
    EXPECT_GT(StepUntil(GameState::GAME_STATE_LOADING_MAP), 0);
    EXPECT_TRUE(bus.Kinds("state 7").empty());
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(ShellTest, TheBattleSceneStartMakesThePlayerBelowTheZombiesTarget) {
    testing_support::TempDir assets;
    assets.Write("Prefab/Player/Player.json", R"({"name": "Player", "components": [{"type": "PlayerController"}]})");
    // Has to come before Init, which makes the player from the template under this root.
    dg::Resources::SetAssetRoot(assets.path());
    system->gameObject()->set_name("Game"); // the battle scene's "System" object is another one
    auto* target = dg::GameObject::Create("TargetPositionZombie");
    // Three different values, so a swapped axis would show. The player takes x and z from the
    // target and stands at height 0: (3, 5, 7) gives (3, 0, 7).
    target->transform()->set_position(dg::Vector3{3.f, 5.f, 7.f});
    auto* battle = dg::GameObject::Create("System");
    auto* pool = dg::GameObject::Create("ZombiePoolManager");
    pool->transform()->SetParent(battle->transform(), false);
    auto* poolManager = pool->AddComponent<KelProject::ZombiePoolManager>();

    system->Init();
    // Stops the test here if no player was made, as the next line reads its transform.
    ASSERT_TRUE(system->player);
    dg::Vector3 at = system->player->transform()->position();
    EXPECT_EQ(at.x, 3.f);
    EXPECT_EQ(at.y, 0.f);
    EXPECT_EQ(at.z, 7.f);
    EXPECT_EQ(system->zombilePool.get(), poolManager);
    EXPECT_FALSE(system->explorerPrefab) << "no explorer template in this scene's assets";
}

} // namespace
} // namespace shell_test
