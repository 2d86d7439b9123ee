// The kinds that are no plain walkers, through the real zombie on a real nav mesh: the shield bearer walking as
// a walker once its shield is shot to pieces, a walker or shield bearer turning into a crawler after an
// exploding leg hit, and the dog's run, bite and death.
#include <gtest/gtest.h>

#include <typeinfo>

#include "zombie_body/ZombieEquipment.h"
#include "zombies/ZombieFixture.h"
#include "zombies/kinds/ZombieDog.h"
#include "zombies/kinds/ZombieWalk.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"
#include "zombies/state_managers/ZombieShieldStateManager.h"
#include "zombies/state_managers/ZombieDogStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace {

using namespace zombie_test;
using KelProject::AppearanceType;
using KelProject::StateManagerID;
using KelProject::ZombieDog;
using KelProject::ZombieLivingState;
using KelProject::ZombieState;
using KelProject::ZombieStateManager;

class KindsTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        for (ZombieModel m : {ZombieModel::Homeless, ZombieModel::Policeman, ZombieModel::Dog}) UseTemplate(m);
        system->isGameStarted = true;
    }

    // A zombie of the model handed out and started as the battle starts one; `shield` hit points of shield.
    ZombieBase* Kind(ZombieModel model, Vector3 from, std::int32_t shield = 0, float speed = 1.5f) {
        auto record = Record(model, 100, 7);
        record->zombieConfig->shield = shield;
        ZombieBase* z = Spawn(model, record, Gameplay::ZOMBIE_HIDDEN_PLACE);
        EXPECT_NE(z, nullptr);
        if (!z) return nullptr;
        z->originalSpeed = speed;
        z->StartAction(AppearanceType::Normal, from, 180.f);
        dg::Engine::Step(8);
        EXPECT_TRUE(z->isStartedAction);
        z->attackSpeed = 300;
        return z;
    }

    static ZombieState State(const ZombieBase* z) {
        return z->stateManager ? z->stateManager->currentState : ZombieState::None;
    }
    static StateManagerID Manager(const ZombieBase* z) {
        return z->stateManager ? z->stateManager->Kind() : StateManagerID::None;
    }
    // Steps until the zombie strikes the player; true when the player lost hit points.
    bool Bites(ZombieBase* z, int frames = 1500) {
        const std::int32_t before = system->player->curHP;
        return StepUntil([&] { return State(z) == ZombieState::Attack && system->player->curHP < before; }, frames);
    }
};

TEST_F(KindsTest, AShieldBearerWalksAsAWalkerOnceItsShieldIsShotToPieces) {
    ZombieBase* z = Kind(ZombieModel::Policeman, {0, 0, 9}, 300, 3.f);
    ASSERT_TRUE(z->zombieEquipment->hasShield());
    EXPECT_EQ(Manager(z), StateManagerID::BringShield);
    EXPECT_FLOAT_EQ(z->originalSpeed, KelProject::ZombieEquipment::kShieldSpeedCap) << "the shield slows it";
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 200)) << "it walks behind its shield";
    // Shots at the shield break it: the body takes nothing, the shield everything.
    const std::int32_t hp = z->curTotalHP;
    for (int shot = 0; shot < 10 && z->zombieEquipment->hasShield(); ++shot) {
        z->BeHit(100, ZombiePart::Shield, z->transform()->position() + Vector3(0, 1, -0.3f), {0, 0, 1}, false, false);
        dg::Engine::Step();
    }
    ASSERT_FALSE(z->zombieEquipment->hasShield());
    EXPECT_EQ(z->curTotalHP, hp);
    EXPECT_EQ(Manager(z), StateManagerID::Normal) << "without its shield it is a walker";
    EXPECT_FLOAT_EQ(z->originalSpeed, 3.f) << "and walks at its own speed again";
    EXPECT_EQ(z->stateManager->curLock, 0);
    // It walks on as a walker, on the walker's graph, to the player and strikes there.
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 200));
    EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName.rfind("Move.", 0), 0u)
        << z->stateManager->currentAnimationInfo.stateName;
    EXPECT_TRUE(Bites(z));
}

