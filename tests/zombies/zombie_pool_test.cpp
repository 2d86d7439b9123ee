// The zombie pool: templates by model, reuse of returned zombies, loading for a battle, and the authored templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZombieFixture.h"
#include "battle/MapZombieGenerator.h"
#include "engine/core/Engine.h"
#include "foundation/DeviceInfo.h"
#include "zombies/ZombieModelNames.h"

namespace {

using namespace zombie_test;

// Drives the pool through its public calls and reads back templates, live zombies, pooled counts,
// scene children and log lines. A template has to be set or loaded before a model can spawn; a
// spawn takes a returned zombie of that model if one waits, and Return or a mass despawn puts it
// back inactive. Loading fills the pool from the counts the generator lists, and clearing drops
// pooled zombies or whole templates. The last test spawns the real template of each playable kind
// and fires shots through it.
class ZombiePoolTest : public ZombieTest {
protected:
    // Counts matching lines, not matches: a line holding the fragment twice still adds one. It
    // does not look at severity, so a plain message would count too.
    int ErrorLinesAbout(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    // Compares by identity, so two objects with the same name or the same shape are still told
    // apart.
    static bool Holds(const std::vector<KelProject::BulletHit>& hits, const dg::Transform* object) {
        for (const auto& h : hits)
            if (h.hitObject.get() == object) return true;
        return false;
    }
    // Direct children count whether active or not, so pooled zombies are included. The cast lets
    // the result be compared with unsigned literals.
    static std::size_t ChildCount(const dg::Transform* t) { return static_cast<std::size_t>(t->childCount()); }
};

TEST_F(ZombiePoolTest, AModelWithoutATemplateSpawnsNothing) {
    UseTemplate(ZombieModel::Homeless);
    // Taken after the template is set, so that setting it cannot disturb the comparison at the
    // end. Equal counts there mean a refused spawn left no object behind.
    const std::size_t objects = dg::Engine::ObjectCount();
    // Dog is a real model that simply has no template here, None and Count are the markers of the
    // enum, and -3 and 99 lie outside it. A lookup indexed by model therefore has to check both
    // ends of its range.
    for (ZombieModel model : {ZombieModel::Dog, ZombieModel::None, ZombieModel::Count, static_cast<ZombieModel>(-3),
                              static_cast<ZombieModel>(99)}) {
        EXPECT_EQ(pool->SpawnZombieType(model, Record(model, 10), Vector3(), true, 1.f), nullptr)
            << static_cast<int>(model);
        EXPECT_FALSE(pool->HasTemplate(model));
        EXPECT_EQ(pool->PooledCount(model), 0u);
    }
    EXPECT_TRUE(pool->Zombies().empty());
    EXPECT_EQ(dg::Engine::ObjectCount(), objects);
}

TEST_F(ZombiePoolTest, ASpawnIsActivePlacedUnderThePoolAndCounted) {
    UseTemplate(ZombieModel::Homeless);
    ZombieBase* z = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 50), Vector3(1, 2, 3));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->gameObject()->activeInHierarchy());
    EXPECT_TRUE(z->transform()->position() == Vector3(1, 2, 3));
    EXPECT_EQ(z->transform()->parent(), pool->transform());
    ASSERT_EQ(pool->Zombies().size(), 1u);
    EXPECT_EQ(pool->Zombies().front().get(), z);
    // Shots find it through its root.
    EXPECT_EQ(ZombieBase::findZombie(z->gameObject()), z);

    // Without set-up it is handed out but neither set up nor counted.
    dg::Transform* bare = pool->SpawnZombieType(ZombieModel::Homeless, nullptr, Vector3(), false, 1.f);
    // Everything after this reads through the pointer, so a null result has to end the test here.
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->gameObject()->GetComponent<ZombieBase>()->IsInitialized());
    EXPECT_EQ(pool->Zombies().size(), 1u);
}

