// The template pool: spawn order, limit options, notifications, resizing, containers and authored pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "foundation/pool/MyPoolManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;

// Drives the pool manager through real prefab files written to a temporary folder, and checks
// which instances come out, what they are told and what the books say afterwards. The fixture
// loads two templates, one whose component hears of spawns through the interface and one that
// hears of them as messages. AddPool appends a pool to the manager and runs Init, after which
// Spawn and Despawn move instances between the pooled and live lists. Both components write to
// this global list, which Take returns and empties.
std::vector<std::string> g_notes;

// A pooled object that hears its notifications through the interface.
struct FoundationTestPoolable : dg::Component, IPoolable {
    void OnSpawn() override { g_notes.push_back(gameObject()->name() + ":spawn"); }
    void OnDespawn(bool isPreloaded) override {
        // Init parks its preloaded instances with a despawn call too, so the two texts keep that
        // first parking apart from the return of an instance that was in use.
        g_notes.push_back(gameObject()->name() + (isPreloaded ? ":despawn(preloaded)" : ":despawn"));
    }
};
// The prefab files written in SetUp name this type as text, so it must be registered before they
// are loaded.
DG_REGISTER_COMPONENT(FoundationTestPoolable);

// A pooled object that hears them as by-name messages.
struct FoundationTestPoolMessages : dg::Component {
    static void Describe(dg::Fields& f) {
        // The strings are the names the messages are sent under. They must match what the pool
        // sends, since this component does not implement the interface.
        f.Message("OnSpawn", &FoundationTestPoolMessages::OnSpawn)
         .Message("OnDespawn", &FoundationTestPoolMessages::OnDespawn);
    }
    void OnSpawn() { g_notes.push_back("message:spawn"); }
    void OnDespawn(bool isPreloaded) { g_notes.push_back(isPreloaded ? "message:despawn(preloaded)" : "message:despawn"); }
};
DG_REGISTER_COMPONENT(FoundationTestPoolMessages);

class PoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // AddPool adds notes of its own when it preloads, so a test that cares only about later
        // steps calls Take again after its setup.
        g_notes.clear();
        dir.Write("Prefab/Bar.json", R"({"name": "Bar", "components": [{"type": "FoundationTestPoolable"}]})");
        // This prefab starts inactive, unlike Bar, so its preloaded instance cannot receive
        // messages until a spawn activates it.
        dir.Write("Prefab/Number.json",
                  R"({"name": "Number", "active": false, "components": [{"type": "FoundationTestPoolMessages"}]})");
        // The two pools give the limit option in both accepted forms, by name and by number. The
        // authored pool test expects the 2 to load as Reject.
        dir.Write("Prefab/Pools.json", R"({"name": "Pools", "components": [{"type": "MyPoolManager", "prefabPools": [
                      {"Prefab": "Prefab/Bar", "PreloadAmount": 2, "CreateTransform": true, "LimitOption": "Recycle"},
                      {"Prefab": "Prefab/Number", "PreloadAmount": 1, "LimitOption": 2}]}]})");
        // The root is set before the loads below because template paths are relative to it and
        // leave out the .json ending.
        dg::Resources::SetAssetRoot(dir.path());
        bar = dg::Template::Load("Prefab/Bar");
        number = dg::Template::Load("Prefab/Number");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // template.
        ASSERT_TRUE(bar && number);
        manager = dg::GameObject::Create("HPBars")->AddComponent<MyPoolManager>();
    }
    // Adds an authored pool and sets it up.
    MyPrefabPool* AddPool(std::shared_ptr<dg::Template> t, int preload, PoolLimitOption option, bool containers = false) {
        auto pool = std::make_unique<MyPrefabPool>();
        pool->prefab = std::move(t);
        pool->PreloadAmount = preload;
        pool->LimitOption = option;
        pool->CreateTransform = containers;
        manager->prefabPools.push_back(std::move(pool));
        // Init is what creates the preloaded instances, so the prefab, the amount and the options
        // have to be filled in before it runs.
        manager->Init();
        // The manager's list owns the pool and the caller only borrows it. The pointer must not be
        // used once that list has been cleared.
        return manager->prefabPools.back().get();
    }
    dg::GameObject* Spawn(int index = 0) { return manager->Spawn(index, dg::Vector3(), dg::Quaternion::identity(), false); }
    std::vector<std::string> Take() {
        auto out = g_notes;
        g_notes.clear();
        return out;
    }

    testing_support::TempDir dir;
    std::shared_ptr<dg::Template> bar, number;
    MyPoolManager* manager = nullptr;
};

