// The effect pool through its real path: templates loaded by resource path from a scratch asset folder, the
// pool found by name, prewarm from table rows, timed returns in game time, and the timed-destroy script.
#include <gtest/gtest.h>

#include <string>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/EffectScripts.h"
#include "battle_view/HoleBulletEff.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigSkillSpAbEff.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::EffectPoolManager;
using KelProject::SpawnPool;

// Counts the pool's notifications on an instance.
class SpawnCounter : public dg::Component {
public:
    // The pool's notifications arrive by name, so these two strings have to match the messages it
    // sends; with another spelling the counters would stay at 0.
    static void Describe(dg::Fields& f) {
        f.Message("OnSpawn", &SpawnCounter::OnSpawn).Message("OnDespawn", &SpawnCounter::OnDespawn);
    }
    void OnSpawn() { ++spawns; }
    void OnDespawn() { ++despawns; }
    // Shared by all instances rather than kept per object, so a test can count over the whole
    // pool. They also outlive a test, which is why SetUp zeroes them.
    static inline int spawns = 0, despawns = 0;
};
// Registration ties the class to the type name "SpawnCounter", which the JSON from Burst uses to
// put the component on an instance.
DG_REGISTER_COMPONENT(SpawnCounter);

// A burst effect as the content writes them: a particle system that plays when switched on.
std::string Burst(const std::string& name, const std::string& extra = "") {
    // The text in extra lands inside the components array behind the particle system, so it has to
    // start with a comma, as the Timed template's does. With a rate of 0 and one burst at time 0,
    // a playing instance emits exactly 8 particles. World space leaves them where they were
    // emitted when the object moves afterwards.
    return R"({"name": ")" + name + R"(", "components": [{"type": "SpawnCounter"},
        {"type": "ParticleSystem", "main": {"duration": 0.5, "loop": false, "startLifetime": 0.4,
         "simulationSpace": "World"}, "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 8}]}})" +
           extra + "]}";
}

class EffectPoolTest : public testing_support::EngineTest {
protected:
    // The order matters: the files are written before the asset root points at them, and the pool
    // can be looked up by name only after one frame has run the manager's start.
    void SetUp() override {
        EngineTest::SetUp();
        SpawnCounter::spawns = SpawnCounter::despawns = 0;
        assets.Write("Effects/Hit/Spark.json", Burst("Spark"));
        assets.Write("Effects/Skill/Fire/Fire_Step1.json", Burst("Fire_Step1"));
        assets.Write("Effects/Timed.json", Burst("Timed", R"(, {"type": "DestroyThisTimed", "destroyTime": 0.5})"));
        assets.Write("Prefab/UI/HoleBulletEff.json", R"({"name": "HoleBulletEff", "components": [{"type": "HoleBulletEff"}]})");
        dg::Resources::SetAssetRoot(assets.path());
        manager = dg::GameObject::Create("EffectPoolManager")->AddComponent<EffectPoolManager>();
        dg::Engine::Step(); // the manager's start holds the pool
        pool = SpawnPool::Find(EffectPoolManager::POOL_NAME);
        ASSERT_NE(pool, nullptr);
    }
    // Gives the cached template that ReadyCount takes as its key. The lookup uses at(), which
    // throws for a path that was not loaded, so call it only after the path has been prewarmed or
    // spawned.
    std::shared_ptr<dg::Template> Cached(const std::string& path) { return manager->poolPathResource.at(path); }

    testing_support::TempDir assets;
    EffectPoolManager* manager = nullptr;
    SpawnPool* pool = nullptr;
};

TEST_F(EffectPoolTest, APrewarmedPoolHandsOutAndTakesBackWithoutBuildingMore) {
    // A prewarm spawns the instances and returns them at once: afterwards 3 are made, 3 are ready
    // and none is out, while the spawn and despawn counters already stand at 3 each.
    manager->InitEff("Effects/Hit/Spark", 3);
    EXPECT_EQ(pool->instancesMade(), 3);
    EXPECT_EQ(pool->ReadyCount(Cached("Effects/Hit/Spark")), 3);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    for (int round = 0; round < 50; ++round) {
        dg::GameObject* out[3];
        // All three are taken before the first goes back, so each round empties the ready list.
        // Returning each one straight away would let a single instance serve the whole round and
        // prove less.
        for (auto*& go : out) {
            go = manager->SpawnEff("Effects/Hit/Spark");
            ASSERT_NE(go, nullptr);
            EXPECT_TRUE(go->activeInHierarchy());
        }
        EXPECT_EQ(pool->SpawnedCount(), 3);
        for (auto* go : out) manager->DeSpawnEff(go->transform());
        for (auto* go : out) EXPECT_FALSE(go->activeSelf()) << "a returned instance is switched off";
    }
    EXPECT_EQ(pool->instancesMade(), 3) << "a prewarmed pool builds nothing more";
    EXPECT_EQ(pool->SpawnedCount(), 0);
    // 3 prewarm spawns and 150 later ones, each answered once.
    EXPECT_EQ(SpawnCounter::spawns, 153);
    EXPECT_EQ(SpawnCounter::despawns, 153);
}

TEST_F(EffectPoolTest, ASpawnedInstanceStartsItsParticlesAtItsNewPlace) {
    manager->InitEff("Effects/Hit/Spark", 1);
    dg::GameObject* go = manager->SpawnEff("Effects/Hit/Spark");
    go->transform()->set_position(dg::Vector3(10.f, 0.f, 0.f));
    dg::Engine::Step();
    auto* ps = go->GetComponent<dg::ParticleSystem>();
    ASSERT_EQ(ps->particleCount(), 8) << "the burst plays again on every spawn";
    // The spawn put the instance at the origin before it was moved; a burst emitted before the move would sit
    // there, the one that counts sits around the new place.
    for (const auto& p : ps->particles()) EXPECT_GT(p.position.x, 5.f);
}

TEST_F(EffectPoolTest, PathsAreLoadedOnceAndOnlyUncachedOnesPrewarmInOneTime) {
    manager->InitOneTime("Effects/Hit/Spark", 2);
    EXPECT_EQ(SpawnCounter::spawns, 2);
    manager->InitOneTime("Effects/Hit/Spark", 2);
    EXPECT_EQ(SpawnCounter::spawns, 2) << "a cached path spawns nothing in InitOneTime";
    manager->InitEff("Effects/Hit/Spark", 2);
    EXPECT_EQ(SpawnCounter::spawns, 4) << "InitEff on a cached path still spawns and returns n";
    // Four spawns but two instances: the second prewarm took the ready pair out and put it back
    // instead of building more.
    EXPECT_EQ(pool->instancesMade(), 2);
    // A path that names nothing stops silently and caches nothing; a spawn of it gives none.
    manager->InitEff("Effects/NoSuchEffect", 3);
    EXPECT_FALSE(manager->IsCached("Effects/NoSuchEffect"));
    EXPECT_EQ(manager->SpawnEff("Effects/NoSuchEffect"), nullptr);
    // Only the Spark path is in the cache. A failed load must not leave an empty entry behind, or
    // IsCached would report the path as loaded.
    EXPECT_EQ(manager->poolPathResource.size(), 1u);
    EXPECT_TRUE(log.lines().empty()) << "a missing effect is the content's gap, not an error of the run: "
                                     << (log.lines().empty() ? "" : log.lines().front());
}

TEST_F(EffectPoolTest, TableRowsPrewarmEffectsButNeverSounds) {
    KelProject::EffConfig eff;
    eff.type = "eff";
    eff.path = "Effects/Hit/Spark";
    eff.num = 4;
    KelProject::EffConfig sound;
    sound.type = "sound";
    sound.path = "Effects/Hit/Spark"; // even a sound row naming an effect's path is not prewarmed
    sound.num = 9;
    // The sound row comes first, so the test also shows that skipping it does not end the loop.
    // The count is 4 from the effect row alone, not 4 + 9 = 13.
    manager->InitsEff(std::vector<KelProject::EffConfig>{sound, eff});
    EXPECT_EQ(pool->instancesMade(), 4);

    KelProject::SkillSpAbEffConfig skill;
    // The folder carries its own trailing slash; folder and step name are simply joined to
    // "Effects/Skill/Fire/Fire_Step1", the path looked up below.
    skill.Folder = "Effects/Skill/Fire/";
    skill.Step1 = "Fire_Step1"; // the other five steps name nothing and are skipped
    manager->InitsEff(std::vector<KelProject::SkillSpAbEffConfig>{skill});
    // The skill row sets no number here, so the 5 ready instances are the count the prewarm itself
    // uses for a skill step.
    EXPECT_EQ(pool->ReadyCount(Cached("Effects/Skill/Fire/Fire_Step1")), 5);
}

TEST_F(EffectPoolTest, ATimedReturnHappensAtItsTimeAndLeavesASwitchedOffInstanceAlone) {
    manager->InitEff("Effects/Hit/Spark", 2);
    dg::GameObject* a = manager->SpawnEff("Effects/Hit/Spark");
    dg::GameObject* b = manager->SpawnEff("Effects/Hit/Spark");
    manager->DeSpawnEffByTime(a->transform(), 0.5f);
    manager->DeSpawnEffByTime(b->transform(), 0.5f);
    // This goes round the pool, so b is off yet still counted as spawned. The timer looks at the
    // active state when it fires and then leaves b where it is.
    b->SetActive(false); // someone else switched it off meanwhile
    dg::Engine::Step(24); // 0.48 s
    EXPECT_TRUE(pool->IsSpawned(a->transform()));
    EXPECT_TRUE(a->activeSelf());
    // Now 26 frames of 0.02 s have run, 0.52 s in all, just past the 0.5 s of both timers.
    dg::Engine::Step(2);
    EXPECT_FALSE(pool->IsSpawned(a->transform()));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool->IsSpawned(b->transform())) << "a switched-off instance is not returned by the timer";
}

