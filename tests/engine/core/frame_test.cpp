// The frame order and the object lifecycle that game code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

// The one trace that the components, systems and routines below write to, in the order they run.
// Take empties it, so an expectation covers what happened since the last Take.
std::vector<std::string> g_events;

// Writes a line for each hook it overrides, using the label of that moment. AddComponent on an
// active object runs Awake and OnEnable before it returns, so a label assigned afterwards first
// shows in Start.
struct Recorder : dg::Component {
    std::string label = "?";
    // Makes the label a field that a scene file can set. It is then in place before Awake, which
    // is why scene objects trace as S2.Awake and not ?.Awake.
    static void Describe(dg::Fields& f) { f.Field("label", &Recorder::label); }
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};
// The scene files written by SceneTest name this type in their JSON, so it has to be known by
// name.
DG_REGISTER_COMPONENT(Recorder);

// Spawns a recorder during its first Update.
struct Spawner : dg::Component {
    bool done = false;
    void Update() override {
        g_events.push_back("Spawner.Update");
        // The flag limits the spawning to the first Update; later frames just leave the trace
        // line.
        if (done) return;
        done = true;
        auto* go = dg::GameObject::Create("late");
        go->AddComponent<Recorder>()->label = "L";
    }
};

// Only Update is declared: the other per-frame hooks never reach it.
struct OnlyUpdate : dg::Component {
    int updates = 0;
    void Update() override { ++updates; }
};

struct FixedCounter : dg::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class FrameTest : public testing_support::EngineTest {
protected:
    // The base set-up goes first, so whatever it may cause to be recorded is cleared with the
    // rest.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
};

// Returns the trace and leaves it empty. It is also called for its clearing alone, to drop the
// lines of a test's preparation.
std::vector<std::string> Take() {
    auto e = g_events;
    g_events.clear();
    return e;
}

TEST_F(FrameTest, HookOrderAcrossFrames) {
    auto* go = dg::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->label = "A"; // set after Awake: the first two lines carry the default label
    EXPECT_EQ(Take(), (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    go->AddComponent<Spawner>();

    dg::Engine::Step(); // frame 0: Start before the first Update; the spawned one waits
    // The late object wakes inside Spawner.Update, so its two lines stand right behind it. It gets
    // no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.Update", "Spawner.Update", "?.Awake", "?.OnEnable",
                                                 "A.LateUpdate"}));
    dg::Engine::Step(); // frame 1: the object created during Update starts now
    // Start comes ahead of the frame's Updates, even for the newest object; the Updates then run
    // in creation order, with L last.
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Start", "A.Update", "Spawner.Update", "L.Update", "A.LateUpdate",
                                                 "L.LateUpdate"}));
}

TEST_F(FrameTest, DeferredDestroyHappensAtTheEndOfTheFrame) {
    auto* go = dg::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->label = "A";
    dg::Engine::Step();
    Take();
    // A Ref turns false once its object is gone, where the raw pointer would dangle, so the checks
    // after the destroy go through it.
    dg::Ref<Recorder> ref(r);
    dg::Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    EXPECT_EQ(dg::GameObject::Find("a"), go);
    dg::Engine::Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(dg::GameObject::Find("a"), nullptr);
    // The doomed object still gets its full last frame: Update and LateUpdate run, and OnDisable
    // and OnDestroy follow at the end.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(FrameTest, ImmediateDestroyHidesAtOnceAndTimedDestroyWaitsGameTime) {
    auto* a = dg::GameObject::Create("a");
    dg::Ref<dg::GameObject> ra(a);
    dg::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_EQ(dg::GameObject::Find("a"), nullptr);

    auto* b = dg::GameObject::Create("b");
    dg::Ref<dg::GameObject> rb(b);
    dg::Destroy(b, 0.1f);
    // Four steps are 0.08 s and six are 0.12 s. The check skips the fifth, which lands right on
    // the 0.1 s limit where rounding would decide.
    dg::Engine::Step(4); // 0.08 s
    EXPECT_TRUE(rb);
    dg::Engine::Step(2);
    EXPECT_FALSE(rb);
}

