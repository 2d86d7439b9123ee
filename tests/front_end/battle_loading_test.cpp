// The battle scene loaders: what each of the hundred steps leaves behind (the endless column of the model
// set-up included), the end of a battle load, what each scene does besides the common steps, and a scene that
// lacks its controller and pool.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/FastCollider.h"
#include "battle/FastColliderWallGroup.h"
#include "battle/Gameplay.h"
#include "battle/MapZombieGenerator.h"
#include "battle/timetable/TimetableFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "foundation/DeviceInfo.h"
#include "front_end/BattleSceneLoaders.h"
#include "game/shell/ShellFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/ZombieModelData.h"
#include "battle_view/SpawnPool.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/ZombiePoolManager.h"

namespace shell_test {
namespace {

using KelProject::DeviceInfo;
using KelProject::Gameplay;
using KelProject::LoadingManager;
using KelProject::MissionType;
using KelProject::ZombieModel;
using KelProject::ZombieModelData;

// The position of each name is its SceneID value, and the code relies on it both ways: SetUp
// writes the build list in this order, so a scene's build index equals its id, and tests index
// this array by id. Hospital, for example, sits at 3, the number in the "Battle scene 3 cannot
// run" messages. A new scene has to go in at its enum position.
constexpr const char* kSceneNames[] = {"Logo",           "Splash",      "Map",      "Hospital", "Bridge", "Prison",
                                       "Subway_Station", "City_Corner", "RailRoad", "Slum",     "Biolab"};

// A battle scene as the game authors one, shrunk to what the loaders touch: the light, both heavy effect
// layers (so a test sees which one a scene loses), two spawn points, the zombie pool and the controller.
constexpr const char* kBattleScene = R"({
 "settings": {"ambientLight": [0.35, 0.36, 0.4, 1]},
 "objects": [
  {"name": "Directional light"},
  {"name": "EF"},
  {"name": "KhoiTest"},
  {"name": "SpawnPoints", "children": [{"name": "Door0"}, {"name": "Door1"}]},
  {"name": "Walls", "components": [{"type": "FastColliderWallGroup"}],
   "children": [{"name": "Wall0", "components": [{"type": "FastCollider"}]}]},
  {"name": "CrawlRoutes", "components": [{"type": "CrawlRouteManager"}], "children": [{"name": "Route0", "components": [{"type": "Spline"}, {"type": "KelRoute"}], "children": [{"name": "Start"}, {"name": "End", "transform": {"position": [0, 0, 4]}}]}]},
  {"name": "FlyRoutes", "components": [{"type": "FlyRouteManager"}], "children": [{"name": "Route0", "components": [{"type": "Spline"}, {"type": "KelRoute"}], "children": [{"name": "Start"}, {"name": "End", "transform": {"position": [0, 0, 4]}}]},
                {"name": "Route1", "components": [{"type": "Spline"}, {"type": "KelRoute"}], "children": [{"name": "Start"}, {"name": "End", "transform": {"position": [0, 0, 4]}}]}]},
  {"name": "TrollRoutes", "components": [{"type": "TrollRouteManager"}], "children": [{"name": "Route0", "components": [{"type": "Spline"}, {"type": "KelRoute"}], "children": [{"name": "Start"}, {"name": "End", "transform": {"position": [0, 0, 4]}}]}]},
  {"name": "Holes", "components": [{"type": "HoleManager"}],
   "children": [{"name": "Floor", "components": [{"type": "KelHole", "holeType": "Down"}]},
                {"name": "Ceiling", "components": [{"type": "KelHole", "holeType": "Up"}]}]},
  {"name": "System", "children": [{"name": "ZombiePoolManager", "components": [{"type": "ZombiePoolManager"}]}]},
  {"name": "Gameplay", "components": [{"type": "Gameplay", "zombieSpawnPoints": [
    {"ref": "SpawnPoints/Door0", "component": "Transform"}, {"ref": "SpawnPoints/Door1", "component": "Transform"}]}]}
 ]
})";