TEST_F(EffectPoolTest, AnOldTimerLeavesALaterSpawnOfTheSameInstanceAlone) {
    // With a single ready instance the next spawn has to hand out the same object, which is what
    // puts the old timer and the new spawn in conflict.
    manager->InitEff("Effects/Hit/Spark", 1);
    dg::GameObject* first = manager->SpawnEff("Effects/Hit/Spark");
    manager->DeSpawnEffByTime(first->transform(), 0.5f);
    dg::Engine::Step(10);
    // Returned at 0.2 s, with the first timer still due at 0.5 s. The second spawn's timer starts
    // here and is due at 1.2 s.
    manager->DeSpawnEff(first->transform()); // returned early by its user
    dg::GameObject* again = manager->SpawnEff("Effects/Hit/Spark");
    ASSERT_EQ(again, first) << "the one ready instance is handed out again";
    manager->DeSpawnEffByTime(again->transform(), 1.f);
    dg::Engine::Step(20); // 0.6 s: the first timer has come and gone
    EXPECT_TRUE(pool->IsSpawned(again->transform())) << "the new spawn keeps its full time";
    dg::Engine::Step(12); // 0.84 s: 0.64 s of its own 1 s
    EXPECT_TRUE(pool->IsSpawned(again->transform()));
    // 62 frames make 1.24 s, past the second timer's 1.2 s, so this return is the new spawn's own.
    dg::Engine::Step(20);
    EXPECT_FALSE(pool->IsSpawned(again->transform()));
}