TEST_F(FrameTest, DestroyingAParentDestroysItsChildrenAndNothingDangles) {
    auto* parent = dg::GameObject::Create("p");
    auto* child = dg::GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    dg::Ref<dg::Transform> childTransform(child->transform());
    dg::Destroy(parent);
    dg::Engine::Step();
    EXPECT_FALSE(childTransform);
    // The count has to reach zero, so the child object must be gone and not just cut loose from
    // its parent.
    EXPECT_EQ(dg::Engine::ObjectCount(), 0u);
}

TEST_F(FrameTest, OnlyDeclaredHooksAreCalled) {
    auto* go = dg::GameObject::Create("a");
    auto* u = go->AddComponent<OnlyUpdate>();
    // The mask must hold the Update bit and no other. Recorder, which overrides many hooks but not
    // FixedUpdate, must have that bit clear.
    EXPECT_EQ(u->type().hooks, dg::kHookUpdate);
    EXPECT_EQ(dg::TypeOf<Recorder>().hooks & dg::kHookFixedUpdate, 0u);
    dg::Engine::Step(3);
    EXPECT_EQ(u->updates, 3);
    u->set_enabled(false);
    dg::Engine::Step();
    EXPECT_EQ(u->updates, 3);
}

TEST_F(FrameTest, FixedStepsFollowTheTimeScale) {
    struct Case { float scale; int frames; int steps; };
    // Steps are frames times 0.02 s times the scale, divided by the 0.02 s fixed step: 10 frames
    // at 0.2 make 0.04 s and so 2 steps. The counts are exact, so a step lost to rounding in the
    // added-up time fails the test.
    const Case cases[] = {{1.f, 10, 10}, {0.2f, 10, 2}, {0.2f, 25, 5}, {0.f, 10, 0}, {2.f, 5, 10}};
    for (const Case& c : cases) {
        // Starting over for each case drops the fixed time left from the last one, which could
        // otherwise add a step.
        dg::Engine::Reset();
        auto* f = dg::GameObject::Create("f")->AddComponent<FixedCounter>();
        dg::Time::set_timeScale(c.scale);
        dg::Engine::Step(c.frames);
        EXPECT_EQ(f->steps, c.steps) << "time scale " << c.scale << " over " << c.frames << " frames";
    }
}

TEST_F(FrameTest, TimeAdvancesByTheFrameTimeAndTheScale) {
    dg::Engine::Step(); // frame 0
    EXPECT_EQ(dg::Time::frameCount(), 1);
    dg::Time::set_timeScale(0.5f);
    dg::Engine::Step(10);
    EXPECT_FLOAT_EQ(dg::Time::deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(dg::Time::unscaledDeltaTime(), 0.02f);
    // The first frame ran at full scale and the next ten at half, so game time is 0.02 + 10 * 0.01
    // = 0.12 s, while unscaled time is 11 * 0.02 = 0.22 s.
    EXPECT_NEAR(dg::Time::time(), 0.02f + 0.1f, 1e-5);
    EXPECT_NEAR(dg::Time::unscaledTime(), 0.22f, 1e-5);
    dg::Time::set_timeScale(-1.f); // refused
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 0.5f);
}

// A windowed frame clamps the game's clocks, never the real one: a two-second hitch is two seconds of real time.
TEST_F(FrameTest, AMeasuredFrameClampsGameTimeButNotRealTime) {
    struct Case {
        const char* name;
        bool wallClock;
        double expectedRealtime;
    };
    // Read by the clock through a reference, so the test moves real time by assigning to it.
    double wall = 0.0;
    const Case cases[] = {
        {"no wall clock: every measured second counts", false, 2.5},
        {"the wall clock decides", true, 7.25},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        if (c.wallClock) dg::Engine::SetRealtimeClock([&wall] { return wall; });
        wall = 5.0;
        // Both frames, 0.5 s and 2 s, exceed the maximum delta and are clamped, so unscaled time
        // ends at twice the maximum. Real time is their plain sum, 2.5 s, or with a clock its last
        // reading, 7.25.
        dg::Engine::RunFrame(0.5f);
        wall = 7.25;
        dg::Engine::RunFrame(2.f);
        EXPECT_NEAR(dg::Time::unscaledDeltaTime(), dg::Time::maximumDeltaTime(), 1e-6) << c.name;
        EXPECT_NEAR(dg::Time::unscaledTime(), 2 * dg::Time::maximumDeltaTime(), 1e-5) << c.name;
        EXPECT_DOUBLE_EQ(dg::Time::realtimeSinceStartupAsDouble(), c.expectedRealtime) << c.name;
        // The clock refers to a local variable, so it has to be taken out before the test returns.
        dg::Engine::SetRealtimeClock(nullptr);
    }
    dg::Engine::Reset();
    dg::Engine::SetRealtimeClock([] { return 100.0; });
    // Three fixed steps add 0.06 s of real time although the clock says 100.
    dg::Engine::Step(3);
    EXPECT_NEAR(dg::Time::realtimeSinceStartupAsDouble(), 0.06, 1e-6) << "headless steps never read the wall clock";
    dg::Engine::SetRealtimeClock(nullptr);
}

