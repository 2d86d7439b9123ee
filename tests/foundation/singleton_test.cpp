// Managers found or made by type, the self-registering singleton, the keep-once registry and the two small
// self-running components.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "foundation/AutoDestroyObj.h"
#include "foundation/AutoRotate.h"
#include "foundation/GlobalData.h"
#include "foundation/ManualSingletonMono.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonMono.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::SingletonMono;

// Checks the ways a manager can be reached by type, together with the keep-once registry and two
// components driven by game time. Manager stands for the kind that is searched for in the scene
// and then created if absent, and its update count shows whether duplicates keep running. The
// other types cover self-registration, a plain object outside the engine and one that is not
// created on demand. The tests place, destroy and step objects, then look at what the static
// accessors return, so the order of those calls matters.
struct Manager : SingletonMono<Manager> {
    int updates = 0;
    void Update() override { ++updates; }
};

// Unlike Manager it is neither searched for nor created on access: a component registers itself
// when it is added.
struct ManualThing : KelProject::ManualSingletonMono<ManualThing> {};

struct PlainCatalogue : KelProject::Singleton<PlainCatalogue> {
    // Only a mark that a test sets, to recognise the same object after an engine reset.
    int loads = 0;
};

} // namespace

// The game-state object: never made on demand, whatever namespace holds it.
namespace test_shell {
struct KelSystem : KelProject::SingletonMono<KelSystem> {};
} // namespace test_shell

namespace {

class SingletonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry of kept names is static and is cleared separately from the engine, so a
        // name left by another test could make a new object look like a duplicate.
        KelProject::GlobalData::Clear();
    }
    void TearDown() override {
        KelProject::GlobalData::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(SingletonTest, AMissingManagerIsCreatedOnceOnItsOwnNamedObject) {
    EXPECT_FALSE(Manager::IsInstanceValid());
    // Counting objects around the access shows that creation adds exactly one, and that the second
    // access adds none.
    const std::size_t before = dg::Engine::ObjectCount();
    Manager* first = Manager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[@Manager]");
    EXPECT_EQ(Manager::instance(), first) << "a second access returns the same component";
    EXPECT_EQ(dg::Engine::ObjectCount(), before + 1);
    EXPECT_TRUE(Manager::IsInstanceValid());
}

TEST_F(SingletonTest, AnExistingManagerIsFoundAndTwoOfThemBothRun) {
    auto* a = dg::GameObject::Create("a")->AddComponent<Manager>();
    auto* b = dg::GameObject::Create("b")->AddComponent<Manager>();
    // Two managers exist here, but nobody has asked for the instance yet, so nothing is cached and
    // the answer is false.
    EXPECT_FALSE(Manager::IsInstanceValid()) << "validity never searches";
    EXPECT_EQ(Manager::instance(), a) << "the first found is cached";
    dg::Engine::Step(2);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 2) << "no duplicate is removed";
}

TEST_F(SingletonTest, ADestroyedManagerIsSearchedForAgainThenRecreated) {
    Manager* first = Manager::instance();
    // The object is only marked for destruction here and stays usable until the Step below ends
    // the frame, so the cached pointer is still returned.
    dg::Destroy(first->gameObject());
    EXPECT_EQ(Manager::instance(), first) << "a deferred destroy keeps it until the frame ends";
    dg::Engine::Step();
    EXPECT_FALSE(Manager::IsInstanceValid());

    // Search first: a manager that now sits in the scene is taken before anything is created.
    auto* placed = dg::GameObject::Create("placed")->AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), placed);
    // An immediate destroy leaves the cache pointing at a dead object with no frame in between.
    // The next access has to notice that, find nothing in the scene and create a new one.
    dg::DestroyImmediate(placed->gameObject());
    Manager* made = Manager::instance();
    ASSERT_NE(made, nullptr);
    // The bracketed name proves that this one was created and is not the object called "placed".
    EXPECT_EQ(made->gameObject()->name(), "[@Manager]");
}

TEST_F(SingletonTest, TheGameStateObjectIsNeverCreatedOnDemand) {
    const std::size_t before = dg::Engine::ObjectCount();
    // The same call creates an object for Manager. Here the result is null, and the count and the
    // lookup by name confirm that nothing was added.
    EXPECT_EQ(test_shell::KelSystem::instance(), nullptr);
    EXPECT_EQ(dg::Engine::ObjectCount(), before);
    EXPECT_EQ(dg::GameObject::Find("[@KelSystem]"), nullptr);
    auto* placed = dg::GameObject::Create("KelSystem")->AddComponent<test_shell::KelSystem>();
    EXPECT_EQ(test_shell::KelSystem::instance(), placed) << "a placed one is still found";
}

TEST_F(SingletonTest, TheFirstManualInstanceWinsUntilItIsDestroyed) {
    auto* first = dg::GameObject::Create("first")->AddComponent<ManualThing>();
    // The second component is added normally but does not take over the slot that the first
    // already holds.
    auto* second = dg::GameObject::Create("second")->AddComponent<ManualThing>();
    EXPECT_EQ(ManualThing::instance(), first);
    dg::DestroyImmediate(second->gameObject());
    EXPECT_EQ(ManualThing::instance(), first) << "destroying the second leaves the first registered";
    // Destroying the registered one empties the slot, so the next component to be added can claim
    // it, as the third does below.
    dg::DestroyImmediate(first->gameObject());
    EXPECT_EQ(ManualThing::instance(), nullptr);

    auto* third = dg::GameObject::Create("third")->AddComponent<ManualThing>();
    EXPECT_EQ(ManualThing::instance(), third);
    // The third component still exists, yet the instance stays null afterwards: the accessor only
    // reads the slot and does not search the scene to refill it.
    ManualThing::set_instance(nullptr);
    EXPECT_EQ(ManualThing::instance(), nullptr);
}