TEST_F(ZombiePoolTest, AReturnedZombieIsTheNextOneOfItsModelAndStartsAfresh) {
    UseTemplate(ZombieModel::Homeless);
    auto record = Record(ZombieModel::Homeless, 100);
    // The first life wears a hat and the second record asks for none, so the bare-head checks
    // below would catch a hat carried over.
    record->zombieConfig->hat = 40;
    ZombieBase* first = Started(ZombieModel::Homeless, record);
    first->Kill(ZombiePart::Head);
    // The kill does not return the zombie at once; frames have to run until it despawns. The wait
    // is asserted because the checks below read the state of a returned zombie.
    ASSERT_TRUE(StepUntil([&] { return first->isDespawned; }));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->livingState, KelProject::ZombieLivingState::ZOMBIE_DESPAWNED);
    EXPECT_TRUE(pool->Zombies().empty());
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 1u);

    // Counted while the zombie lies in the pool. An unchanged count after the next spawn proves
    // reuse, where the pointer alone could match an address that was freed and taken again.
    const std::size_t objects = dg::Engine::ObjectCount();
    ZombieBase* again = Started(ZombieModel::Homeless, Record(ZombieModel::Homeless, 70));
    EXPECT_EQ(again, first);
    EXPECT_EQ(dg::Engine::ObjectCount(), objects);
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 0u);
    // Nothing of the last life is left: alive, set up, shootable, bare-headed, eyes lit.
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_FALSE(again->isDeadAlready);
    EXPECT_FALSE(again->isDead());
    // 70 comes from the new record; 100 would mean the hit points of the first life were restored.
    EXPECT_EQ(again->curTotalHP, 70);
    EXPECT_EQ(again->livingState, KelProject::ZombieLivingState::ZOMBIE_LIVING);
    EXPECT_EQ(again->stateManager->curLock, 0);
    EXPECT_TRUE(again->headCollider->isActive);
    for (const auto& c : again->fastColliders) EXPECT_TRUE(c->isActive);
    EXPECT_EQ(again->zombieEquipment->HatEquip.get(), nullptr);
    EXPECT_FALSE(again->hatPiece->gameObject()->activeSelf());
    EXPECT_TRUE(again->eyes->activeSelf());

    // Another model never takes it.
    UseTemplate(ZombieModel::Dog);
    // Puts a Homeless in the pool before the dog is asked for. Were it still in use, the two
    // pointers would differ whatever the pool did about models.
    pool->Return(*again);
    ZombieBase* dog = Spawn(ZombieModel::Dog);
    ASSERT_NE(dog, nullptr);
    EXPECT_NE(dog, again);
    EXPECT_EQ(dog->model, ZombieModel::Dog);
}

TEST_F(ZombiePoolTest, DeSpawnAllReturnsEveryZombieWithoutTellingTheBattle) {
    Controller();
    // Any number would do as a marker: a spawn or despawn reported to the battle would move it
    // away from 5.
    gameplay->currZombieActive = 5;
    UseTemplate(ZombieModel::Homeless);
    ZombieBase* a = Spawn(ZombieModel::Homeless);
    ZombieBase* b = Spawn(ZombieModel::Homeless);
    pool->DeSpawnAllZombie();
    EXPECT_TRUE(pool->Zombies().empty());
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 2u);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(gameplay->currZombieActive, 5);
}

TEST_F(ZombiePoolTest, ClearPoolDestroysThePooledZombies) {
    UseTemplate(ZombieModel::Homeless);
    ZombieBase* a = Spawn(ZombieModel::Homeless);
    // The spawn after this return takes the same zombie out again, so the following one has to
    // make a second. ClearPool then meets one live zombie and one pooled one.
    pool->Return(*a);
    Spawn(ZombieModel::Homeless);
    // Held through a reference that turns false once its object is destroyed; a raw pointer could
    // not be tested after that.
    dg::Ref<ZombieBase> pooled(Spawn(ZombieModel::Homeless));
    pool->Return(*pooled);
    pool->ClearPool();
    // Gives the destruction a frame to take effect, so the test does not demand that the object be
    // gone the moment ClearPool returns.
    dg::Engine::Step();
    EXPECT_FALSE(pooled);
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 0u);
    // The live zombie was never returned, yet it has left the list as well: a clear empties both
    // sides.
    EXPECT_TRUE(pool->Zombies().empty());
    EXPECT_EQ(pool->clears, 1);
    // Clearing zombies leaves the templates alone, so the model can still spawn without another
    // load.
    EXPECT_TRUE(pool->HasTemplate(ZombieModel::Homeless));
}

