// One zombie's graph runtime on a small graph of its own: the evaluation window, exit times, play modes, Move
// clips following "Speed", the notice, the starting state and the clip events shared by every zombie.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationManager.h"
#include "zombie_body/animation_graph/AnimatorEvents.h"
#include "zombies/ZombieBase.h"

// The zombie kind's per-frame hook (steps the graph), and the receiver of the clip events.
class GraphDriver : public dg::Component {
public:
    static void Describe(dg::Fields& f) {
        f.Message("AttackDone", &GraphDriver::AttackDone);
        f.Message("DeadDone", &GraphDriver::DeadDone);
    }
    void Update() override {
        if (graph) graph->Update();
    }
    void AttackDone() { ++attacks; }
    void DeadDone(float length) { deadLength = length; }
    std::unique_ptr<KelProject::AnimationManager> graph;
    int attacks = 0;
    float deadLength = -1.f;
};
DG_REGISTER_COMPONENT(GraphDriver);

namespace {

using namespace KelProject;

enum : int { kIdle = 0, kAttack = 1, kHit = 2, kDead = 3, kChange = 4, kMove = 5 };

class AnimationManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::AnimationClip::ClearCache();
        dg::Resources::SetAssetRoot(dir.path());
        dir.Write("Config/Animation/Variables.txt", "name\ttype\nCurrentStatus\tint\nGo\tint\nSpeed\tfloat\n");
        const char* clips[][2] = {{"Idle", "1.2"}, {"Attack", "2.0"}, {"Hit", "1.0"},
                                  {"Dead", "1.5"}, {"Change", "0.1"}, {"Walk", "1.0"}};
        std::string table = "id\tname\tfileName\twrapMode\tlayer\n";
        int id = 0;
        for (const auto& c : clips) {
            dir.Write(std::string("Zombies/Animation/T/") + c[0] + ".json",
                      std::string(R"({"length": )") + c[1] + R"(, "tracks": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [)" +
                          c[1] + ", 1]]}]}");
            table += std::to_string(id++) + "\t" + c[0] + "\tT/" + c[0] + "\t" +
                     (std::string(c[0]) == "Idle" || std::string(c[0]) == "Walk" ? "Loop" : "Once") + "\t0\n";
        }
        dir.Write("Config/Animation/Walk_Animations.txt", table);
        dir.Write("Config/Animation/Walk_States.txt",
                  "id\tname\tanimID\ttype\n0\tNormal.Idle\t0\tNone\n1\tAttack.Head\t1\tAttack|0.4|0.8\n"
                  "2\tBeHit.Head\t2\tBeHit\n3\tDead.Head1\t3\tDead\n4\tNormal.BeforeCrawl\t4\tChangeState\n"
                  "5\tMove.MoveWalk1\t5\tMove|0.5\n");
        dir.Write("Config/Animation/Walk_Transitions.txt",
                  "id\tsourceStateID\tdestStateID\tcondition\tplayMode\tfadeLength\n"
                  "0\t-1\t3\t<int><CurrentStatus><=><5>\tCrossFade\t0.2\n"
                  "1\t0\t1\t<int><CurrentStatus><=><3>\tCrossFade\t0.3\n"
                  "2\t1\t0\t<ExitTime><1>\tCrossFade\t0.3\n"
                  "3\t0\t5\t<int><CurrentStatus><=><2>\tBlend\t0.3\n"
                  "4\t0\t2\t<int><Go><=><1>\tPlay\t0.1\n"
                  "5\t5\t2\t<int><Go><=><1>\tPlay\t0.1\n");
        // The game-state object holds the store; it is never started here, only found.
        auto* systemObject = dg::GameObject::Create("System");
        systemObject->SetActive(false);
        system = systemObject->AddComponent<KelSystem>();
        KelSystem::instance = dg::Ref<KelSystem>(system);
        system->animLoader = std::make_shared<AnimationLoader>();
        system->animLoader->LoadAll();
    }
    void TearDown() override {
        KelSystem::instance = dg::Ref<KelSystem>();
        dg::AnimationClip::ClearCache();
        EngineTest::TearDown();
    }
    // A zombie object with a bone and its graph, started in its default state.
    GraphDriver* Zombie(const char* name = "Zombie") {
        auto* go = dg::GameObject::Create(name);
        dg::GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
        auto* d = go->AddComponent<GraphDriver>();
        d->graph = std::make_unique<AnimationManager>(AnimGlobalState::Walk, go);
        return d;
    }
    AnimationMapData& Clip(int row) { return (*system->animLoader->animMap[0]->animData)[static_cast<std::size_t>(row)]; }
    testing_support::TempDir dir;
    KelSystem* system = nullptr;
};