TEST_F(PoolTest, OnePreloadedInstanceGoesRoundWithItsNotificationsInOrder) {
    AddPool(bar, 1, PoolLimitOption::ForceExtend);
    dg::GameObject* first = Spawn();
    EXPECT_TRUE(manager->IsLiving(first));
    EXPECT_TRUE(manager->Despawn(first));
    EXPECT_FALSE(manager->IsLiving(first));
    // Getting the same pointer back shows that the returned instance was used again, although
    // ForceExtend would have allowed a new one.
    EXPECT_EQ(Spawn(), first);
    // The first note comes from the preload inside AddPool, before any spawn. The other three are
    // the spawn, the despawn and the second spawn.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Bar(Clone):despawn(preloaded)", "Bar(Clone):spawn",
                                                 "Bar(Clone):despawn", "Bar(Clone):spawn"}));
}

TEST_F(PoolTest, LimitOptionsWhenThePoolRunsDry) {
    struct Case {
        const char* name;
        PoolLimitOption option;
        int preload;
        int spawns;
        int nulls;  // spawns that gave nothing
        int live;
        int total;
    };
    // With Reject and one preloaded instance, three spawns give one object and two nulls. With
    // Recycle and two instances, five spawns use both and then take a live one three times, so
    // nothing is null and the total stays 2. Recycle with no instances has nothing to take back
    // and does not create one.
    const Case cases[] = {
        {"force extend makes more", PoolLimitOption::ForceExtend, 2, 3, 0, 3, 3},
        {"reject gives nothing", PoolLimitOption::Reject, 1, 3, 2, 1, 1},
        {"recycle reuses live ones", PoolLimitOption::Recycle, 2, 5, 0, 2, 2},
        {"recycle with nothing live gives nothing", PoolLimitOption::Recycle, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        // The manager made in SetUp belongs to the engine state from before the reset, so the
        // fixture pointer has to be replaced before AddPool and Spawn use it.
        manager = dg::GameObject::Create("HPBars")->AddComponent<MyPoolManager>();
        MyPrefabPool* pool = AddPool(bar, c.preload, c.option);
        int nulls = 0;
        // The comparison adds 1 for a null result and 0 otherwise.
        for (int i = 0; i < c.spawns; ++i) nulls += Spawn() == nullptr;
        EXPECT_EQ(nulls, c.nulls) << c.name;
        EXPECT_EQ(pool->LiveObjs.size(), static_cast<std::size_t>(c.live)) << c.name;
        EXPECT_EQ(manager->liveObjs.size(), static_cast<std::size_t>(c.live)) << c.name;
        // Every case spawns at least as many times as it preloads, so nothing may be left waiting,
        // in the pool's own list or in the manager's.
        EXPECT_TRUE(pool->PooledObjs.empty() && manager->pooledObjs.empty()) << c.name;
        EXPECT_EQ(pool->TotalCount(), c.total) << c.name;
    }
}

TEST_F(PoolTest, RecycleReusesSecondThirdFirst) {
    AddPool(bar, 3, PoolLimitOption::Recycle);
    // A braced list is evaluated from left to right, so live[0] is the first instance spawned, and
    // the order expected below depends on that.
    std::vector<dg::GameObject*> live{Spawn(), Spawn(), Spawn()};
    // Drops the notes of three preloads and three spawns, so that only the reuses are counted.
    Take();
    // Reuse begins at the second live instance and comes round to the first after the third. The
    // fourth reuse shows that the cycle then repeats.
    const std::vector<dg::GameObject*> expected{live[1], live[2], live[0], live[1]};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Spawn(), expected[i]) << "reuse " << i;
    // Four reuses with two notes apiece make 8.
    EXPECT_EQ(Take().size(), 8u) << "each reuse is a despawn and then a spawn";
}