TEST_F(EffectPoolTest, TheTimedReturnWaitsInGameTime) {
    manager->InitEff("Effects/Hit/Spark", 1);
    dg::GameObject* a = manager->SpawnEff("Effects/Hit/Spark");
    manager->DeSpawnEffByTime(a->transform(), 0.1f);
    dg::Time::set_timeScale(0.f);
    // 20 frames would be 0.4 s of running game, four times the wait, yet at time scale 0 none of
    // it counts. The 6 frames after the pause give 0.12 s, enough for the whole 0.1 s.
    dg::Engine::Step(20);
    EXPECT_TRUE(pool->IsSpawned(a->transform())) << "a paused game holds its effects";
    dg::Time::set_timeScale(1.f);
    dg::Engine::Step(6);
    EXPECT_FALSE(pool->IsSpawned(a->transform()));
}

TEST_F(EffectPoolTest, ADespawnOfAStrangerDestroysIt) {
    dg::GameObject* stranger = dg::GameObject::Create("Stranger");
    dg::Ref<dg::GameObject> ref(stranger);
    manager->DeSpawnEff(stranger->transform());
    // The reference turns false when its object is gone, where the raw pointer would dangle. No
    // frame runs in between, so the object is destroyed inside the call.
    EXPECT_FALSE(ref);
}