TEST_F(AnimationManagerTest, EvaluatesByTimeOnlyWithinTheWindowOfTheClipEnd) {
    GraphDriver* z = Zombie();
    AnimationManager& g = *z->graph;
    dg::Engine::Step(); // the first step enters the starting state
    ASSERT_TRUE(g.isSetDefaultState);
    // Idle's clip lasts 1.2 s and W is 0.5: a step evaluates while its clock is from 0.7 to 1.7.
    struct Case {
        float clockBefore;
        bool evaluates;
    };
    const Case cases[] = {{0.f, false}, {0.6f, false}, {0.69f, true}, {1.0f, true}, {1.69f, true}, {1.71f, false}, {2.5f, false}};
    for (const Case& c : cases) {
        g.set_curStateID(kIdle);
        ASSERT_FLOAT_EQ(g.curStateTime(), 1.2f);
        g.set_curDeltaTime(c.clockBefore);
        g.isNeedUpdateAnimation = false;
        g.animVars.intVar["Go"] = 1; // changed behind the runtime's back: only a timed evaluation sees it
        dg::Engine::Step();
        EXPECT_EQ(g.curStateID() == kHit, c.evaluates) << "clock " << c.clockBefore;
        g.animVars.intVar["Go"] = 0;
    }
    // Past the window only a write evaluates, even of the value already there.
    g.set_curStateID(kIdle);
    g.set_curDeltaTime(2.5f);
    g.animVars.intVar["Go"] = 1;
    dg::Engine::Step();
    EXPECT_EQ(g.curStateID(), kIdle);
    g.SetInteger("Go", 1);
    dg::Engine::Step();
    EXPECT_EQ(g.curStateID(), kHit);
}

TEST_F(AnimationManagerTest, ExitTimeIsTakenAtTheFirstEvaluationAtOrAfterIt) {
    GraphDriver* z = Zombie();
    AnimationManager& g = *z->graph;
    dg::Engine::Step();
    g.SetInteger("CurrentStatus", 3);
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kAttack);
    g.SetInteger("CurrentStatus", 0);
    float lastClock = 0.f;
    int frames = 0;
    while (g.curStateID() == kAttack && frames < 200) {
        lastClock = g.curDeltaTime();
        dg::Engine::Step();
        ++frames;
    }
    ASSERT_EQ(g.curStateID(), kIdle);
    // The step that switched moved the clock from lastClock to lastClock + 0.02, the first value at or past 1.7.
    EXPECT_LT(lastClock, 1.7f);
    EXPECT_GE(lastClock + 0.02f, 1.7f - 1e-4f);
    EXPECT_EQ(z->attacks, 2); // both fractions of the attack fired on the way
}

TEST_F(AnimationManagerTest, PlayModesDeathAndTheNotice) {
    GraphDriver* z = Zombie();
    AnimationManager& g = *z->graph;
    std::vector<std::pair<std::string, std::string>> notices;
    g.SubscribeStateChanged([&](const AnimationInfo& from, const AnimationInfo& to) {
        notices.emplace_back(from.stateName, to.stateName);
    });
    dg::Engine::Step();
    dg::Animation* player = z->gameObject()->GetComponent<dg::Animation>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying("Idle"));
    EXPECT_TRUE(notices.empty()) << "the starting state raises no notice";

    g.SetInteger("CurrentStatus", 2); // Blend into the walk: the idle goes on
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kMove);
    EXPECT_TRUE(player->IsPlaying("Walk"));
    EXPECT_TRUE(player->IsPlaying("Idle"));
    // The Move clip follows "Speed" over the state's own speed.
    g.SetFloat("Speed", 2.f);
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(player->GetState("Walk")->speed(), 4.f);

    g.SetInteger("CurrentStatus", 5); // any state: death stops every clip first
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kDead);
    EXPECT_FALSE(player->IsPlaying("Idle"));
    EXPECT_FALSE(player->IsPlaying("Walk"));
    EXPECT_TRUE(player->IsPlaying("Dead"));
    const std::vector<std::pair<std::string, std::string>> expected = {{"Normal.Idle", "Move.MoveWalk1"},
                                                                        {"Move.MoveWalk1", "Dead.Head1"}};
    EXPECT_EQ(notices, expected);
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(z->deadLength, 1.5f); // "DeadDone" at the start, with the clip length
}