TEST_F(FrameTest, ActivationCallsEnableAndDisableAndAwakesOnce) {
    auto* parent = dg::GameObject::Create("p");
    // The parent is switched off before the child is attached, so the child is inactive in the
    // hierarchy when its component arrives, and Awake is held back. That leaves time to set the
    // label, hence C.Awake.
    parent->SetActive(false);
    auto* child = dg::GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>()->label = "C";
    EXPECT_TRUE(Take().empty()) << "an inactive object's components wait for activation";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent; the two together decide whether it is
    // active.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // This covers the switch off and the switch on again: OnDisable and OnEnable repeat, Awake
    // does not.
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

struct Thrower : dg::Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the hook is called again in the next
        // frame in spite of the exception.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(FrameTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto* go = dg::GameObject::Create("root");
    auto* child = dg::GameObject::Create("bad");
    child->transform()->SetParent(go->transform());
    auto* t = child->AddComponent<Thrower>();
    // Created after the thrower, and so later in the Update order: its count shows that the walk
    // went on past the exception.
    auto* after = dg::GameObject::Create("after")->AddComponent<OnlyUpdate>();
    dg::Engine::Step(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(after->updates, 2);
    EXPECT_TRUE(log.Contains("root/bad (Thrower.Update): boom"));
}

// A component whose chosen per-frame hook throws, a standard exception or any other value.
struct HookThrower : dg::Component {
    std::string hook;
    bool standard = true;
    int calls = 0;
    // Called from the three hooks with their own name, and returns unless that is the chosen one.
    // An int is thrown for the second kind because it has no message, which the engine must log as
    // an unknown exception.
    void Throw(const char* h) {
        if (hook != h) return;
        ++calls;
        if (standard) throw std::runtime_error("boom");
        throw 7;
    }
    void Update() override { Throw("Update"); }
    void LateUpdate() override { Throw("LateUpdate"); }
    void FixedUpdate() override { Throw("FixedUpdate"); }
};

// Every per-frame hook: the exception is logged with the object's path and the hook, the components after it in
// the same hook still run, and so does the next frame.
TEST_F(FrameTest, EveryPerFrameHookLogsItsExceptionAndTheOthersStillRun) {
    struct Case {
        const char* hook;
        bool standard;
        const char* logged;
    };
    const Case cases[] = {
        {"Update", true, "root/bad (HookThrower.Update): boom"},
        {"Update", false, "root/bad (HookThrower.Update): unknown exception"},
        {"LateUpdate", true, "root/bad (HookThrower.LateUpdate): boom"},
        {"LateUpdate", false, "root/bad (HookThrower.LateUpdate): unknown exception"},
        {"FixedUpdate", true, "root/bad (HookThrower.FixedUpdate): boom"},
        {"FixedUpdate", false, "root/bad (HookThrower.FixedUpdate): unknown exception"},
    };
    // The log keeps its lines from case to case, but the six expected texts all differ, so a line
    // from an earlier case can't satisfy a later one.
    for (const Case& c : cases) {
        auto* root = dg::GameObject::Create("root");
        auto* bad = dg::GameObject::Create("bad");
        bad->transform()->SetParent(root->transform());
        auto* thrower = bad->AddComponent<HookThrower>();
        thrower->hook = c.hook;
        thrower->standard = c.standard;
        auto* later = dg::GameObject::Create("later");
        auto* updates = later->AddComponent<OnlyUpdate>();
        auto* steps = later->AddComponent<FixedCounter>();
        dg::Engine::Step(3);
        // How many fixed steps fall into three frames depends on the time already accumulated, so
        // the healthy counter on the later object gives the number. The check above zero keeps two
        // hooks that never ran from passing as equal.
        const int expected = std::string(c.hook) == "FixedUpdate" ? steps->steps : 3;
        EXPECT_GT(expected, 0) << c.logged;
        EXPECT_EQ(thrower->calls, expected) << c.logged;
        EXPECT_EQ(updates->updates, 3) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        // Destroying the root takes the thrower with it; left alive, it would go on throwing
        // during the next cases.
        dg::DestroyImmediate(root);
        dg::DestroyImmediate(later);
    }
}

// Edits one Update makes to the components after it in the same frame: those destroyed at once, disabled or on
// a deactivated object are skipped, those re-enabled run, and the frame reads every listed one while it walks
// the list (some far ahead of the one it calls), so an entry it can no longer read shows under the sanitiser.
// Sixteen actors, each on an object of its own, in creation order.
struct Actor : dg::Component {
    int index = 0;
    // Shared by all actors and empty except during the frame under test. The test puts the edit in
    // here.
    static inline std::function<void(int)> onUpdate;
    void Update() override {
        // The line is written before the callback, because the callback may destroy this very
        // actor. Nothing of the object is touched after it returns.
        g_events.push_back("U" + std::to_string(index));
        if (onUpdate) onUpdate(index);
    }
    void LateUpdate() override { g_events.push_back("L" + std::to_string(index)); }
};

TEST_F(FrameTest, AnUpdateEditingTheComponentsAfterItDecidesWhichOfThemRun) {
    constexpr int kActors = 16;
    struct Case {
        const char* name;
        int by; // the actor whose first Update makes the edit
        std::function<void(std::vector<Actor*>&)> edit;
        // The two lists differ when an edit comes too late for Update but in time for LateUpdate.
        // An actor that destroys its own object at 5 is in updated and missing from late.
        std::vector<int> updated, late; // the actors whose hooks run in that frame
    };
    // The numbers from one end to the other, both included, less those to skip: range(0, 15, {4,
    // 8}) gives fourteen indices.
    auto range = [](int from, int to, std::vector<int> skip = {}) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) if (std::find(skip.begin(), skip.end(), i) == skip.end()) v.push_back(i);
        return v;
    };
    const std::vector<Case> cases = {
        {"no edit", 0, [](std::vector<Actor*>&) {}, range(0, 15), range(0, 15)},
        {"the next seven objects destroyed at once", 2,
         [](std::vector<Actor*>& a) { for (int i = 3; i <= 9; ++i) dg::DestroyImmediate(a[i]->gameObject()); },
         range(0, 15, {3, 4, 5, 6, 7, 8, 9}), range(0, 15, {3, 4, 5, 6, 7, 8, 9})},
        {"every other component after it destroyed at once", 1,
         [](std::vector<Actor*>& a) { for (int i = 3; i < kActors; i += 2) dg::DestroyImmediate(a[i]); },
         range(0, 15, {3, 5, 7, 9, 11, 13, 15}), range(0, 15, {3, 5, 7, 9, 11, 13, 15})},
        {"its own object destroyed at once", 5, [](std::vector<Actor*>& a) { dg::DestroyImmediate(a[5]->gameObject()); },
         range(0, 15), range(0, 15, {5})},
        {"the last one destroyed at once by the first", 0,
         [](std::vector<Actor*>& a) { dg::DestroyImmediate(a[15]->gameObject()); }, range(0, 14), range(0, 14)},
        {"later ones disabled and deactivated, one destroyed at the frame's end", 3,
         [](std::vector<Actor*>& a) {
             a[4]->set_enabled(false);
             a[8]->gameObject()->SetActive(false);
             // Destroy waits for the end of the frame, so actor 12 still runs both hooks and is
             // not among the skipped, unlike 4 and 8.
             dg::Destroy(a[12]->gameObject());
         },
         range(0, 15, {4, 8}), range(0, 15, {4, 8})},
        {"an earlier one disabled, a later one disabled and enabled again", 6,
         [](std::vector<Actor*>& a) {
             // Actor 1 has had its Update by the time actor 6 makes the edit, so it loses just its
             // LateUpdate. Actor 7 is off and on again before its turn and loses nothing.
             a[1]->set_enabled(false);
             a[7]->set_enabled(false);
             a[7]->set_enabled(true);
         },
         range(0, 15), range(0, 15, {1})},
    };
    for (const Case& c : cases) {
        std::vector<Actor*> actors;
        // The raw actor pointers dangle after some of the edits, so the clean-up uses these
        // instead. They hold the objects and not the components, since one case destroys
        // components and leaves their objects behind.
        std::vector<dg::Ref<dg::GameObject>> objects;
        for (int i = 0; i < kActors; ++i) {
            auto* actor = dg::GameObject::Create("actor" + std::to_string(i))->AddComponent<Actor>();
            actor->index = i;
            actors.push_back(actor);
            objects.emplace_back(actor->gameObject());
        }
        // Gets the Starts out of the way while no edit is installed, so the frame under test holds
        // Updates and LateUpdates of actors that are all running.
        dg::Engine::Step(); // their Starts
        Take();
        bool done = false;
        // Captures the locals of this round by reference, and is therefore emptied right after the
        // one frame it serves.
        Actor::onUpdate = [&](int index) {
            if (index != c.by || done) return;
            done = true;
            c.edit(actors);
        };
        dg::Engine::Step();
        Actor::onUpdate = nullptr;
        std::vector<std::string> expected;
        for (int i : c.updated) expected.push_back("U" + std::to_string(i));
        for (int i : c.late) expected.push_back("L" + std::to_string(i));
        std::vector<std::string> got = Take();
        std::erase_if(got, [](const std::string& e) { return e[0] != 'U' && e[0] != 'L'; });
        EXPECT_EQ(got, expected) << c.name;
        for (const dg::Ref<dg::GameObject>& go : objects) if (go) dg::DestroyImmediate(go.get());
        dg::Engine::Step();
        // Nothing may carry over: an actor left from this case would write its lines into the next
        // one's trace.
        EXPECT_EQ(dg::Engine::ObjectCount(), 0u) << c.name;
    }
}