TEST_F(ZombiePoolTest, LoadingForABattleMakesTheZombiesItNeeds) {
    Controller();
    // A model listed with a count of 0 is treated like one not listed at all: neither Machinist
    // nor Venom gets a template. The pool should end up with 3 + 2 = 5 children.
    generator->PooledZombie = {{ZombieModel::Homeless, 3}, {ZombieModel::Dog, 2}, {ZombieModel::Machinist, 0}};
    pool->LoadZombiePrefabs(true);
    EXPECT_TRUE(pool->HasTemplate(ZombieModel::Homeless));
    EXPECT_TRUE(pool->HasTemplate(ZombieModel::Dog));
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Machinist));
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Venom));
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 3u);
    EXPECT_EQ(pool->PooledCount(ZombieModel::Dog), 2u);
    EXPECT_EQ(ChildCount(pool->transform()), 5u);
    // The true argument takes in inactive objects. Without it the loop would find no pooled zombie
    // and pass without checking anything.
    for (ZombieBase* z : pool->GetComponentsInChildren<ZombieBase>(true)) {
        EXPECT_FALSE(z->gameObject()->activeSelf());
        EXPECT_TRUE(z->isDead()); // a pooled zombie is out of the fight
    }
    // A second load tops up, it does not double.
    pool->LoadZombiePrefabs(true);
    // The need is compared with what is already pooled: 3 wanted and 3 waiting makes none, and
    // likewise 2 and 2 for the dogs.
    EXPECT_EQ(ChildCount(pool->transform()), 5u);
    // The battle's spawns take the made ones.
    for (int i = 0; i < 3; ++i) ASSERT_NE(Spawn(ZombieModel::Homeless), nullptr);
    // Still five: three Homeless now active and two dogs waiting. A sixth child would mean a spawn
    // built a new zombie while a made one was free.
    EXPECT_EQ(ChildCount(pool->transform()), 5u);
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 0u);
    pool->DeSpawnAllZombie();
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 3u);

    // The next battle needs no dogs: their template and zombies go.
    generator->PooledZombie = {{ZombieModel::Homeless, 1}};
    // The dogs were made after the Homeless, so the last child should be one; the assertion below
    // guards that assumption about order.
    dg::Ref<ZombieBase> dog(pool->GetComponentsInChildren<ZombieBase>(true).back());
    ASSERT_EQ(dog->model, ZombieModel::Dog);
    pool->ClearZombiePrefabs();
    dg::Engine::Step();
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Dog));
    EXPECT_EQ(pool->PooledCount(ZombieModel::Dog), 0u);
    EXPECT_FALSE(dog);
    EXPECT_TRUE(pool->HasTemplate(ZombieModel::Homeless));
    // The need fell from 3 to 1, yet all three stay. Clearing works by whole model and does not
    // trim a surplus.
    EXPECT_EQ(pool->PooledCount(ZombieModel::Homeless), 3u);
}