TEST_F(AnimationManagerTest, ClipEventsAreAddedOnceAndAgainAfterAReload) {
    GraphDriver* first = Zombie("First");
    auto expectEvents = [&](const char* when) {
        const auto& attack = Clip(1).clip->events();
        ASSERT_EQ(attack.size(), 2u) << when;
        EXPECT_FLOAT_EQ(attack[0].time, 0.8f) << when;
        EXPECT_FLOAT_EQ(attack[1].time, 1.6f) << when;
        EXPECT_EQ(attack[0].functionName, "AttackDone") << when;
        ASSERT_EQ(Clip(2).clip->events().size(), 1u) << when;
        EXPECT_FLOAT_EQ(Clip(2).clip->events()[0].time, 0.2f) << when;
        EXPECT_EQ(Clip(2).clip->events()[0].functionName, "UnlockBeHit") << when;
        ASSERT_EQ(Clip(3).clip->events().size(), 1u) << when;
        EXPECT_EQ(Clip(3).clip->events()[0].time, 0.f) << when;
        EXPECT_EQ(Clip(3).clip->events()[0].floatParameter, 1.5f) << when;
        // A 0.1 s clip would put "ChangeStateDone" at -0.1 s, where it never fires: it comes at the start.
        ASSERT_EQ(Clip(4).clip->events().size(), 1u) << when;
        EXPECT_EQ(Clip(4).clip->events()[0].functionName, "ChangeStateDone") << when;
        EXPECT_EQ(Clip(4).clip->events()[0].time, 0.f) << when;
        EXPECT_TRUE(Clip(0).clip->events().empty()) << when;
    };
    expectEvents("first zombie");
    Zombie("Second");
    expectEvents("second zombie");
    EXPECT_EQ(Clip(1).eventCount, 2);
    auto old = Clip(1).clip;
    first->graph->Deactive();
    system->animLoader->LoadAnimation(0); // the graph reloaded: new copies of its clips
    EXPECT_TRUE(Clip(1).clip->events().empty());
    Zombie("Third");
    expectEvents("after the reload");
    EXPECT_EQ(old->events().size(), 2u);
}

TEST_F(AnimationManagerTest, StartingStates) {
    GraphDriver* z = Zombie();
    AnimationManager& g = *z->graph;
    g.InitAppearState(AnimAppearType::Jump); // the Walk graph has no such start
    EXPECT_TRUE(log.Contains("Appear type not supported!!!"));
    EXPECT_FALSE(g.isSetDefaultState);
    EXPECT_EQ(g.curStateID(), kIdle);
    dg::Engine::Step(); // the next step starts it plainly
    EXPECT_TRUE(g.isSetDefaultState);
    EXPECT_EQ(g.curStateID(), kIdle);

    // A graph whose tables are missing still builds a runtime that stands still; Toad evaluates with no window.
    auto* toad = dg::GameObject::Create("Toad");
    AnimationManager t(AnimGlobalState::Toad, toad);
    EXPECT_EQ(t.CurFadeLength(), 0.f);
    EXPECT_EQ(g.CurFadeLength(), 0.5f);
    t.Update();
    t.Update();
    EXPECT_EQ(t.curStateID(), -1);
}