// Gives each test a temporary asset folder holding a small set of scenes, a current scene set to
// the map, and helpers that run a loader one engine frame at a time. Tests pick a device level,
// call RunLoad or LoadToScene with StepTo, then look at the objects and system fields the steps
// have changed. SetUp has to come first, since the helpers read scenes from the folder it fills.
class BattleLoadingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Named as in the splash scene, so that the battle scene's "System" is the only one.
        system->gameObject()->set_name("KelSystem");
        // Builds the JSON by hand. The first name follows the opening bracket and gets no comma,
        // and each later one does, which gives {"scenes": ["Logo", "Splash", and so on up to the
        // closing "]}" added at the write.
        std::string list = "{\"scenes\": [";
        for (const char* name : kSceneNames) list += std::string(list.back() == '[' ? "" : ", ") + "\"" + name + "\"";
        scenes.Write("Scenes/build.json", list + "]}");
        // The bound must match the length of kSceneNames. Indices 0 to 2, the logo, splash and
        // map, get empty scenes, while 3 to 10 share the one battle scene, so differences between
        // battles come from their loaders and not from their data.
        for (int i = 0; i < 11; ++i) {
            bool battle = i >= static_cast<int>(SceneID::Hospital);
            scenes.Write(std::string("Scenes/") + kSceneNames[i] + ".json", battle ? kBattleScene : "{\"objects\": []}");
        }
        ProvideBattleNeeds(scenes);
        // The asset root has to point at the temporary folder before the build list is reloaded,
        // or the list would not come from the build.json written above.
        dg::Resources::SetAssetRoot(scenes.path());
        dg::SceneManager::ReloadBuildList();
        Settle(GameState::GAME_STATE_MAP);
        dg::SceneManager::LoadSceneImmediate(static_cast<int>(SceneID::Map));

        generator = dg::GameObject::Create("Generator")->AddComponent<KelProject::MapZombieGenerator>();
        // The generator must outlive the scene changes of a load: the step test fills its
        // PooledZombie after step 61, when the map scene it was created in has already been
        // replaced.
        dg::DontDestroyOnLoad(generator->gameObject());
        KelProject::MapZombieGenerator::instance = generator;
        system->animLoader = std::make_shared<KelProject::AnimationLoader>();
        ZombieModelData::Init();
        savedPerformance = DeviceInfo::instance().performanceLevel;
    }

    void TearDown() override {
        // DeviceInfo is a process-wide singleton, so a level set by one test would otherwise carry
        // over into the next ones.
        DeviceInfo::instance().performanceLevel = savedPerformance;
        timetable_test::ForgetSchedulers();
        ShellTest::TearDown();
    }

    static void SetDevice(DeviceInfo::PerformanceLevel level) { DeviceInfo::instance().performanceLevel = level; }

    // The object of that name in the loaded scenes, inactive ones included; null when there is none.
    static dg::GameObject* ObjectNamed(const std::string& name) {
        // Inactive objects are included on purpose: a layer that a loader has switched off must
        // still be found, or Lost could not tell it from one that was never there.
        for (dg::GameObject* g : dg::AllGameObjects(true))
            if (g->name() == name) return g;
        return nullptr;
    }
    // Returns true only for an object that exists and is itself switched off. A missing object
    // gives false, so before the battle scene is loaded no layer counts as lost.
    static bool Lost(const std::string& name) {
        dg::GameObject* g = ObjectNamed(name);
        return g && !g->activeSelf();
    }

    // Requests the scene's load and steps until its loader has run `last`, calling `afterStep` once per step.
    void RunLoad(SceneID scene, std::int32_t last, const std::function<void(std::int32_t)>& afterStep = {}) {
        // Starting a load does not wait for it. The loader's steps run in the engine frames that
        // StepTo then drives, and a load already in progress is replaced.
        loader().LoadToScene(scene);
        StepTo(last, afterStep);
    }
    // Steps the load in progress until its loader has run `last`.
    void StepTo(std::int32_t last, const std::function<void(std::int32_t)>& afterStep = {}) {
        // Starting from the loader's present step lets a test continue a load in stages, such as
        // StepTo(51), then StepTo(93), then StepTo(94), with assertions in between.
        KelProject::Loading* current = loader().currentLoading();
        std::int32_t seen = current ? current->currentStep() : 0;
        // The cap of 200 frames, about twice what a full load takes, turns a load that stalls into
        // a failed assertion instead of an endless loop.
        for (int frame = 0; frame < 200 && seen < last; ++frame) {
            dg::Engine::Step();
            // The loader is fetched again after each frame because it may have gone when the load
            // ended. Frames in which the step number did not change are skipped, so afterStep sees
            // a given step once.
            KelProject::Loading* l = loader().currentLoading();
            if (!l || l->currentStep() == seen) continue;
            seen = l->currentStep();
            if (afterStep) afterStep(seen);
        }
        // The match is exact, so a load that jumps past the wanted step fails too. ASSERT leaves
        // only this helper, and a caller that goes on afterwards works with a load in the wrong
        // place.
        ASSERT_EQ(seen, last) << "the load stopped short";
    }

    testing_support::TempDir scenes;
    KelProject::MapZombieGenerator* generator = nullptr;
    DeviceInfo::PerformanceLevel savedPerformance = DeviceInfo::PerformanceLevel::High;
};