TEST_F(PoolTest, DespawningStrangersAndTwiceChangesNothing) {
    AddPool(bar, 1, PoolLimitOption::ForceExtend);
    auto* stranger = dg::GameObject::Create("stranger");
    EXPECT_FALSE(manager->Despawn(stranger));
    EXPECT_FALSE(manager->Despawn(nullptr));
    dg::GameObject* obj = Spawn();
    Take();
    EXPECT_TRUE(manager->Despawn(obj));
    // The result says whether the object belongs to a pool, not whether anything was done. The
    // note list and the pooled count below show that the second call had no effect.
    EXPECT_TRUE(manager->Despawn(obj)) << "it still belongs";
    EXPECT_EQ(Take(), (std::vector<std::string>{"Bar(Clone):despawn"})) << "the second despawn does nothing";
    EXPECT_EQ(manager->pooledObjs.size(), 1u);
}

TEST_F(PoolTest, ShrinkingThePreloadDestroysTheDroppedInstancesAndForgetsThem) {
    MyPrefabPool* pool = AddPool(bar, 3, PoolLimitOption::ForceExtend);
    // A Ref turns false once its object is destroyed, so both are taken before the shrink and can
    // be tested after it. Entry 0 should stay and entry 2 should go.
    dg::Ref<dg::GameObject> kept(pool->PooledObjs[0].instance.get());
    dg::Ref<dg::GameObject> dropped(pool->PooledObjs[2].instance.get());
    pool->Preload(1);
    EXPECT_EQ(pool->PooledObjs.size(), 1u);
    // Preload also writes the new amount back into the pool's setting.
    EXPECT_EQ(pool->PreloadAmount, 1);
    EXPECT_EQ(manager->pooledObjs.size(), 1u);
    EXPECT_EQ(manager->dicGameObjectToPool.size(), 1u);
    // The lists and the lookup map are checked straight after the call, the objects themselves
    // only after a frame, which gives a deferred destroy time to run.
    dg::Engine::Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);

    // The same change made through the manager, with the pool index first and the amount second.
    // Two instances are added behind the one that was kept.
    manager->Preload(0, 3);
    EXPECT_EQ(pool->PooledObjs.size(), 3u);
    EXPECT_EQ(pool->PooledObjs[0].instance.get(), kept.get()) << "growing keeps the oldest first";
}

TEST_F(PoolTest, MessagesReachOnlyActiveInstancesWithoutTheInterface) {
    AddPool(number, 1, PoolLimitOption::ForceExtend);
    EXPECT_TRUE(Take().empty()) << "the preloaded instance is inactive: no message";
    dg::GameObject* n = Spawn();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->activeSelf()) << "spawning activates";
    // The instance is still active at this moment, so it does hear this despawn, unlike the one
    // during the preload.
    manager->Despawn(n);
    EXPECT_TRUE(n->activeSelf()) << "despawning leaves hiding to the instance";
    EXPECT_EQ(Take(), (std::vector<std::string>{"message:spawn", "message:despawn"}));
}

