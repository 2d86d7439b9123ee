// The flying head's authored graph on the flying head's own template: the tables load whole through the graph
// loaders, every clip keys bones the skeleton has, and a runtime walking the graph makes the skull hover, lunge
// at the player with its bite, flinch back from a shot and fall to the floor when it dies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/scene/Template.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationManager.h"

// Steps a graph each frame, as a zombie kind's hook does, and counts the bites its clip events announce.
class FlyGraphDriver : public dg::Component {
public:
    static void Describe(dg::Fields& f) { f.Message("AttackDone", &FlyGraphDriver::AttackDone); }
    void Update() override {
        if (graph) graph->Update();
    }
    void AttackDone() { ++bites; }
    std::unique_ptr<KelProject::AnimationManager> graph;
    int bites = 0;
};
DG_REGISTER_COMPONENT(FlyGraphDriver);

namespace {

using namespace KelProject;
using dg::Vector3;

constexpr int kFly = static_cast<int>(AnimGlobalState::Fly);
constexpr const char* kTables = "Config/Animation/Fly_";
enum : int { kIdle = 0, kMove = 1, kAttack = 2, kHit = 3, kDead = 4 };
// CurrentStatus values the zombies write.
enum : int { kStatusIdle = 1, kStatusMove = 2, kStatusAttack = 3, kStatusBeHit = 4, kStatusDead = 5 };

class FlyHeadGraphTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::AnimationClip::ClearCache();
        auto* systemObject = dg::GameObject::Create("System");
        systemObject->SetActive(false);
        KelSystem* system = systemObject->AddComponent<KelSystem>();
        KelSystem::instance = dg::Ref<KelSystem>(system);
        system->animLoader = std::make_shared<AnimationLoader>();
        store = system->animLoader.get();
        store->LoadAll();
        // The game's graph table names no tables for the flying graph: they are read here by their paths.
        store->animMap[kFly] = std::make_unique<AnimationMapLoader>(kFly, store);
        store->animStates[kFly] = std::make_unique<AnimationStatesLoader>(kFly, store);
        store->animTrans[kFly] = std::make_unique<AnimationTransitionsLoader>(kFly, store);
        loaded = store->animMap[kFly]->LoadAllAnimationInFile(std::string(kTables) + "Animations") &&
                 store->animStates[kFly]->LoadAllState(std::string(kTables) + "States") &&
                 store->animTrans[kFly]->LoadAllTransition(std::string(kTables) + "Transitions");
        auto t = dg::Template::Load("Prefab/Zombie/FlyHead");
        ASSERT_TRUE(t);
        head = dg::Instantiate(*t);
        skull = head->transform()->Find("ZM_0003_BoneRoot");
        ASSERT_NE(skull, nullptr);
    }
    void TearDown() override {
        KelSystem::instance = dg::Ref<KelSystem>();
        dg::AnimationClip::ClearCache();
        EngineTest::TearDown();
    }
    void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.02f) dg::Engine::Step();
    }
    // Where the skull is, in the zombie's own space (its forward is +z).
    Vector3 Skull() const { return head->transform()->InverseTransformPoint(skull->position()); }

    AnimationLoader* store = nullptr;
    bool loaded = false;
    dg::GameObject* head = nullptr;
    dg::Transform* skull = nullptr;
};

TEST_F(FlyHeadGraphTest, TheTablesLoadWholeAndEveryClipKeysBonesOfTheSkeleton) {
    ASSERT_TRUE(loaded) << "a Fly table was refused";
    EXPECT_FALSE(log.Contains("Load Config"));
    const auto& clips = *store->animMap[kFly]->animData;
    const auto& states = store->animStates[kFly]->stateData;
    ASSERT_EQ(states.size(), 5u);
    const std::pair<const char*, AnimationStateType> kinds[] = {
        {"Fly.Idle", AnimationStateType::None}, {"Fly.Move", AnimationStateType::Move},
        {"Fly.Attack", AnimationStateType::Attack}, {"BeHitFly.Head", AnimationStateType::BeHit},
        {"DeadFly.Head", AnimationStateType::Dead}};
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].name, kinds[i].first);
        EXPECT_EQ(states[i].type, kinds[i].second) << states[i].name;
    }
    EXPECT_EQ(clips.front().name, "Idle");
    for (const AnimationMapData& c : clips) {
        ASSERT_TRUE(c.clip) << c.name;
        EXPECT_FALSE(c.clip->tracks().empty()) << c.name;
        for (const auto& track : c.clip->tracks())
            EXPECT_NE(head->transform()->Find(track.path), nullptr) << c.name << " keys " << track.path
                                                                     << ", which the flying head lacks";
    }
}

TEST_F(FlyHeadGraphTest, ItHoversBitesFlinchesAndFalls) {
    ASSERT_TRUE(loaded);
    auto* d = head->AddComponent<FlyGraphDriver>();
    d->graph = std::make_unique<AnimationManager>(AnimGlobalState::Fly, head);
    AnimationManager& g = *d->graph;
    const Vector3 rest = Skull();

    // Hovering, it bobs on the air around its height and stays where it is.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        dg::Engine::Step();
        low = std::min(low, Skull().y);
        high = std::max(high, Skull().y);
        EXPECT_LT(std::abs(Skull().z - rest.z), 0.05f);
    }
    EXPECT_EQ(g.curStateID(), kIdle);
    EXPECT_GT(high - low, 0.04f) << "the hover does not bob";
    EXPECT_NEAR((high + low) / 2, rest.y, 0.03f);

    // The bite: it draws back, then lunges at the player ahead of it, the bite announced once.
    g.SetInteger("CurrentStatus", kStatusAttack);
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kAttack);
    g.SetInteger("CurrentStatus", kStatusIdle);
    float back = 0.f, ahead = 0.f;
    for (int i = 0; i < 60 && g.curStateID() == kAttack; ++i) {
        dg::Engine::Step();
        back = std::min(back, Skull().z - rest.z);
        ahead = std::max(ahead, Skull().z - rest.z);
    }
    EXPECT_LT(back, -0.1f) << "no wind-up";
    EXPECT_GT(ahead, 0.3f) << "no lunge";
    EXPECT_EQ(d->bites, 1);
    Run(0.6f);
    EXPECT_EQ(g.curStateID(), kIdle) << "the bite does not end";

    // A shot knocks it back.
    g.SetInteger("ActionPart", 1);
    g.SetInteger("CurrentStatus", kStatusBeHit);
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kHit);
    g.SetInteger("ActionPart", 0);
    g.SetInteger("CurrentStatus", kStatusIdle);
    float knocked = 0.f;
    for (int i = 0; i < 15; ++i) {
        dg::Engine::Step();
        knocked = std::min(knocked, Skull().z - rest.z);
    }
    EXPECT_LT(knocked, -0.08f) << "the hit does not knock it back";

    // Dead, it drops to the floor and lies there.
    g.SetInteger("ActionPart", 1);
    g.SetInteger("CurrentStatus", kStatusDead);
    dg::Engine::Step();
    ASSERT_EQ(g.curStateID(), kDead);
    g.SetInteger("ActionPart", 0); // as the state manager does once a death has begun, so it is not begun again
    Run(2.0f);
    EXPECT_EQ(g.curStateID(), kDead);
    EXPECT_LT(Skull().y, 0.25f) << "the dead head still flies";
    EXPECT_GT(Skull().y, 0.05f) << "the dead head sank into the floor";
}

} // namespace