// Null until a scene with a Gameplay component is loaded, which is why the predicates below test
// the result before using it.
Gameplay* Controller() { return dg::FindObjectOfType<Gameplay>(); }

// The scene's route set of that kind holds n routes.
template <class Set>
std::function<bool()> RoutesCollected(std::size_t n) {
    // The manager is looked up on every call, not captured, because the predicate is first
    // evaluated before the battle scene exists. With no manager present it answers false.
    return [n] {
        const Set* set = dg::FindObjectOfType<Set>();
        return set && set->routes.size() == n;
    };
}

// One observable effect and the step that must bring it about. The predicate is evaluated after
// each step, so it has to cope with objects that do not exist yet, and it must stay true from its
// step up to 99.
struct StepCase {
    const char* effect;
    std::int32_t step;
    std::function<bool()> seen;
    bool normal;  // seen once the step has run, in a normal bridge battle with no dogs
    bool endless; // seen once the step has run, in an endless biolab battle
};

// Runs two complete loads, one normal and one endless, and evaluates the whole table after each
// step. An effect that comes early, comes late, is undone again or shows up in the wrong kind of
// battle fails with the step at which it was first wrong.
TEST_F(BattleLoadingTest, EachStepDoesItsWorkInItsOwnFrame) {
    // A slow device is needed for the cases at steps 51 and 59, where the effect layer and the
    // light go off and the ambient light is raised.
    SetDevice(DeviceInfo::PerformanceLevel::Low);
    // The old scene's pool is gone after the scene load; what it was asked is kept from while it lived.
    dg::Ref<KelProject::ZombiePoolManager> oldPool;
    int oldPoolClears = 0;
    // This reference stays good for both runs because each run assigns a new value into the same
    // AnimationLoader, which sets the unload counters back, and does not replace the shared
    // pointer.
    const KelProject::AnimationLoader& anim = *system->animLoader;
    auto model = [](ZombieModel m) { return [m] { return ZombieModelData::IsPrepared(m); }; };
    auto holes = [] {
        const auto* set = dg::FindObjectOfType<KelProject::HoleManager>();
        return set && set->holesDown.size() == 1 && set->holesUp.size() == 1;
    };
    // An explorer the map left out of the pool; the battle load's first step empties the pool.
    auto explorers = [&] { return system->ExplorerPool()->SpawnedCount() == 0; };
    // Reads the system's pool afresh at each call: first the stand-alone old pool, later the one
    // that belongs to the battle scene.
    auto pool = [&] { return system->zombilePool.get(); };
    bool templatesInstalled = false;
    auto zombie = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Z", "components": [{"type": "ZombieBase"}]})"),
                                         "Test/Zombie");

    // The lambdas capture locals of this test by reference, so they see what the step callback
    // changes, such as oldPoolClears and templatesInstalled. Cases with false in both columns
    // check that the effect stays away in both runs, as with the prison's troll routes.
    const StepCase cases[] = {
        {"the old scene's zombie pool emptied", 1, [&] { return oldPoolClears == 1; }, true, true},
        {"the explorers of the scene left behind destroyed", 1, explorers, true, true},
        {"the animation graphs drop their tables", 1,
         [&] { return anim.transitionUnloads == 1 && anim.stateUnloads == 1 && anim.animationUnloads == 1; }, true,
         true},
        {"the battle flags cleared", 1, [&] { return !system->isGameStarted && !system->isGameEnded; }, true, true},
        {"the battle scene loaded", 50,
         [&] { return dg::SceneManager::GetActiveScene().buildIndex == static_cast<int>(system->curSceneID); },
         true, true},
        {"the effect layer off on a slow device", 51, [] { return Lost("EF"); }, true, true},
        {"the directional light off on a slow device", 59, [] { return Lost("Directional light"); }, true, true},
        {"the ambient light raised to 0.68 grey", 59,
         [] { return dg::RenderSettings::ambientLight.r == 0.68f && dg::RenderSettings::ambientLight.b == 0.68f; },
         true, true},
        {"the battle data taken: the timetable scheduler attached", 60,
         [] { return Controller() && Controller()->generator; }, true, true},
        {"the waves set up over the spawn points", 61,
         [] { return Controller() && Controller()->indexPositions.size() == 2; }, true, true},
        {"the templates of models this battle will not spawn dropped", 71,
         [&] {
             // Dog is not in the timetable given after step 61 and must lose its template, while
             // Homeless is in it and must keep its own. Testing both rules out a pool that has
             // simply been emptied.
             return templatesInstalled && pool() && !pool()->HasTemplate(ZombieModel::Dog) &&
                    pool()->HasTemplate(ZombieModel::Homeless);
         },
         true, true},
        {"Homeless", 73, model(ZombieModel::Homeless), true, true},
        {"CrawlCeiling", 74, model(ZombieModel::CrawlCeiling), false, false},
        {"Rocky", 75, model(ZombieModel::Rocky), false, false},
        {"Dog", 76, model(ZombieModel::Dog), false, true},
        {"Machinist", 77, model(ZombieModel::Machinist), false, true},
        {"Venom", 78, model(ZombieModel::Venom), false, true},
        {"Policeman", 79, model(ZombieModel::Policeman), false, true},
        {"Boomer", 81, model(ZombieModel::Boomer), false, true},
        {"Desmodus", 82, model(ZombieModel::Desmodus), false, true},
        {"Troll", 83, model(ZombieModel::Troll), true, true},
        {"Toad", 84, model(ZombieModel::Toad), false, true},
        {"Butcher", 85, model(ZombieModel::Butcher), false, false},
        {"Scientist", 86, model(ZombieModel::Scientist), true, true},
        {"the timetable's zombies made ahead in the pool", 90,
         [&] { return pool() && pool()->PooledCount(ZombieModel::Homeless) == 2; }, true, true},
        {"the battle result reset", 91, [&] { return system->iBattleResult == 0; }, true, true},
        {"troll routes (the prison's only)", 94, RoutesCollected<KelProject::TrollRouteManager>(1), false, false},
        {"the wall colliders marked and joined to the zombie pool", 95,
         [&] {
             // Checks three results of one step: the group has gathered its single collider, that
             // collider is marked as a wall, and the group now hangs under the pool's transform.
             const auto* walls = KelProject::FastColliderWallGroup::Find();
             return walls && walls->fastcollider.size() == 1 && walls->fastcollider[0]->isWall && pool() &&
                    walls->transform()->parent() == pool()->transform();
         },
         true, true},
        {"the holes collected", 96, holes, true, true},
        {"the crawl routes collected", 97, RoutesCollected<KelProject::CrawlRouteManager>(1), true, true},
        {"the flying routes collected", 98, RoutesCollected<KelProject::FlyRouteManager>(2), true, true},
        {"the battle state requested", 99,
         [&] {
             // The request may already have been taken up when the callback looks, so the battle
             // state counts whether it is still the next state or has become the current one.
             return system->gameNextState == GameState::GAME_STATE_ACTION_PHRASE ||
                    system->gameCurState == GameState::GAME_STATE_ACTION_PHRASE;
         },
         true, true},
    };

    struct Run {
        const char* name;
        SceneID scene;
        MissionType mission; // before the load; the biolab makes any mission an endless one
        bool endless;
    } runs[] = {{"a normal bridge battle", SceneID::Bridge, MissionType::Normal, false},
                {"an endless biolab battle", SceneID::Biolab, MissionType::Normal, true}};
    // The second run starts from what the first one left behind, so each value the predicates read
    // is put back to its opposite: prepared models, ambient light, flags, result and game state.
    // Without this the endless run could pass on results of the bridge run.
    for (const Run& run : runs) {
        ZombieModelData::Init();
        templatesInstalled = false;
        system->ExplorerPool()->Spawn(dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Explorer"})"),
                                                             "Test/Explorer"));
        *system->animLoader = KelProject::AnimationLoader();
        // The map has to be loaded before the old pool is created, since a scene load destroys the
        // objects of the scene it replaces, and the pool must still live when the battle load's
        // first step runs.
        dg::SceneManager::LoadSceneImmediate(static_cast<int>(SceneID::Map));
        oldPool = dg::GameObject::Create("OldPool")->AddComponent<KelProject::ZombiePoolManager>();
        oldPoolClears = 0;
        system->zombilePool = oldPool;
        system->missiontype = run.mission;
        // The run before ended with the battle state requested, which would make the case for step
        // 99 true from the first step on.
        system->gameCurState = system->gameNextState = GameState::GAME_STATE_MAP;
        system->isGameStarted = system->isGameEnded = true;
        system->iBattleResult = -1;
        dg::RenderSettings::ambientLight = dg::Color{0.2f, 0.2f, 0.2f, 1.f};

        std::vector<const char*> reported; // each case's first mismatch only
        RunLoad(run.scene, 99, [&](std::int32_t step) {
            // Copies the count for as long as the old pool exists. Once the scene load destroys it
            // the reference turns null and the last count stays, so the case for step 1 can hold
            // through step 99.
            if (oldPool) oldPoolClears = oldPool->clears;
            // The battle scene's pool holds a template the timetable needs and one it does not.
            if (step == 70 && pool()) {
                // The callback runs after step 70, one step before the templates are sorted out,
                // so step 71 finds both templates in the battle scene's pool.
                pool()->SetTemplate(ZombieModel::Homeless, zombie);
                pool()->SetTemplate(ZombieModel::Dog, zombie);
                templatesInstalled = true;
            }
            // The timetable is built at steps 60 and 61: two homeless, a troll and two scientists, no dog.
            if (step == 61) generator->PooledZombie = {{ZombieModel::Homeless, 2}, {ZombieModel::Troll, 1},
                                                       {ZombieModel::Scientist, 2}};
            for (const StepCase& c : cases) {
                // The effect must be absent before its step and present from then on. Homeless, at
                // 73, is expected missing after steps 1 to 72 and prepared after 73 to 99; a
                // column that is false expects it missing throughout.
                bool expected = step >= c.step && (run.endless ? c.endless : c.normal);
                if (c.seen() == expected || std::find(reported.begin(), reported.end(), c.effect) != reported.end())
                    continue;
                reported.push_back(c.effect);
                ADD_FAILURE() << run.name << ": " << c.effect << " (step " << c.step << ") is "
                              << (expected ? "missing" : "present") << " after step " << step;
            }
        });
        EXPECT_EQ(system->missiontype, run.endless ? MissionType::Endless : MissionType::Normal) << run.name;
    }
}