TEST_F(PoolTest, TemplatesWithoutAPoolAndPoolsMadeOnDemand) {
    AddPool(bar, 1, PoolLimitOption::Reject);
    // The last argument decides whether a missing pool may be created. With false the caller gets
    // null and no pool is added, as the -1 from FindPoolIndex confirms.
    EXPECT_EQ(manager->Spawn(number, {}, dg::Quaternion::identity(), false), nullptr);
    EXPECT_EQ(manager->FindPoolIndex(number), -1);
    EXPECT_EQ(manager->GetPoolIndex(number, false), -1);
    // With true, and with a path in place of a loaded template, the manager appends a new pool and
    // spawns from it at the given position.
    dg::GameObject* made = manager->Spawn("Prefab/Number", {1, 2, 3}, dg::Quaternion::identity(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->transform()->position() == dg::Vector3(1, 2, 3));
    ASSERT_EQ(manager->prefabPools.size(), 2u);
    EXPECT_EQ(manager->prefabPools[1]->LimitOption, PoolLimitOption::ForceExtend);
    EXPECT_EQ(manager->prefabPools[1]->TotalCount(), 1);
    // The new pool's only instance is already live, so a result here means that it made another.
    EXPECT_NE(manager->Spawn(1, {}, dg::Quaternion::identity(), false), nullptr) << "and it extends";
    // Only indexes 0 and 1 exist. An index past the end gives null and leaves a line in the log.
    EXPECT_EQ(manager->Spawn(5, {}, dg::Quaternion::identity(), false), nullptr);
    EXPECT_TRUE(log.Contains("no pool at index 5"));
}

TEST_F(PoolTest, ContainersHoldThePooledAndTheLive) {
    MyPrefabPool* pool = AddPool(bar, 1, PoolLimitOption::ForceExtend, true);
    ASSERT_TRUE(pool->pooledObjContainer && pool->liveObjContainer);
    EXPECT_EQ(pool->pooledObjContainer->name(), "PooledBar");
    EXPECT_EQ(pool->liveObjContainer->name(), "LiveBar");
    // The live container hangs under the manager's own object, so spawned instances sit below the
    // manager in the scene tree.
    EXPECT_EQ(pool->liveObjContainer->transform()->parent(), manager->transform());
    dg::GameObject* obj = Spawn();
    EXPECT_EQ(obj->transform()->parent(), pool->liveObjContainer->transform());
    manager->Despawn(obj);
    // Despawning moves the object back under the pooled container, so its parent tells which list
    // it is in.
    EXPECT_EQ(obj->transform()->parent(), pool->pooledObjContainer->transform());
}

TEST_F(PoolTest, AnInstanceDestroyedElsewhereIsDroppedNotSpawned) {
    MyPrefabPool* pool = AddPool(bar, 2, PoolLimitOption::Reject);
    // The object is destroyed without telling the pool, whose list still has an entry for it at
    // the front.
    dg::DestroyImmediate(pool->PooledObjs[0].instance.get());
    dg::GameObject* obj = Spawn();
    ASSERT_NE(obj, nullptr);
    // The first spawn passed over the dead entry and gave the second instance. Nothing is left
    // now, and Reject does not make up for the loss, so the total falls from 2 to 1.
    EXPECT_EQ(Spawn(), nullptr);
    EXPECT_EQ(pool->TotalCount(), 1);
    EXPECT_EQ(manager->dicGameObjectToPool.size(), 1u);
}

TEST_F(PoolTest, ClearAllDestroysWhenForcedAndForgetsEverything) {
    MyPrefabPool* pool = AddPool(bar, 2, PoolLimitOption::ForceExtend);
    dg::Ref<dg::GameObject> live(Spawn());
    // One of the two instances is live by now, so entry 0 is the one still waiting. The test needs
    // one of each kind.
    dg::Ref<dg::GameObject> pooled(pool->PooledObjs[0].instance.get());
    Take();
    // This empties the list that owns the pools, so the pool pointer above must not be used after
    // it.
    manager->ClearAll(true);
    // A single note is expected: the instance that was waiting in the pool is destroyed without a
    // second despawn.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Bar(Clone):despawn"})) << "the live one hears its despawn";
    EXPECT_TRUE(manager->prefabPools.empty() && manager->liveObjs.empty() && manager->pooledObjs.empty());
    EXPECT_TRUE(manager->dicGameObjectToPool.empty());
    dg::Engine::Step();
    EXPECT_FALSE(live);
    EXPECT_FALSE(pooled);
}

TEST_F(PoolTest, AuthoredPoolsLoadFromATemplateAndSurviveCloning) {
    dg::GameObject* go = dg::Instantiate(dg::Template::Load("Prefab/Pools"));
    ASSERT_NE(go, nullptr);
    auto* authored = go->GetComponent<MyPoolManager>();
    ASSERT_EQ(authored->prefabPools.size(), 2u);
    EXPECT_EQ(authored->prefabPools[0]->LimitOption, PoolLimitOption::Recycle);
    EXPECT_EQ(authored->prefabPools[1]->LimitOption, PoolLimitOption::Reject);
    // Loading only fills in the settings. Init then creates the instances, 2 for the first pool
    // and 1 for the second, 3 together.
    authored->Init();
    EXPECT_EQ(authored->pooledObjs.size(), 3u);
    EXPECT_EQ(authored->prefabPools[0]->prefab, bar) << "the authored path resolves to the cached template";

    // The copy is taken after Init, when the original already holds instances, so the empty list
    // below shows that they are not carried over.
    dg::GameObject* copy = dg::Instantiate(go);
    auto* cloned = copy->GetComponent<MyPoolManager>();
    ASSERT_EQ(cloned->prefabPools.size(), 2u);
    EXPECT_EQ(cloned->prefabPools[0]->PreloadAmount, 2);
    EXPECT_TRUE(cloned->prefabPools[0]->PooledObjs.empty()) << "a clone copies the settings, not the instances";
}

} // namespace