// ---- scenes ------------------------------------------------------------------------------------------------

class SceneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        dir.Write("Scenes/build.json", R"({"scenes": ["One", "Two"]})");
        dir.Write("Scenes/One.json", R"({"objects": [{"name": "one", "components": [{"type": "Recorder", "label": "S1"}]}]})");
        dir.Write("Scenes/Two.json", R"({"objects": [{"name": "two", "components": [{"type": "Recorder", "label": "S2"}]}]})");
        dg::Resources::SetAssetRoot(dir.path());
        // Comes last, since it reads the list from the asset root set just before it, where the
        // files must already exist.
        dg::SceneManager::ReloadBuildList();
    }
    // A member, so that the files are still there when a test loads a scene later on.
    testing_support::TempDir dir;
};

TEST_F(SceneTest, ALoadAppliesAtTheEndOfTheFrameAndStartsInTheNext) {
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // Lets S1 have its Start here, so that the trace of the load below begins with a plain
    // S1.Update.
    dg::Engine::Step();
    Take();
    auto* kept = dg::GameObject::Create("kept");
    kept->AddComponent<Recorder>()->label = "K";
    dg::DontDestroyOnLoad(kept);
    dg::Ref<dg::GameObject> one(dg::GameObject::Find("one"));
    ASSERT_TRUE(one);
    Take();

    // This merely asks for the load. The old scene plays its frame to the end, then it is torn
    // down and the new one wakes, all before Step returns.
    dg::SceneManager::LoadScene("Two");
    dg::Engine::Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"K.Start", "S1.Update", "K.Update", "S1.LateUpdate", "K.LateUpdate",
                                                 "S1.OnDisable", "S1.OnDestroy", "S2.Awake", "S2.OnEnable"}));
    EXPECT_FALSE(one);
    EXPECT_NE(dg::GameObject::Find("kept"), nullptr);
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 1);
    dg::Engine::Step();
    // S2 gets its Start a frame after it woke. K is older than S2, so it now comes first in both
    // walks, where it came second to S1 before.
    EXPECT_EQ(Take(), (std::vector<std::string>{"S2.Start", "K.Update", "S2.Update", "K.LateUpdate", "S2.LateUpdate"}));
}