// What sets one scene's loader apart from the others, measured on a slow device.
struct SceneCase {
    SceneID scene;
    const char* heavy; // the layer a slow device loses one step after the load; null: none
    bool trollRoutes;
    bool endless;      // the loader makes a normal mission an endless one before its first step
};

TEST_F(BattleLoadingTest, EachSceneLoaderLoadsItsSceneWithItsOwnExtras) {
    SetDevice(DeviceInfo::PerformanceLevel::Low);
    const SceneCase cases[] = {
        {SceneID::Hospital, nullptr, false, false},    {SceneID::Bridge, "EF", false, false},
        {SceneID::Prison, nullptr, true, false},       {SceneID::Subway_Station, "KhoiTest", false, false},
        {SceneID::City_Corner, nullptr, false, false}, {SceneID::RailRoad, nullptr, false, true},
        {SceneID::Slum, "EF", false, false},           {SceneID::Biolab, "EF", false, true},
    };
    for (const SceneCase& c : cases) {
        const std::string name = kSceneNames[static_cast<int>(c.scene)];
        // The previous case left its load unfinished at step 94. Going back to the map makes sure
        // that the scene index checked at step 51 comes from the new load.
        dg::SceneManager::LoadSceneImmediate(static_cast<int>(SceneID::Map));
        // Reset for each case because an endless scene leaves its mission type behind: RailRoad
        // turns it to Endless, and Slum, next in the table, must still see Normal.
        system->missiontype = MissionType::Normal;
        loader().LoadToScene(c.scene);
        EXPECT_EQ(system->missiontype, c.endless ? MissionType::Endless : MissionType::Normal) << name;
        auto* l = dynamic_cast<KelProject::BattleLoading*>(loader().currentLoading());
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->scene(), c.scene) << name;
        StepTo(51);
        EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, static_cast<int>(c.scene)) << name;
        // Both layers are checked for each scene, so a loader that switches off the wrong one
        // fails as well as one that switches off none. The Bridge must lose "EF" and keep
        // "KhoiTest".
        for (const char* layer : {"EF", "KhoiTest"}) {
            bool lose = c.heavy && std::string(c.heavy) == layer;
            EXPECT_EQ(Lost(layer), lose) << name << " " << layer;
        }
        // Stopping one step early shows that the routes are still uncollected, so what is found
        // after the next call is the work of step 94 alone. The scene file has a troll route in
        // each battle scene; only the prison's loader collects it.
        StepTo(93);
        const auto* troll = dg::FindObjectOfType<KelProject::TrollRouteManager>();
        ASSERT_NE(troll, nullptr) << name;
        EXPECT_TRUE(troll->routes.empty()) << name;
        StepTo(94);
        EXPECT_EQ(troll->routes.size(), c.trollRoutes ? 1u : 0u) << name << ": troll routes";
        EXPECT_EQ(troll->GetRoute(0) != nullptr, c.trollRoutes) << name << ": troll route 0";
    }
}