TEST_F(KindsTest, AnExplodingLegHitTurnsAWalkerOrAShieldBearerIntoACrawlerThatCrawlsOnToThePlayer) {
    const struct {
        const char* name;
        ZombieModel model;
        std::int32_t shield;
    } cases[] = {{"walker", ZombieModel::Homeless, 0}, {"shield bearer", ZombieModel::Policeman, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieBase* z = Kind(c.model, {0, 0, 4}, c.shield, 1.5f);
        ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 200));
        // The hit arrives the way the delayed resolution hands each queued part over.
        z->stateManager->BeHit(ZombiePart::LeftLegBelow, KelProject::AnimSkill::None, true);
        ASSERT_TRUE(StepUntil([&] { return Manager(z) == StateManagerID::Crawl; }, 300))
            << "it stays in " << z->stateManager->currentAnimationInfo.stateName;
        EXPECT_FLOAT_EQ(z->moveSpeed, 0.3f * z->originalSpeed) << "a crawler is slow";
        EXPECT_FALSE(z->zombieEquipment->hasShield()) << "it drops whatever it carried";
        EXPECT_TRUE(Bites(z, 2500)) << "it crawls on and strikes";
        EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName.rfind("CrawlAttack.", 0), 0u);
        z->Despawn();
        // The next life of the body walks again.
        ZombieBase* again = Kind(c.model, {0, 0, 6}, c.shield);
        EXPECT_EQ(again, z) << "the pool hands the same body out";
        EXPECT_EQ(Manager(again), c.shield > 0 ? StateManagerID::BringShield : StateManagerID::Normal);
        again->Despawn();
    }
}

TEST_F(KindsTest, ADogRunsAtThePlayerBitesAndDiesToShots) {
    ZombieBase* z = Kind(ZombieModel::Dog, {1, 0, 12}, 0, 2.5f);
    auto* dog = dynamic_cast<ZombieDog*>(z);
    ASSERT_NE(dog, nullptr) << "the dog's template plays the dog";
    ASSERT_TRUE(typeid(*z->stateManager) == typeid(KelProject::ZombieDogStateManager));
    EXPECT_FALSE(z->isAppearing()) << "a dog has no entrance";
    EXPECT_EQ(dog->navAgent->radius(), 0.4f);
    EXPECT_EQ(dog->navAgent->avoidancePriority(), 40);
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 60)) << "it runs off at once";
    EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName, "Dog.Move");
    const Vector3 start = z->transform()->position();
    ASSERT_TRUE(Bites(z, 900));
    EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName, "Dog.Attack");
    EXPECT_GT(Vector3::Distance(start, z->transform()->position()), 6.f) << "it ran the way";
    EXPECT_LT(Vector3::Distance(z->transform()->position(), target->transform()->position()),
              target->radius + z->transform()->localScale().x + 0.3f);
    // Shot in the head until it dies: it falls as a dog, dissolves and goes back to the pool.
    for (int shot = 0; shot < 10 && !z->isDead(); ++shot) {
        z->BeHit(40, ZombiePart::Head, z->transform()->position() + Vector3(0, 0.5f, 0), {0, 0, 1}, false, false);
        dg::Engine::Step();
    }
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Dead; }, 10));
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 600));
}

TEST_F(KindsTest, ABiggerDogBitesFromFartherAway) {
    ZombieBase* z = Kind(ZombieModel::Dog, {0, 0, 12});
    auto* dog = dynamic_cast<ZombieDog*>(z);
    ASSERT_NE(dog, nullptr);
    const Vector3 at = target->transform()->position() + Vector3(0, 0, target->radius + 1.5f);
    dog->transform()->set_position(at);
    const struct {
        float scale;
        bool reached;
    } cases[] = {{1.f, false}, {1.4f, false}, {1.6f, true}, {2.f, true}};
    for (const auto& c : cases) {
        dog->transform()->set_localScale({c.scale, c.scale, c.scale});
        EXPECT_EQ(dog->PlayerReached(), c.reached) << "scale " << c.scale;
    }
}

TEST_F(KindsTest, ADogBlownApartAfterItDiedStillGoesBackToThePool) {
    ZombieBase* z = Kind(ZombieModel::Dog, {0, 0, 10});
    z->Kill(ZombiePart::BodyUpper);
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Dead; }, 30));
    dg::Engine::Step(2);
    ASSERT_FALSE(z->isDespawned);
    z->isDeadImmediate = true; // its body explodes only now
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 5)) << "without waiting for its dissolve";
}

} // namespace