// ---- the whole frame, in one trace ------------------------------------------------------------------------

std::string At(const char* what) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s@%.2f", what, dg::Time::unscaledTime());
    return buf;
}

// Every hook of a frame writes one trace line; its Update asks for a destroy and a scene load.
struct FrameTracer : dg::Component {
    dg::Ref<dg::GameObject> victim;
    static void Describe(dg::Fields& f) {
        // Makes the two methods callable by name: Invoke asks for Ping and the clip's event for
        // ClipEvent.
        f.Message("Ping", &FrameTracer::Ping);
        f.Message("ClipEvent", &FrameTracer::ClipEvent);
    }
    void Start() override {
        // Asking for the key here shows whether the frame's input was taken in before the Starts
        // ran.
        g_events.push_back(At(dg::Input::GetKeyDown(dg::KeyCode::Space) ? "Start(key down)" : "Start(no key)"));
    }
    void FixedUpdate() override { g_events.push_back("FixedUpdate"); }
    void Update() override {
        g_events.push_back("Update");
        // Both requests are made in the middle of the frame, yet their effects belong at its end,
        // behind the end-of-frame routine.
        dg::Destroy(victim);
        dg::SceneManager::LoadScene("Two");
    }
    void LateUpdate() override { g_events.push_back("LateUpdate"); }
    void OnGUI() override { g_events.push_back("OnGUI"); }
    void Ping() { g_events.push_back("invoke"); }
    void ClipEvent() { g_events.push_back("animation"); }
};
DG_REGISTER_COMPONENT(FrameTracer);

