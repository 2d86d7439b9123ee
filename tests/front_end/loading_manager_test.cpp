// The loading manager: one step a frame, its progress, the frame a load ends in, the order of the end
// notifications, the choice of loader, and a new request that discards the running loader.
#include "campaign/DailyQuestManager.h"
#include "campaign/EventQuestManager.h"
#include "campaign/KelAchievementManager.h"
#include "campaign/QuestManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/bus/BusMessages.h"
#include "front_end/BattleLoading.h"
#include "front_end/FastLoginLoading.h"
#include "front_end/FirstLoading.h"
#include "front_end/MapLoading.h"
#include "game/shell/ShellFixture.h"
#include "zombie_body/AnimationLoader.h"

namespace shell_test {
namespace {

using KelProject::LoadingManager;
using KelProject::ProgressableStatus;

// The eleven scenes of the build list in a scratch asset folder: empty, but for the battle scenes' controllers.
class LoadingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The position in the list is the build index and matches the SceneID number in the bus
        // entries: Map is 2, Hospital 3, Bridge 4, Prison 5. The tests use these numbers, so the
        // order has to stay.
        std::string list = "{\"scenes\": [\"Logo\", \"Splash\", \"Map\", \"Hospital\", \"Bridge\", \"Prison\", "
                           "\"Subway_Station\", \"City_Corner\", \"RailRoad\", \"Slum\", \"Biolab\"]}";
        scenes.Write("Scenes/build.json", list);
        for (const char* name : {"Logo", "Splash", "Map"})
            scenes.Write(std::string("Scenes/") + name + ".json", "{\"objects\": []}");
        for (const char* name : {"Hospital", "Bridge", "Prison", "Subway_Station", "City_Corner", "RailRoad", "Slum",
                                 "Biolab"})
            scenes.Write(std::string("Scenes/") + name + ".json",
                         R"({"objects": [{"name": "Gameplay", "components": [{"type": "Gameplay"}]}]})");
        ProvideBattleNeeds(scenes);
        // The root has to point at the scratch folder before the list is reread, or the names
        // would come from the folder set before.
        dg::Resources::SetAssetRoot(scenes.path());
        dg::SceneManager::ReloadBuildList();
        Settle(GameState::GAME_STATE_MAP);
        system->eventBus->Register(this, &LoadingTest::OnSceneChanged);
    }

    // Frames from the request until the StopLoading of `scene`; -1 when it never comes.
    int FramesUntilStop(SceneID scene, int limit = 200) {
        // Counts the frames stepped here, so the call has to follow LoadToScene directly to give a
        // load's full length. The bus record is emptied first, since a stop of the same scene from
        // an earlier load would end the count at 1.
        std::string stop = "load-stop " + std::to_string(static_cast<int>(scene));
        bus.entries.clear();
        for (int i = 1; i <= limit; ++i) {
            dg::Engine::Step();
            if (!bus.Kinds(stop).empty()) return i;
        }
        return -1;
    }

    void OnSceneChanged(KelProject::EventBus::StateChangedEvent& e) {
        order.push_back("changed " + std::to_string(static_cast<int>(e.id)));
    }

    testing_support::TempDir scenes;
    std::vector<std::string> order;
};