TEST_F(ZombiePoolTest, WhatALoadLoads) {
    const ZombieModel common[] = {ZombieModel::Homeless, ZombieModel::Dog,    ZombieModel::Machinist,
                                  ZombieModel::Venom,    ZombieModel::Policeman, ZombieModel::Boomer,
                                  ZombieModel::Desmodus, ZombieModel::Toad};
    const ZombieModel rare[] = {ZombieModel::CrawlCeiling, ZombieModel::Rocky, ZombieModel::Troll,
                                ZombieModel::Butcher, ZombieModel::Scientist};
    struct Case {
        const char* name;
        KelProject::MissionType mission;
        bool checkAvailable;
        // The expected outcome for each of the two lists above: every model in a list must have a
        // template, or none may.
        bool common, rare;
    };
    // The generator is given no counts in this test, so the differences come from mission and
    // check alone. With the check on, the endless mission loads the eight common kinds and the
    // normal one loads nothing; with it off, the same normal mission loads all thirteen.
    const Case cases[] = {
        {"an endless battle always has the common kinds", KelProject::MissionType::Endless, true, true, false},
        {"a normal battle of nobody loads nothing", KelProject::MissionType::Normal, true, false, false},
        {"without the check every playable kind", KelProject::MissionType::Normal, false, true, true},
    };
    Controller();
    for (const Case& c : cases) {
        // Takes away what the previous row loaded, or HasTemplate would answer for that row. Count
        // is the exclusive end of the range.
        for (int m = 1; m < static_cast<int>(ZombieModel::Count); ++m)
            pool->SetTemplate(static_cast<ZombieModel>(m), nullptr);
        system->missiontype = c.mission;
        log.Clear();
        pool->LoadZombiePrefabs(c.checkAvailable);
        for (ZombieModel m : common) EXPECT_EQ(pool->HasTemplate(m), c.common) << c.name << " " << static_cast<int>(m);
        for (ZombieModel m : rare) EXPECT_EQ(pool->HasTemplate(m), c.rare) << c.name << " " << static_cast<int>(m);
        EXPECT_FALSE(pool->HasTemplate(ZombieModel::FatDaddy)) << c.name; // no battle starts that kind
        EXPECT_EQ(ChildCount(pool->transform()), 0u) << c.name; // nothing is needed yet
        EXPECT_TRUE(log.lines().empty()) << c.name << ": " << (log.lines().empty() ? "" : log.lines().front());
    }
}

TEST_F(ZombiePoolTest, AMissingTemplateIsOneErrorAndAnUnloadedModel) {
    Controller();
    testing_support::TempDir assets;
    // Three outcomes in one load: Homeless is valid but names no model, Venom is not valid JSON,
    // and Dog has no file at all.
    assets.Write("Prefab/Zombie/Homeless.json", R"({"name": "Homeless", "components": [{"type": "ZombieBase"}]})");
    assets.Write("Prefab/Zombie/Venom.json", "{ not json");
    dg::Resources::SetAssetRoot(assets.path());
    generator->PooledZombie = {{ZombieModel::Homeless, 1}, {ZombieModel::Dog, 1}, {ZombieModel::Venom, 1}};
    log.Clear();
    pool->LoadZombiePrefabs(true);
    EXPECT_EQ(ErrorLinesAbout("Prefab/Zombie/Dog"), 1);
    EXPECT_EQ(ErrorLinesAbout("Prefab/Zombie/Venom"), 1);
    // Together with the two counts above, this shows that Homeless loaded without a message and
    // that neither failure was reported in a second line.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Dog));
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Venom));
    ASSERT_TRUE(pool->HasTemplate(ZombieModel::Homeless));
    // A template without a model takes the one the pool was asked for.
    ZombieBase* z = Spawn(ZombieModel::Homeless);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->model, ZombieModel::Homeless);
}

TEST_F(ZombiePoolTest, ATemplateThatMakesNoZombieIsDroppedAfterOneError) {
    testing_support::TempDir assets;
    // Valid JSON that loads as a template but lists no components, so the object made from it has
    // no ZombieBase. The failure therefore shows at the spawn, not at the load.
    assets.Write("Prefab/Zombie/Dog.json", R"({"name": "Dog"})");
    dg::Resources::SetAssetRoot(assets.path());
    UseTemplate(ZombieModel::Dog);
    log.Clear();
    EXPECT_EQ(Spawn(ZombieModel::Dog), nullptr);
    EXPECT_EQ(Spawn(ZombieModel::Dog), nullptr);
    // The first spawn logs the error and drops the template; the second finds no template and
    // returns null in silence. Keeping the template would repeat the error at every spawn.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(pool->HasTemplate(ZombieModel::Dog));
    // No engine step runs before this check, so the useless object must not be left under the pool
    // even for the rest of the frame.
    EXPECT_EQ(ChildCount(pool->transform()), 0u);
}

// ---- the authored templates ---------------------------------------------------------------------------------

