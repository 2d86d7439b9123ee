// The boomer and the toad on a real nav mesh: their blast at the despawn hurts the player within its reach and
// not beyond, however they died; one that reaches the player goes off there without the death message; the
// toad hops clear of the ground over a shadow that stays on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_view/EffectPoolManager.h"
#include "zombies/ZombieFixture.h"
#include "zombies/kinds/ZombieExploders.h"

namespace {

using namespace zombie_test;
using KelProject::AppearanceType;
using KelProject::ZombieExploder;
using KelProject::ZombieLivingState;
using KelProject::ZombieState;
using KelProject::ZombieToad;

// The tests spawn an exploder in front of the player and step until it despawns, since the blast
// lands then and not at the moment of death. The player's hit points and the count of death
// messages tell the outcomes apart.
class ExploderTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Boomer);
        UseTemplate(ZombieModel::Toad);
        dg::GameObject::Create("EffectPoolManager")->AddComponent<KelProject::EffectPoolManager>();
        system->isGameStarted = true;
    }

    ZombieExploder* Exploder(ZombieModel model, Vector3 at, float speed = 1.f) {
        ZombieBase* z = Spawn(model, Record(model, 100, 30), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* e = dynamic_cast<ZombieExploder*>(z);
        EXPECT_NE(e, nullptr) << "the template plays an exploding class";
        if (!e) return nullptr;
        // Set before StartAction so that the chosen speed holds from the first step; 0 keeps the
        // exploder where it was put.
        e->originalSpeed = speed;
        e->StartAction(AppearanceType::Normal, at, 180.f);
        dg::Engine::Step(8);
        EXPECT_TRUE(e->isStartedAction);
        return e;
    }

    std::int32_t PlayerHP() const { return system->player->curHP; }
};

TEST_F(ExploderTest, AKilledExploderBlastsThePlayerOnlyWithinItsReach) {
    struct Case {
        ZombieModel model;
        float distance; // from the player's ground point when it is shot dead
        bool hurts;
    };
    // The reach is 2.5, so 2.0 lies half a unit inside it and 3.2 lies 0.7 outside.
    const Case cases[] = {
        {ZombieModel::Boomer, 2.0f, true},  {ZombieModel::Boomer, 3.2f, false},
        {ZombieModel::Toad, 2.0f, true},    {ZombieModel::Toad, 3.2f, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.model == ZombieModel::Boomer ? "boomer" : "toad") + " at " +
                                 std::to_string(c.distance);
        ZombieExploder* z = Exploder(c.model, {0, 0, c.distance}, 0.f);
        ASSERT_NE(z, nullptr) << name;
        // The distances in the table mean something only for this reach, so a changed reach stops
        // the test here.
        ASSERT_FLOAT_EQ(z->rangeExplore, 2.5f) << name;
        // Read again for every case, as are the deaths: the player and the log are shared, and
        // earlier blasts have already lowered the hit points.
        const std::int32_t before = PlayerHP();
        const int deaths = zombieLog.Count(ZombieEvent::Reason::Dead);
        z->BeHit(1000, ZombiePart::BodyUpper, z->transform()->position() + Vector3(0, 1, 0), Vector3(0, 0, 1), false,
                 false);
        ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 400)) << name << ": the body goes off";
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), deaths + 1) << name << ": a kill is a kill";
        if (c.hurts) EXPECT_LT(PlayerHP(), before) << name;
        else EXPECT_EQ(PlayerHP(), before) << name;
    }
}

TEST_F(ExploderTest, ABoomerThatReachesThePlayerGoesOffThereWithoutADeathMessage) {
    ZombieExploder* z = Exploder(ZombieModel::Boomer, {0, 0, 7});
    const std::int32_t before = PlayerHP();
    ASSERT_TRUE(StepUntil([&] { return z->isDeadAlready; }, 1500)) << "it walks up and blows";
    // It must have stopped at the edge of the player, not somewhere on the 7 units of its way.
    EXPECT_LT(Vector3::Distance(z->transform()->position(), target->transform()->position()), target->radius + 0.2f);
    EXPECT_EQ(z->GetLivingState(), ZombieLivingState::ZOMBIE_DYING);
    EXPECT_EQ(PlayerHP(), before) << "nothing lands before the blast";
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 400));
    EXPECT_LT(PlayerHP(), before) << "the blast at the player hurts";
    // Separates this end from being shot, which adds one such message.
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 0) << "no kill is paid for it";
}

TEST_F(ExploderTest, AFrozenExploderAtThePlayerWaitsUntilItThaws) {
    // Frozen in the last set-up step, it starts right at the player.
    auto* z = dynamic_cast<ZombieExploder*>(Spawn(ZombieModel::Boomer, Record(ZombieModel::Boomer, 100, 30),
                                                  Gameplay::ZOMBIE_HIDDEN_PLACE));
    ASSERT_NE(z, nullptr);
    z->StartAction(AppearanceType::Normal, {0, 0, 1.f}, 180.f);
    // One step fewer than Exploder() takes, which is why that helper is not used: the freeze has
    // to be in force when the eighth step completes the start.
    dg::Engine::Step(7);
    z->FreezeZombie();
    dg::Engine::Step();
    ASSERT_TRUE(z->isStartedAction);
    // At this distance an unfrozen boomer would go off, so a second without a blast shows that the
    // freeze holds it back.
    Run(1.f);
    EXPECT_FALSE(z->isDeadAlready) << "frozen, it stands at the player unexploded";
    z->UnfreezeZombie();
    EXPECT_TRUE(StepUntil([&] { return z->isDeadAlready; }, 200));
}

TEST_F(ExploderTest, AHoppingToadLeavesTheGroundAndItsShadowStaysOnIt) {
    auto* toad = dynamic_cast<ZombieToad*>(Exploder(ZombieModel::Toad, {0, 0, 12}, 1.f));
    ASSERT_NE(toad, nullptr);
    // Checked first, because the condition below reads the shadow in every hopping step.
    ASSERT_TRUE(toad->myShadow);
    float highest = 0.f;
    bool airborne = false;
    ASSERT_TRUE(StepUntil([&] {
        // Only hopping frames count; in other states the height says nothing about a hop.
        if (toad->stateManager->currentState == ZombieState::Move) {
            highest = std::max(highest, toad->transform()->position().y);
            airborne = airborne || toad->isOnAir();
            EXPECT_NEAR(toad->myShadow->position().y, 0.08f, 0.02f) << "the shadow lies on the ground";
            // Ties the flag to the height in both directions: at 0.29 the toad still counts as
            // grounded, at 0.3 as airborne.
            EXPECT_EQ(toad->isOnAir(), toad->curHeight >= 0.3f);
        }
        return highest > 0.3f && airborne;
    }, 600)) << "highest " << highest;
}

} // namespace