// While a load runs, progress is (step + 1) / 100: step 0 gives 0.01, step 49 gives 0.5 and step
// 99 gives 1. Before the first load and after a finished one it is 0 and the status Pending, so
// IsFinished is what tells the two apart.
TEST_F(LoadingTest, ProgressFollowsTheStepsOfALoad) {
    LoadingManager& m = loader();
    EXPECT_FALSE(m.IsFinished());
    EXPECT_EQ(m.GetProgress(), 0.f);
    EXPECT_EQ(m.GetProgressStatus(), ProgressableStatus::Pending);
    m.LoadToScene(SceneID::Map);
    EXPECT_FLOAT_EQ(m.GetProgress(), 0.01f) << "step 0";
    EXPECT_EQ(m.GetProgressStatus(), ProgressableStatus::Running);
    dg::Engine::Step(49);
    EXPECT_EQ(m.step, 49);
    EXPECT_FLOAT_EQ(m.GetProgress(), 0.5f);
    dg::Engine::Step(50);
    EXPECT_EQ(m.step, 99);
    EXPECT_FLOAT_EQ(m.GetProgress(), 1.f);
    // Full progress is not yet the end: step 99 is reached after 99 frames, and the load ends two
    // frames later, in frame 101.
    dg::Engine::Step(2);
    EXPECT_TRUE(m.IsFinished());
    EXPECT_EQ(m.loadScene, SceneID::End);
    EXPECT_EQ(m.GetProgress(), 0.f);
    EXPECT_EQ(m.GetProgressStatus(), ProgressableStatus::Pending);
}

TEST_F(LoadingTest, AMapLoadEndsInFrame101AndABattleLoadTwoFramesLater) {
    loader().LoadToScene(SceneID::Map);
    EXPECT_EQ(FramesUntilStop(SceneID::Map), 101);
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 2);
    // Requested when the map load is over, so the count covers the battle load alone: 101 frames
    // as for the map, plus the two in which its last step is held.
    loader().LoadToScene(SceneID::Bridge);
    EXPECT_EQ(FramesUntilStop(SceneID::Bridge), 103) << "the last step of a battle load is held two frames";
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 4);
}

TEST_F(LoadingTest, TheEndOfALoadIsAnnouncedInOneFrameInItsOrder) {
    LoadingManager& m = loader();
    m.LoadingSceneEnd.Add([&] { order.push_back("end"); });
    m.OnLoadedBattle.Add([&] { order.push_back("battle"); });
    // The probe reads the manager's loadScene at the moment of the event. This shows that the
    // field is set to End after StopLoading has gone out, so listeners can still read which scene
    // was loaded.
    struct StopProbe {
        LoadingManager* m;
        std::vector<std::string>* order;
        void OnGame(KelProject::EventBus::GameEvent& e) {
            if (e.state == KelProject::EventBus::GameEvent::State::StopLoading)
                order->push_back("stop " + std::to_string(static_cast<int>(m->loadScene)));
        }
    } probe{&m, &order};
    system->eventBus->Register(&probe, &StopProbe::OnGame);
    m.LoadToScene(SceneID::Hospital);
    ASSERT_EQ(FramesUntilStop(SceneID::Hospital), 103);
    // The loaded scene is still the one StopLoading reports; only afterwards does the manager read End.
    EXPECT_EQ(order, (std::vector<std::string>{"end", "changed 3", "battle", "stop 3"}));
    EXPECT_EQ(m.loadScene, SceneID::End);
    EXPECT_TRUE(m.OnLoadedBattle.empty()) << "raised once, then emptied";
    m.LoadToScene(SceneID::Map);
    ASSERT_GT(FramesUntilStop(SceneID::Map), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "battle"), 1) << "a map load raises no battle end";
}

TEST_F(LoadingTest, ANewRequestDiscardsTheRunningLoaderWithoutEndNotifications) {
    LoadingManager& m = loader();
    int ended = 0;
    m.LoadingSceneEnd.Add([&] { ++ended; });
    m.LoadToScene(SceneID::Prison);
    // The battle loader subscribes to OnLoadedBattle when it starts and has to unsubscribe when it
    // is discarded; otherwise a callback into a loader no longer in use would stay behind.
    ASSERT_EQ(m.OnLoadedBattle.size(), 1u) << "the battle loader's own subscription";
    dg::Engine::Step(30);
    m.LoadToScene(SceneID::Map);
    EXPECT_TRUE(m.OnLoadedBattle.empty()) << "the discarded loader took its callback back";
    EXPECT_EQ(m.step, 0) << "the new load starts from the beginning";
    ASSERT_GT(FramesUntilStop(SceneID::Map), 0);
    EXPECT_TRUE(bus.Kinds("load-stop 5").empty());
    EXPECT_EQ(ended, 1);
    EXPECT_NE(dg::SceneManager::GetActiveScene().buildIndex, 5) << "the prison's load step never ran";
}