TEST_F(ZombiePoolTest, EveryPlayableTemplateIsAZombieShotsCanHit) {
    struct Case {
        ZombieModel model;
        bool boss;
    };
    // The same thirteen kinds that a load without the availability check brings in; a kind added
    // there needs a row here to have its template tested.
    const Case cases[] = {
        {ZombieModel::Homeless, false}, {ZombieModel::CrawlCeiling, false}, {ZombieModel::Rocky, true},
        {ZombieModel::Dog, false},      {ZombieModel::Machinist, false},    {ZombieModel::Desmodus, false},
        {ZombieModel::Venom, false},    {ZombieModel::Policeman, false},    {ZombieModel::Boomer, false},
        {ZombieModel::Troll, true},     {ZombieModel::Toad, false},         {ZombieModel::Butcher, true},
        {ZombieModel::Scientist, false},
    };
    // The game's loading reads the device's profile before any zombie comes; its first reading logs the screen.
    KelProject::DeviceInfo::instance();
    for (const Case& c : cases) {
        const std::string name(KelProject::ZombieModelName(c.model));
        // Cleared before the template is set, so complaints from loading it count against this
        // kind as well as those from the spawn.
        log.Clear();
        UseTemplate(c.model);
        auto record = Record(c.model, 100);
        // Both values are above zero so that set-up has armour to put on; the hat check after the
        // step depends on it.
        record->zombieConfig->hat = 10;
        record->zombieConfig->shield = 10;
        ZombieBase* z = Spawn(c.model, record, Vector3(0, 0, 5));
        ASSERT_NE(z, nullptr) << name;
        EXPECT_TRUE(log.lines().empty()) << name << ": " << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(z->model, c.model) << name;
        EXPECT_EQ(z->IsBoss(), c.boss) << name;
        ASSERT_TRUE(z->headCollider) << name;
        EXPECT_GE(z->fastColliders.size(), 1u) << name;
        EXPECT_FALSE(z->myBounds.empty()) << name;
        ASSERT_TRUE(z->zombieEquipment) << name;
        // Asserted because the lines below read through these pieces.
        ASSERT_TRUE(z->hatPiece && z->shieldPiece && z->eyes) << name;
        dg::Engine::Step(); // the part detectors start and register; set-up step 1 puts the armour on
        EXPECT_EQ(z->zombieEquipment->HatEquip.get(), z->hatPiece.get()) << name;

        EXPECT_TRUE(z->headPart) << name;
        EXPECT_TRUE(z->bodyPart) << name;
        // Bare of armour, a shot through the head meets the head and one along the body meets a body shape.
        z->zombieEquipment->HatEquip = nullptr;
        z->zombieEquipment->ShieldEquip = nullptr;
        // One radius below the top of the zombie, so the shot passes well inside the head and does
        // not graze its tip. With a top at 1.8 and a radius of 0.2, for example, it flies at 1.6.
        const float headY = z->getTopPosition().y - z->headCollider->colliderNodes.front().GetWorldRadius();
        const Vector3 head = z->headCollider->colliderNodes.front().GetWorldCenter();
        std::vector<KelProject::BulletHit> hits;
        std::int32_t count = 0;
        // The shot runs sideways along x, from 5 units on one side of the head to 5 on the other,
        // with y and z fixed.
        EXPECT_TRUE(z->IsBulletHit(Vector3(head.x - 5, headY, head.z), Vector3(head.x + 5, headY, head.z), 0.f, hits,
                                   5, true, count))
            << name;
        // The shot may meet other shapes too, so the whole list is searched and the head need not
        // come first.
        EXPECT_TRUE(Holds(hits, z->headCollider->transform())) << name;
        const Vector3 body = z->bodyPart->fastCollider->colliderNodes.front().GetWorldCenter();
        // The same list and counter are passed to the second shot; leftovers from the first could
        // satisfy the body check without a new hit.
        hits.clear();
        count = 0;
        EXPECT_TRUE(z->IsBulletHit(Vector3(body.x - 5, body.y, body.z), Vector3(body.x + 5, body.y, body.z), 0.f,
                                   hits, 5, true, count))
            << name;
        EXPECT_TRUE(Holds(hits, z->bodyPart->transform())) << name;
        // Every kind spawns at the same place, so this one goes back to the pool before the next
        // arrives.
        pool->Return(*z);
    }
}

} // namespace