TEST_F(AnimationManagerTest, TheSpeedFactorReachesEveryClipTheMoveClipsAndAWornShield) {
    GraphDriver* z = Zombie();
    AnimationManager& g = *z->graph;
    // The shield swings on a clip player of its own.
    auto* shieldObject = dg::GameObject::Create("Shield");
    shieldObject->transform()->SetParent(z->transform(), false);
    auto* shield = shieldObject->AddComponent<Equipment>();
    auto* shieldClips = shieldObject->AddComponent<dg::Animation>();
    shieldClips->AddClip(dg::AnimationClip::Load("Zombies/Animation/T/Idle"), "Swing");
    z->gameObject()->AddComponent<ZombieEquipment>()->ShieldEquip = dg::Ref<Equipment>(shield);
    dg::Engine::Step();
    ASSERT_NE(g._animation.get(), nullptr);

    g.curMoveSpeed = 1.5f;
    g.SetAnimationSpeed(2.f);
    EXPECT_FLOAT_EQ(g._animation->GetState("Idle")->speed(), 2.f);
    EXPECT_FLOAT_EQ(g._animation->GetState("Attack")->speed(), 2.f);
    EXPECT_FLOAT_EQ(g._animation->GetState("Walk")->speed(), 2.f * 1.5f / 0.5f); // Move|0.5
    EXPECT_FLOAT_EQ(shieldClips->GetState("Swing")->speed(), 2.f);

    // Without a shield the body alone follows.
    z->gameObject()->GetComponent<ZombieEquipment>()->ShieldEquip = dg::Ref<Equipment>();
    g.SetAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(g._animation->GetState("Hit")->speed(), 0.5f);
    EXPECT_FLOAT_EQ(shieldClips->GetState("Swing")->speed(), 2.f);
}

// A started zombie keeps the conditions of its state from one evaluation to the next; the graph's transitions
// read again (a new table in the slot, or one that fails and leaves it empty) are the ones its next evaluation
// tests, never the conditions of the table it replaced.
TEST_F(AnimationManagerTest, AnEvaluationThatFoundNothingIsMadeAgainWhenWhatItReadChanged) {
    // Each zombie first evaluates and finds no transition; then something its conditions read changes without a
    // write through the runtime, a write of the value already there asks for an evaluation, and it must be made.
    struct Case {
        const char* change;
        int state;    // entered before the first evaluation
        float clock;  // the state clock before it
        int expected; // where the second evaluation leaves the zombie
    };
    const Case cases[] = {
        {"a variable written in its table", kIdle, 0.f, kHit},
        {"the variables assigned whole", kIdle, 0.f, kHit},
        {"another zombie's variables copied in", kIdle, 0.f, kHit},
        {"a variable no condition reads", kIdle, 0.f, kIdle},
        {"the clock past an exit time", kAttack, 1.5f, kIdle},
        {"the clock short of the exit time", kAttack, 1.5f, kAttack},
    };
    GraphDriver* other = Zombie("Other");
    dg::Engine::Step();
    other->graph->SetInteger("Go", 1);
    for (const Case& c : cases) {
        GraphDriver* z = Zombie();
        AnimationManager& g = *z->graph;
        dg::Engine::Step();
        // Changes counted on this zombie's variables beyond the other's.
        for (int i = 0; i < 4; ++i) g.SetInteger("Go", i % 2 ? 0 : 2);
        g.set_curStateID(c.state);
        g.set_curDeltaTime(c.clock);
        g.SetInteger("CurrentStatus", 0);
        dg::Engine::Step();
        ASSERT_EQ(g.curStateID(), c.state) << c.change;
        const std::string change = c.change;
        if (change == "a variable written in its table") g.animVars.intVar["Go"] = 1;
        if (change == "the variables assigned whole") g.animVars.intVar = AnimVarMap<int>{{"CurrentStatus", 0}, {"Go", 1}};
        if (change == "another zombie's variables copied in") g.animVars.intVar = other->graph->animVars.intVar;
        if (change == "a variable no condition reads") g.animVars.intVar["Unread"] = 1;
        if (change == "the clock past an exit time") g.set_curDeltaTime(1.75f);
        if (change == "the clock short of the exit time") g.set_curDeltaTime(1.6f);
        g.SetInteger("CurrentStatus", 0);
        dg::Engine::Step();
        EXPECT_EQ(g.curStateID(), c.expected) << c.change;
        EXPECT_EQ(g.GetInteger("Go"), change == "a variable no condition reads" || c.state == kAttack ? 0 : 1) << c.change;
        dg::Destroy(z->gameObject());
        dg::Engine::Step();
    }
}