TEST_F(EffectPoolTest, TheTimedDestroyScriptReturnsEachSpawnAfterItsTime) {
    manager->InitEff("Effects/Timed", 1); // the prewarm's own despawn comes first; the timer finds it off
    // The second round gets the same instance again, so the script has to start its 0.5 s anew on
    // each spawn. A timer armed once in the object's life would leave the second shot out for
    // good.
    for (int shot = 0; shot < 2; ++shot) {
        dg::GameObject* go = manager->SpawnEff("Effects/Timed");
        ASSERT_NE(go, nullptr);
        dg::Engine::Step(24);
        EXPECT_TRUE(go->activeSelf()) << shot;
        dg::Engine::Step(2);
        EXPECT_FALSE(go->activeSelf()) << shot;
        EXPECT_FALSE(pool->IsSpawned(go->transform())) << shot;
    }
    EXPECT_EQ(pool->instancesMade(), 1);
}

TEST_F(EffectPoolTest, WithoutThePoolTheTimedDestroyScriptDestroysTheObject) {
    // Removed at once, so the script finds no pool under the name when its time comes and has to
    // destroy the object itself.
    dg::DestroyImmediate(pool);
    dg::GameObject* go = dg::Instantiate(dg::Template::Load("Effects/Timed"));
    dg::Ref<dg::GameObject> ref(go);
    dg::Engine::Step(24);
    EXPECT_TRUE(ref);
    dg::Engine::Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(manager->SpawnEff("Effects/Hit/Spark"), nullptr) << "no pool: nothing spawns";
}

TEST_F(EffectPoolTest, ABulletHoleShowsAfterItsWholeSecondsOfDelayAndGoesBackAfterItsLife) {
    // The delay counts in whole seconds: 0.5 is cut to 0 and the hole shows inside the call. A
    // delay of 2 s takes 100 frames of 0.02 s, and the 101st is past it.
    struct Case {
        float delay;
        int framesToShow; // 0: inside the call
    } cases[] = {{0.f, 0}, {0.5f, 0}, {2.f, 101}};
    for (const Case& c : cases) {
        dg::GameObject* hole = manager->ShowHoldBullet(dg::Vector3(1.f, 2.f, 10.f), 0.f, 1.f, c.delay);
        ASSERT_NE(hole, nullptr) << c.delay;
        if (c.framesToShow > 0) {
            EXPECT_NE(hole->transform()->position().z, 10.f - 2.3f) << c.delay << ": not yet";
            dg::Engine::Step(c.framesToShow);
        }
        // Radius 0: at the hit, pulled 2.3 towards the viewer.
        EXPECT_NEAR(hole->transform()->position().z, 7.7f, 1e-4f) << c.delay;
        EXPECT_NEAR(hole->transform()->position().y, 2.f, 1e-4f) << c.delay;
        // The life runs from the moment the hole shows. With the 2 s delay this is frame 149, or
        // 2.98 s after the call, and the hole is still out; 4 frames later it is back.
        dg::Engine::Step(48);
        EXPECT_TRUE(pool->IsSpawned(hole->transform())) << c.delay << ": shown for its life of 1 s";
        dg::Engine::Step(4);
        EXPECT_FALSE(pool->IsSpawned(hole->transform())) << c.delay << ": back after it";
    }
}

TEST_F(EffectPoolTest, ReturnAllTakesBackEverythingOut) {
    manager->InitEff("Effects/Hit/Spark", 3);
    for (int i = 0; i < 3; ++i) manager->SpawnEff("Effects/Hit/Spark");
    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedCount(), 0);
    // The instances went back to the ready list and were not destroyed, so the next spawns can use
    // them.
    EXPECT_EQ(pool->ReadyCount(Cached("Effects/Hit/Spark")), 3);
}

} // namespace