TEST_F(LoadingTest, ALoadStartedFromTheEndNotificationsSurvivesThem) {
    LoadingManager& m = loader();
    bool again = true;
    m.LoadingSceneEnd.Add([&] {
        // std::exchange gives true once and leaves false, so the end of the Slum load does not
        // start a third load.
        if (std::exchange(again, false)) m.LoadToScene(SceneID::Slum);
    });
    m.LoadToScene(SceneID::Map);
    dg::Engine::Step(101);
    // The new request came during the map load's end notifications, before the manager sets
    // loadScene to End. Slum here means that this reset leaves a request made in between alone.
    EXPECT_EQ(m.loadScene, SceneID::Slum);
    EXPECT_NE(dynamic_cast<KelProject::BattleLoading*>(m.currentLoading()), nullptr);
    EXPECT_EQ(FramesUntilStop(SceneID::Slum), 103);
}

struct ChoiceCase {
    const char* name;
    int lastLoaded;       // the scene shown when the request comes
    SceneID scene;
    bool fastLoginPending;
    const char* loader;   // "first", "map", "battle", "fast" or "none"
};

TEST_F(LoadingTest, TheLoaderFollowsTheSceneAndWhereTheGameComesFrom) {
    // lastLoaded is a build index: 1 is the Splash, 2 the Map, 3 the Hospital. The first two cases
    // ask for the same scene and differ in where the game comes from.
    const ChoiceCase cases[] = {
        {"the map after the splash", 1, SceneID::Map, false, "first"},
        {"the map after a battle", 3, SceneID::Map, false, "map"},
        {"a battle scene", 2, SceneID::City_Corner, false, "battle"},
        {"a battle scene on a developer start", 1, SceneID::Bridge, true, "fast"},
        {"the logo", 2, SceneID::Logo, false, "none"},
        {"the splash", 2, SceneID::Splash, false, "none"},
    };
    for (const auto& c : cases) {
        dg::SceneManager::LoadSceneImmediate(c.lastLoaded);
        loader().LoadToScene(SceneID::End); // forgets nothing, starts nothing: a clean slate for the case
        loader().ResetLoading();
        system->gameNextState = c.fastLoginPending ? GameState::GAME_STATE_FASTLOGIN : GameState::GAME_STATE_MAP;
        // Set before each request, so that a cleared flag can be traced to this case: the map
        // loader clears it, and the other cases have to leave it set.
        system->isGameResourceChanged = true;
        loader().LoadToScene(c.scene);
        KelProject::Loading* l = loader().currentLoading();
        // dynamic_cast also succeeds for a base class, so the first match names the loader; a
        // loader derived from another has to be tested before it.
        std::string kind = !l                                                          ? "none"
                           : dynamic_cast<KelProject::FirstLoading*>(l)               ? "first"
                           : dynamic_cast<KelProject::MapLoading*>(l)                 ? "map"
                           : dynamic_cast<KelProject::BattleLoading*>(l)              ? "battle"
                           : dynamic_cast<KelProject::FastLoginLoading*>(l)           ? "fast"
                                                                                      : "?";
        EXPECT_EQ(kind, c.loader) << c.name;
        EXPECT_EQ(system->isGameResourceChanged, kind != "map") << c.name << ": only the way back from a battle saves";
        EXPECT_EQ(system->curSceneID, c.scene) << c.name;
        if (kind == "fast") {
            EXPECT_TRUE(loader().OnLoadedBattle.empty()) << c.name << ": no battle end subscribed";
        }
        if (kind == "none") {
            EXPECT_EQ(loader().GetProgressStatus(), ProgressableStatus::Pending) << c.name;
        }
    }
}