TEST_F(BattleLoadingTest, TheWayBackToTheMapEmptiesTheExplorerPoolAtItsThirdStep) {
    RunLoad(SceneID::Hospital, 99);
    auto explorer = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Explorer"})"), "Test/Explorer");
    // A Ref turns null when its object is destroyed, which lets the last assertion tell
    // destruction from a mere return to the pool.
    dg::Ref<dg::GameObject> out(system->ExplorerPool()->Spawn(explorer));
    ASSERT_TRUE(out);
    std::int32_t clearedAt = 0;
    RunLoad(SceneID::Map, 50, [&](std::int32_t step) {
        // Keeps the first step at which the pool was seen empty; later steps leave the value
        // alone.
        if (!clearedAt && system->ExplorerPool()->SpawnedCount() == 0) clearedAt = step;
    });
    EXPECT_EQ(clearedAt, 3);
    EXPECT_FALSE(out) << "the battle's explorer is destroyed, not kept for the next battle";
}

// The counterpart of the slow-device cases: Medium is already enough to keep everything. Step 60
// lies just past 51 and 59, the steps that would have switched things off, and 0.36 is the green
// value written in the scene file.
TEST_F(BattleLoadingTest, AFastDeviceKeepsItsLightAndEffects) {
    SetDevice(DeviceInfo::PerformanceLevel::Medium);
    RunLoad(SceneID::Bridge, 60);
    EXPECT_FALSE(Lost("EF"));
    EXPECT_FALSE(Lost("Directional light"));
    EXPECT_FLOAT_EQ(dg::RenderSettings::ambientLight.g, 0.36f) << "the scene's own ambient light";
}