TEST_F(AnimationManagerTest, AZombieEvaluatesTheTransitionsReadAfterItStarted) {
    struct Case {
        const char* idleToHit; // the condition of Idle -> Hit in the table read again
        int go;                // then written
        int state;             // where the next step leaves the zombie
    };
    const Case cases[] = {
        {"<int><Go><=><1>", 1, kHit},  // the same table
        {"<int><Go><=><2>", 1, kIdle}, // the kept condition (Go = 1) is gone
        {"<int><Go><=><2>", 2, kHit},
        {"<int><CurrentStatus><=><7>", 1, kIdle},
        {"<int><Go><=><1>,<bool>", 1, kIdle}, // a table that does not read: no transitions at all
    };
    for (const Case& c : cases) {
        GraphDriver* z = Zombie();
        AnimationManager& g = *z->graph;
        dg::Engine::Step();
        g.set_curStateID(kIdle);
        g.SetInteger("Go", 0); // evaluated in Idle: its conditions found and kept
        dg::Engine::Step();
        ASSERT_EQ(g.curStateID(), kIdle);
        dir.Write("Config/Animation/Walk_Transitions.txt",
                  std::string("id\tsourceStateID\tdestStateID\tcondition\tplayMode\tfadeLength\n"
                              "0\t-1\t3\t<int><CurrentStatus><=><5>\tCrossFade\t0.2\n"
                              "1\t0\t1\t<int><CurrentStatus><=><3>\tCrossFade\t0.3\n"
                              "2\t1\t0\t<ExitTime><1>\tCrossFade\t0.3\n"
                              "3\t0\t5\t<int><CurrentStatus><=><2>\tBlend\t0.3\n"
                              "4\t0\t2\t") + c.idleToHit + "\tPlay\t0.1\n"
                              "5\t5\t2\t<int><Go><=><1>\tPlay\t0.1\n");
        system->animLoader->LoadTransitions(0);
        g.SetInteger("Go", c.go);
        dg::Engine::Step();
        EXPECT_EQ(g.curStateID(), c.state) << c.idleToHit << " with Go " << c.go;
        dg::Destroy(z->gameObject());
        dg::Engine::Step();
    }
}

TEST(AnimationInfoTest, AttackKindsByStateName) {
    const std::pair<const char*, eAttackAnimation> cases[] = {
        {"Attack.LeftUp", eAttackAnimation::LeftHandUp},   {"Attack.Left", eAttackAnimation::LeftHandDown},
        {"Attack.RightUp", eAttackAnimation::RightHandUp}, {"Attack.Right", eAttackAnimation::RightHandDown},
        {"Attack.Head", eAttackAnimation::Head},           {"Attack.Throw", eAttackAnimation::Throw},
        {"", eAttackAnimation::Throw},                     {"Attack.LeftHead", eAttackAnimation::LeftHandDown},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(AnimationInfo{name}.GetAttackAnimation(), kind) << name;
}

TEST(AnimatorEventLayerTest, TheFirstNameOfARepeatedHashWinsAndTheArraysGo) {
    AnimatorEventLayer layer;
    EXPECT_TRUE(layer.isListening);
    layer._stateKeys = {7, 9, 7};
    layer._stateNames = {"Idle", "Run", "Walk"};
    layer._transitionKeys = {3, 4};
    layer._transitionNames = {"Idle->Run"}; // one name short
    layer.MakeDictionaries();
    EXPECT_EQ(layer.GetStateName(7), "Idle");
    EXPECT_EQ(layer.GetStateName(9), "Run");
    EXPECT_EQ(layer.GetStateName(8), "");
    EXPECT_EQ(layer.GetTransitionName(3), "Idle->Run");
    EXPECT_EQ(layer.GetTransitionName(4), "");
    EXPECT_TRUE(layer._stateKeys.empty() && layer._stateNames.empty() && layer._transitionKeys.empty());
}

} // namespace