TEST_F(LoadingTest, EndlessScenesMakeTheMissionEndless) {
    for (SceneID scene : {SceneID::RailRoad, SceneID::Biolab}) {
        // Set back in each pass, or the Biolab would pass on the value the RailRoad left.
        system->missiontype = KelProject::MissionType::Normal;
        loader().LoadToScene(scene);
        EXPECT_EQ(system->missiontype, KelProject::MissionType::Endless) << static_cast<int>(scene);
    }
}

TEST_F(LoadingTest, TheFirstEntryPreparesTheGameAndTheReturnOnlyUnloads) {
    // The progression managers of the start-up scene, noting the order in which they are started.
    std::vector<std::string> started;
    // These subclasses override Init, so the real progression set-up does not run and each call
    // only leaves a name in the log. For the last two the name depends on force: the expected
    // "daily" and "events" also say that it was false.
    struct Achievements : KelProject::KelAchievementManager {
        std::vector<std::string>* log = nullptr;
        void Init() override { log->push_back("achievements"); }
    };
    struct Quests : KelProject::QuestManager {
        std::vector<std::string>* log = nullptr;
        void Init() override { log->push_back("quests"); }
    };
    struct Daily : KelProject::DailyQuestManager {
        std::vector<std::string>* log = nullptr;
        void Init(bool force) override { log->push_back(force ? "daily, forced" : "daily"); }
    };
    struct Events : KelProject::EventQuestManager {
        std::vector<std::string>* log = nullptr;
        void Init(bool force) override { log->push_back(force ? "events, forced" : "events"); }
    };
    auto* managers = dg::GameObject::Create("Progression");
    // The test loads several scenes; without this the managers would go with the first change and
    // their starts would not be noted.
    dg::DontDestroyOnLoad(managers);
    managers->AddComponent<Achievements>()->log = &started;
    managers->AddComponent<Quests>()->log = &started;
    managers->AddComponent<Daily>()->log = &started;
    managers->AddComponent<Events>()->log = &started;
    const std::vector<std::string> once = {"achievements", "quests", "daily", "events"};
    system->animLoader.reset();
    // Both states start as LOADING_MAP, so that the later change to MAP shows at which step the
    // loader asks for it.
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_LOADING_MAP;
    dg::SceneManager::LoadSceneImmediate(1);
    loader().LoadToScene(SceneID::Map);
    // Frame n runs step n - 1, so 98 frames end with step 97 and the next frame runs step 98.
    dg::Engine::Step(98);
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP) << "step 97 ran in frame 98";
    dg::Engine::Step();
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_MAP) << "requested at step 98";
    EXPECT_EQ(started, once);
    ASSERT_GT(FramesUntilStop(SceneID::Map), 0);
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_MAP);
    ASSERT_TRUE(system->animLoader);
    const KelProject::AnimationLoader* anim = system->animLoader.get();
    EXPECT_EQ(anim->variablesLoads + anim->animationLoads + anim->stateLoads + anim->transitionLoads, 4);
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 2);

    // With a battle scene as the one shown, the same map request takes the return path instead of
    // the first entry.
    dg::SceneManager::LoadSceneImmediate(3);
    loader().LoadToScene(SceneID::Map);
    ASSERT_GT(FramesUntilStop(SceneID::Map, 400), 0);
    EXPECT_EQ(system->animLoader.get(), anim) << "the return keeps the shared graphs";
    // One unload each is expected for transitions, states and animations; the variables, loaded on
    // the first entry, have no part in this sum.
    EXPECT_EQ(anim->transitionUnloads + anim->stateUnloads + anim->animationUnloads, 3);
    EXPECT_EQ(started, once) << "the progression managers start on the first entry only";
}

} // namespace
} // namespace shell_test