// Records the callbacks and events at the end of a load in the order they arrive, each with the
// value isGameStarted has at that moment, and counts the frames up to them.
TEST_F(BattleLoadingTest, TheBattleStartsOnceTheLoadHasEnded) {
    dg::Build::SetDevelopmentForTests(true); // the loader's log line
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_LOADING_SENCE;
    LoadingManager& m = loader();
    std::vector<std::string> order;
    m.LoadingSceneEnd.Add([&] { order.push_back("end"); });
    struct StopProbe {
        std::vector<std::string>* order;
        KelProject::KelSystem* system;
        void OnGame(KelProject::EventBus::GameEvent& e) {
            if (e.state == KelProject::EventBus::GameEvent::State::StopLoading)
                order->push_back(std::string("stop, started ") + (system->isGameStarted ? "yes" : "no"));
        }
    } probe{&order, system};
    system->eventBus->Register(&probe, &StopProbe::OnGame);

    // A prison load given up half way leaves no handler behind to start the next battle twice.
    m.LoadToScene(SceneID::Prison);
    // Thirty frames leave the prison load well short of its scene load at step 50. The request for
    // the hospital then has to replace it.
    dg::Engine::Step(30);
    int frame = 0;
    int requestFrame = -1, stateFrame = -1;
    m.LoadToScene(SceneID::Hospital);
    m.OnLoadedBattle.Add([&] { order.push_back(std::string("battle, started ") + (system->isGameStarted ? "yes" : "no")); });
    // Stops at the first frame that records anything. Since the final list must hold three
    // entries, the end, battle and stop notices all have to arrive within that one frame.
    while (order.empty() && ++frame < 200) {
        dg::Engine::Step();
        if (requestFrame < 0 && system->gameNextState == GameState::GAME_STATE_ACTION_PHRASE) {
            requestFrame = frame;
            EXPECT_EQ(m.currentLoading()->currentStep(), 99) << "asked for at the last step";
        }
        if (stateFrame < 0 && system->gameCurState == GameState::GAME_STATE_ACTION_PHRASE) {
            stateFrame = frame;
            // Stopping the clock here shows that the last frames of a load do not depend on scaled
            // time, and that the end of the load sets the scale back to 1.
            dg::Time::set_timeScale(0.f); // paused while the manager still holds the last step
        }
        if (order.empty()) {
            EXPECT_FALSE(system->isGameStarted) << "frame " << frame;
        }
    }
    // The first frame runs step 0, so step n runs in frame n + 1. The hundred steps take frames 1
    // to 100, and the load ends three frames later, in 103.
    EXPECT_EQ(requestFrame, 100) << "step 99 runs in the hundredth frame";
    EXPECT_GE(stateFrame, requestFrame);
    EXPECT_LT(stateFrame, 103) << "the machine is in the battle state before the load ends";
    EXPECT_EQ(frame, 103);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "battle, started yes", "stop, started yes"}));
    EXPECT_TRUE(system->isGameStarted);
    EXPECT_FALSE(system->isGameEnded);
    EXPECT_EQ(dg::Time::timeScale(), 1.f) << "the game resumed";
    auto lines = std::count_if(log.lines().begin(), log.lines().end(),
                               [](const std::string& l) { return l.find("OnLoadedBattle") != std::string::npos; });
    // A handler left over from the abandoned prison load would write this line a second time.
    EXPECT_EQ(lines, 1);
}