struct Victim : dg::Component {
    void OnDestroy() override { g_events.push_back("destroy"); }
};

// An endless routine that writes its line after each wait. Starting it therefore records nothing;
// the first line comes when the chosen wait is first resumed, and marks where in the frame that
// happens.
dg::Routine TraceWaits(dg::WaitKind kind) {
    for (;;) {
        switch (kind) {
        case dg::WaitKind::FixedUpdate: co_await dg::WaitForFixedUpdate{}; g_events.push_back("fixed routine"); break;
        case dg::WaitKind::EndOfFrame: co_await dg::WaitForEndOfFrame{}; g_events.push_back("end-of-frame routine"); break;
        default: co_await dg::NextFrame{}; g_events.push_back("routine"); break;
        }
    }
}

// The frame order game code relies on, pinned step by step: moving any one of them fails this test.
TEST_F(SceneTest, OneFrameRunsEveryStepInItsOrder) {
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    dg::Engine::SetFrameTime(0.04f); // two fixed steps a frame
    // These stand in for the input, navigation, physics and drawing steps, one line each. The
    // tokens are kept so that they can be removed at the end.
    std::vector<int> tokens = {
        dg::Engine::AddSystem(dg::Phase::Input, [] { g_events.push_back(At("input")); }),
        dg::Engine::AddSystem(dg::Phase::FixedBeforeUpdate, [] { g_events.push_back("navigation step"); }),
        dg::Engine::AddSystem(dg::Phase::FixedPhysics, [] { g_events.push_back("physics step"); }),
        dg::Engine::AddSystem(dg::Phase::Render, [] { g_events.push_back("draw"); }),
        dg::Engine::AddSystem(dg::Phase::GUI, [] { g_events.push_back("after OnGUI"); }),
    };
    auto* host = dg::GameObject::Create("tracer");
    // Keeps the tracer out of the scene load, so the teardown lines at the end of the trace belong
    // to the old scene's own object.
    dg::DontDestroyOnLoad(host);
    auto* tracer = host->AddComponent<FrameTracer>();
    tracer->victim = dg::Ref<dg::GameObject>(dg::GameObject::Create("victim"));
    tracer->victim->AddComponent<Victim>();
    auto clip = std::make_shared<dg::AnimationClip>("Tick");
    clip->set_length(0.04f);
    clip->set_wrapMode(dg::WrapMode::Loop);
    // The event lies at half the clip's length. One frame of 0.04 s plays the clip through once
    // and so passes the event once.
    clip->AddEvent(dg::AnimationEvent(0.02f, "ClipEvent"));
    auto* player = host->AddComponent<dg::Animation>();
    player->AddClip(clip);
    player->Play("Tick");
    tracer->StartCoroutine(TraceWaits(dg::WaitKind::FixedUpdate));
    tracer->StartCoroutine(TraceWaits(dg::WaitKind::NextFrame));
    tracer->StartCoroutine(TraceWaits(dg::WaitKind::EndOfFrame));
    // Even with no delay the call waits for the frame's own invoke step, behind the routines.
    tracer->Invoke("Ping", 0.f);
    dg::Input::QueueKey(dg::KeyCode::Space, true);
    // Drops what the preparation recorded, such as the waking of scene One.
    Take();

    dg::Engine::Step();
    // Step 2, the advance of time, has no line of its own: it shows as the jump from 0.00 at the
    // input to 0.04 at the Start.
    const std::vector<std::string> expected = {
        "input@0.00",               // 1. input, before time advances
        "S1.Start",                 // 3. pending Starts in creation order, seeing this frame's time and input
        "Start(key down)@0.04",
        "navigation step",          // 4. first fixed step
        "FixedUpdate",
        "fixed routine",
        "physics step",
        "navigation step",          //    second fixed step
        "FixedUpdate",
        "fixed routine",
        "physics step",
        "S1.Update",                // 5.
        "Update",
        "routine",                  // 6. routines, then invokes
        "invoke",
        "animation",                // 7. clip events
        "S1.LateUpdate",            // 8.
        "LateUpdate",
        "draw",                     // 9. drawing, then OnGUI
        "OnGUI",
        "after OnGUI",
        "end-of-frame routine",     // 10. end-of-frame waits, destroys, the scene load
        "destroy",
        "S1.OnDisable",             //     the load: the old scene goes, the new one wakes
        "S1.OnDestroy",
        "S2.Awake",
        "S2.OnEnable",
    };
    EXPECT_EQ(Take(), expected);
    // Left registered, the systems would write their lines into the traces of later tests. The
    // frame time goes back to the 0.02 s that the arithmetic of the other tests rests on.
    for (int t : tokens) dg::Engine::RemoveSystem(t);
    dg::Engine::SetFrameTime(0.02f);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    auto op = dg::SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before the first step, so the load can get ready but not take over. It then waits at 0.9
    // however many frames pass, with the old scene still active.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 0);
    op->allowSceneActivation = true;
    // Once allowed, the load needs one more frame to finish, as scenes change at a frame's end.
    dg::Engine::Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(dg::SceneManager::lastLoadedIndex(), 1);
}

TEST_F(SceneTest, SceneErrorsNameTheFileTheObjectAndTheField) {
    struct Case { const char* json; const char* expected; };
    // One mistake a scene, and the full text is compared: file, object path from the root such as
    // a/b, field, and reason. The misspelt "lable" is deliberate, as is layer 40, which lies
    // outside 0..31.
    const Case cases[] = {
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "Scenes/Bad.json: object \"a/b\", field \"type\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         "Scenes/Bad.json: object \"a\", field \"Recorder.lable\": unknown field"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "label": 3}]}]})",
         "Scenes/Bad.json: object \"a\", field \"Recorder.label\": expected a string"},
        {R"({"objects": [{"name": "a", "layer": 40}]})", "Scenes/Bad.json: object \"a\", field \"layer\": expected a layer number 0..31"},
    };
    for (const Case& c : cases) {
        dir.Write("Scenes/build.json", R"({"scenes": ["Bad"]})");
        dir.Write("Scenes/Bad.json", c.json);
        // The list from SetUp has One at index 0; it must be read again before the check, so that
        // index 0 means the bad scene.
        dg::SceneManager::ReloadBuildList();
        auto errors = dg::SceneManager::CheckSceneFile(0);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0], c.expected);
    }
}

} // namespace