TEST_F(SingletonTest, APlainSingletonIsMadeOnceForTheRun) {
    PlainCatalogue& a = PlainCatalogue::instance();
    a.loads = 3;
    // Compares addresses, because a copy with equal contents would not prove that there is one
    // object.
    EXPECT_EQ(&PlainCatalogue::instance(), &a);
    dg::Engine::Reset();
    EXPECT_EQ(PlainCatalogue::instance().loads, 3) << "a reset does not touch plain singletons";
}

// ---- GlobalData across scene loads ---------------------------------------------------------------------

class GlobalDataTest : public SingletonTest {
protected:
    void SetUp() override {
        SingletonTest::SetUp();
        // The order in this list gives the scene indexes, so LoadSceneImmediate(0) opens Splash,
        // the scene with the Keeper.
        dir.Write("Scenes/build.json", R"({"scenes": ["Splash", "Map"]})");
        dir.Write("Scenes/Splash.json",
                  R"({"objects": [{"name": "Keeper", "components": [{"type": "GlobalData"}]}]})");
        dir.Write("Scenes/Map.json", R"({"objects": [{"name": "MapRoot"}]})");
        dg::Resources::SetAssetRoot(dir.path());
        // The build list is read from the asset root, so it is reloaded once the file is written
        // and the root is set.
        dg::SceneManager::ReloadBuildList();
    }
    testing_support::TempDir dir;
};

TEST_F(GlobalDataTest, TheFirstObjectOfANameSurvivesAndACopyDiesAtOnceWithAWarning) {
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // A Ref is used instead of a raw pointer so that the test can ask after later loads whether
    // the object is still alive.
    dg::Ref<dg::GameObject> keeper(dg::GameObject::Find("Keeper"));
    ASSERT_TRUE(keeper);
    EXPECT_EQ(KelProject::GlobalData::Find("Keeper"), keeper.get());

    dg::SceneManager::LoadScene("Map");
    // LoadScene is only a request here, and the step lets the change of scene take place.
    dg::Engine::Step();
    EXPECT_TRUE(keeper) << "kept across the load";

    // Emptied so that the warning checked below can only come from the second load of Splash.
    log.Clear();
    // Splash holds its own Keeper, so this load brings in a second object of that name while the
    // first is still kept.
    dg::SceneManager::LoadScene("Splash");
    dg::Engine::Step();
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(log.Contains("Object [Keeper] exists. Destroy new one"));
    int keepers = 0;
    for (dg::GameObject* g : dg::AllGameObjects(true)) keepers += g->name() == "Keeper";
    EXPECT_EQ(keepers, 1) << "the copy was destroyed when it woke, not at the end of the frame";

    // After the reset's Clear, a fresh copy is kept again.
    dg::Engine::Reset();
    KelProject::GlobalData::Clear();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // A result here means that the new Keeper was registered, not turned away as a duplicate of
    // the earlier one.
    EXPECT_NE(KelProject::GlobalData::Find("Keeper"), nullptr);
}

// ---- AutoDestroyObj and AutoRotate ----------------------------------------------------------------------

TEST_F(SingletonTest, AutoDestroyWaitsForGameTime) {
    struct Case {
        const char* name;
        float time;
        float timeScale;
        int frames;       // frames stepped (0.02 s each)
        bool aliveAfter;
    };
    // At 0.02 s a frame, four frames make 0.08 s, short of 0.1, and six make 0.12 s, past it. The
    // fifth frame lands on the limit itself, where rounding could decide, so it is left out. In
    // the paused case 50 frames would be a full second, but a scale of 0 adds no game time.
    const Case cases[] = {
        {"time 0 dies on its first frame", 0.f, 1.f, 1, false},
        {"0.1 s lives four frames", 0.1f, 1.f, 4, true},
        {"0.1 s is gone after six", 0.1f, 1.f, 6, false},
        {"paused never dies", 0.05f, 0.f, 50, true},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        auto* go = dg::GameObject::Create("temp");
        // The time is set after the component is added but before any frame runs, so the component
        // has to read it when it updates.
        go->AddComponent<KelProject::AutoDestroyObj>()->time = c.time;
        // The raw pointer may dangle after the steps. The Ref can still be asked.
        dg::Ref<dg::GameObject> ref(go);
        dg::Time::set_timeScale(c.timeScale);
        dg::Engine::Step(c.frames);
        EXPECT_EQ(static_cast<bool>(ref), c.aliveAfter) << c.name;
    }
}

TEST_F(SingletonTest, AutoRotateTurnsAboutLocalAxesByGameTime) {
    auto* go = dg::GameObject::Create("spinner");
    auto* r = go->AddComponent<KelProject::AutoRotate>();
    r->ySpeed = 90.f;
    // 50 frames of 0.02 s at 90 degrees a second give 90 degrees.
    dg::Engine::Step(50); // one second
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f, 0.05f);
    dg::Time::set_timeScale(0.f);
    // Without the pause these ten frames would add 0.2 s, or 18 degrees, far outside the
    // tolerance.
    dg::Engine::Step(10);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f, 0.05f) << "stands still while paused";
}

} // namespace