// A scene that has a controller but no pool counts as playable: the load takes the same 103 frames
// as a full one and logs the missing pool once.
TEST_F(BattleLoadingTest, ASceneWithoutItsPoolStillLoadsItsBattle) {
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_LOADING_SENCE;
    scenes.Write("Scenes/RailRoad.json", R"({"objects": [{"name": "Directional light"},
        {"name": "Gameplay", "components": [{"type": "Gameplay"}]}]})");
    system->zombilePool = nullptr;
    loader().LoadToScene(SceneID::RailRoad);
    int frames = 0;
    // The condition is tested before each step, so frames ends up as the number of steps taken
    // until the stop event was recorded.
    for (; frames < 200 && bus.Kinds("load-stop 8").empty(); ++frames) dg::Engine::Step();
    EXPECT_EQ(frames, 103) << "the load ran to its end";
    EXPECT_EQ(system->gameCurState, GameState::GAME_STATE_ACTION_PHRASE);
    auto errors = [&](const char* what) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [what](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_EQ(errors("no System/ZombiePoolManager"), 1) << "steps 71 and 90 log it once";
    EXPECT_EQ(errors("cannot run"), 0);
}

// A battle that would start and never end goes back to the map instead, with one error line naming what it lacks.
TEST_F(BattleLoadingTest, ABattleThatCannotRunGoesBackToTheMap) {
    // breakIt removes one thing the battle needs, and says is the complete log line expected for
    // it.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* says;
    };
    const Case cases[] = {
        {"a scene without its controller",
         [&] { scenes.Write("Scenes/Hospital.json", R"({"objects": [{"name": "Directional light"}]})"); },
         "Battle scene 3 cannot run: no Gameplay controller; back to the map"},
        {"an unreadable player template", [&] { scenes.Write("Prefab/Player/Player.json", "{\"name\": "); },
         "Battle scene 3 cannot run: no player (Prefab/Player/Player made none); back to the map"},
        {"a zombie table that failed to load",
         [] { KelProject::ConfigManager::instance().configZombie = std::make_shared<KelProject::ConfigZombie>(); },
         "Battle scene 3 cannot run: no zombie table (ConfigZombie did not load); back to the map"},
        {"a scene file that is missing", [&] { std::filesystem::remove(scenes.path() / "Scenes/Hospital.json"); },
         "Battle scene 3 cannot run: no Gameplay controller; back to the map"},
    };
    for (const Case& c : cases) {
        // Each case starts from a complete set of files, because the one before it has damaged
        // something. The template cache is cleared too, or a player template read earlier could
        // hide the unreadable file.
        ProvideBattleNeeds(scenes);
        scenes.Write("Scenes/Hospital.json", kBattleScene);
        dg::Template::ClearCache();
        dg::SceneManager::LoadSceneImmediate(static_cast<int>(SceneID::Map));
        c.breakIt();
        // Entries from earlier cases would spoil the checks below, which count error lines and
        // look for any battle state in the recorded events.
        log.Clear();
        bus.entries.clear();
        system->gameCurState = system->gameNextState = GameState::GAME_STATE_LOADING_SENCE;
        loader().LoadToScene(SceneID::Hospital);
        EXPECT_GT(StepUntil(GameState::GAME_STATE_MAP, 400), 0) << c.name;
        EXPECT_TRUE(bus.Kinds("state 8").empty()) << c.name << ": never in the battle state";
        EXPECT_FALSE(system->isGameStarted) << c.name;
        EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, static_cast<int>(SceneID::Map)) << c.name;
        std::vector<std::string> errors;
        for (const std::string& l : log.lines())
            if (l.find("Battle scene") != std::string::npos) errors.push_back(l);
        // Exactly one line is allowed. The message picks an empty text when there are no errors,
        // since back() on an empty vector is undefined.
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << (errors.empty() ? "" : errors.back());
        EXPECT_EQ(errors[0], c.says) << c.name;
    }
}

} // namespace
} // namespace shell_test
