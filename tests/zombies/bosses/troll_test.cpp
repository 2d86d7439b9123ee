// The troll on its two routes, through the real zombie: its walk in, the howl that calls the servants at 40 %,
// the run to the end, the blow and the charged power hit, the walk back and the other route; its protection,
// its armour that breaks once a run, and the death fire that wins the battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spline/Spline.h"
#include "foundation/config/ConfigManager.h"
#include "zombies/ZombieFixture.h"
#include "zombies/bosses/KillBossProbe.h"
#include "zombies/kinds/ZombieTroll.h"
#include "zombies/routes/KelRoute.h"
#include "zombies/routes/RouteManagers.h"

namespace zombie_test {
namespace {

using KelProject::AnimSkill;
using KelProject::eBossState;
using KelProject::KelRoute;
using KelProject::TrollRouteManager;
using KelProject::ZombieState;
using KelProject::ZombieTroll;

// Every test builds on the same stage: two parallel routes ten units apart in x, and one troll
// started by Troll(). The tests then step the engine until a state, route factor or hit point
// count turns up. The route factor runs from 0 at the far end to 1 at the player, and since a
// route is 100 long, a factor of 0.4 means 40 units walked.
class TrollTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The zombie table gives the bosses their armour and attack interval.
        KelProject::ConfigManager::instance().Init();
        system->isGameStarted = true;
        auto* set = dg::GameObject::Create("TrollRoutes")->AddComponent<TrollRouteManager>();
        // Two straight routes of length 100 that end 5 units before the player.
        Route("route0", {0, 0, 105}, {0, 0, 5}, set->transform());
        Route("route1", {10, 0, 105}, {10, 0, 5}, set->transform());
        // Init comes after both routes hang below the set. Called earlier, it would run on a set
        // without children.
        set->Init();
        UseTemplate(ZombieModel::Troll);
    }

    // Builds a route the way the scene holds it: an object with a spline and one child marker for
    // each point. KelRoute is added last, when the spline and both markers are already there for
    // it.
    static void Route(const std::string& name, Vector3 from, Vector3 to, dg::Transform* parent) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        g->AddComponent<dg::Spline>();
        for (Vector3 p : {from, to}) {
            dg::GameObject* marker = dg::GameObject::Create(name + "/point");
            marker->transform()->SetParent(g->transform(), false);
            marker->transform()->set_position(p);
        }
        g->AddComponent<KelRoute>();
    }

    // The troll as the battle starts it: the spawn's speed, no position, yaw 0; its record is the table's troll
    // (armour 800, regrowth 20, attack interval 3 s).
    ZombieTroll* Troll(float speed, std::int32_t hp = 5000, std::int32_t damage = 60) {
        ZombieBase* z = Spawn(ZombieModel::Troll, Record(ZombieModel::Troll, hp, damage), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* troll = dynamic_cast<ZombieTroll*>(z);
        if (!troll) return nullptr;
        // The speed has to be in place before StartAction, because the tests compute their
        // expected times from it.
        troll->originalSpeed = speed;
        troll->StartAction(KelProject::AppearanceType::Normal, Vector3(), 0.f);
        dg::Engine::Step(8);
        // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return
        // void. For the same reason a wrong class gives nullptr above, which each test checks
        // before it goes on.
        EXPECT_TRUE(troll->isStartedAction);
        return troll;
    }
    static ZombieState State(const ZombieBase* z) { return z->stateManager->currentState; }
    // A shot on the troll's chest through its hit box, as the shot resolution delivers it.
    static void Shoot(ZombieBase* z, std::int32_t damage) {
        z->bodyPart->BeHit(z->transform()->position() + Vector3(0, 1.5f, 0), Vector3(0, 0, 1), damage, false);
    }
    // Engine time, so the measured durations do not depend on how fast the test machine runs.
    static float Now() { return dg::Time::time(); }
};

TEST_F(TrollTest, WalksInHowlsAndCallsServantsAtFortyPercentThenRunsTheRestAtThreeTimesItsSpeed) {
    Gameplay* battle = Controller();
    const float v = 2.5f;
    ZombieTroll* troll = Troll(v);
    ASSERT_NE(troll, nullptr);
    ASSERT_TRUE(troll->route);
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Move; }, 5));
    // The half unit of slack covers the frames already walked when Move is first seen; at 2.5
    // units a second it is 0.2 s of walking.
    EXPECT_NEAR(troll->transform()->position().z, 105.f, 0.5f) << "placed at its route's start";

    const float start = Now();
    ASSERT_TRUE(StepUntil([&] { return troll->routeFactor >= 0.4f; }, 2000));
    // With v = 2.5 this is 40 / 2.5 = 16 s.
    EXPECT_NEAR(Now() - start, 40.f / v, 0.1f) << "40 % of 100 at speed v";
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Howl; }, 20));
    EXPECT_EQ(battle->currentZombieServantState, Gameplay::ZombieServant::KillAllZombieServant)
        << "the howl calls the servants";

    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Run; }, 200));
    // The run's start is read from the troll and not taken as 0.4, since the walk can overshoot
    // that mark by part of a frame. From 0.4 exactly, the rest would take 60 / 7.5 = 8 s.
    const float runFrom = troll->routeFactor, runStart = Now();
    ASSERT_TRUE(StepUntil([&] { return troll->routeFactor >= 1.f; }, 1000));
    EXPECT_NEAR(Now() - runStart, (1.f - runFrom) * 100.f / (3.f * v), 0.1f);
    EXPECT_NEAR(troll->transform()->position().z, 5.f, 0.01f) << "at the player end of its route";
    ASSERT_TRUE(StepUntil([&] { return troll->targetReached; }, 50));
}

TEST_F(TrollTest, ShotsDoNothingWhileItWalksHowlsOrRuns) {
    ZombieTroll* troll = Troll(5.f);
    ASSERT_NE(troll, nullptr);
    std::vector<ZombieState> shotIn;
    ASSERT_TRUE(StepUntil([&] {
        const ZombieState s = State(troll);
        if (s == ZombieState::Move || s == ZombieState::Howl || s == ZombieState::Run) {
            // Notes a state only when it differs from the last one noted, so the list ends up as
            // the order of phases and not as one entry for each step.
            if (shotIn.empty() || shotIn.back() != s) shotIn.push_back(s);
            Shoot(troll, 500);
        }
        return troll->targetReached;
    }, 3000));
    // Proves that shots were really fired in all three phases, and in this order. Without it the
    // checks below would also pass if a phase had been skipped.
    EXPECT_EQ(shotIn, (std::vector<ZombieState>{ZombieState::Move, ZombieState::Howl, ZombieState::Run}));
    EXPECT_EQ(troll->curTotalHP, 5000) << "no shot reached it";
    EXPECT_FLOAT_EQ(troll->bossArmor.reducedamage, 0.f) << "nor its armour";
    // At the end it can be hurt: the armour takes a hit no larger than what is left of it.
    Shoot(troll, 300);
    EXPECT_EQ(troll->curTotalHP, 5000);
    // The armour starts at 800, so 300 fits into it completely and the hit points stay whole.
    EXPECT_FLOAT_EQ(troll->bossArmor.reducedamage, 300.f);
}

TEST_F(TrollTest, FightsThenChargesIntoAPowerHitOfTwiceItsDamageAndBacksDownToTheOtherRoute) {
    ZombieTroll* troll = Troll(5.f, 5000, 60);
    ASSERT_NE(troll, nullptr);
    KelProject::PlayerController* player = system->player.get();
    ASSERT_TRUE(StepUntil([&] { return troll->targetReached; }, 3000));
    const std::int32_t full = player->curHP;
    ASSERT_TRUE(StepUntil([&] { return player->curHP < full; }, 300)) << "a blow";
    EXPECT_EQ(player->curHP, full - 60);

    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Increase; }, 300)) << "the graph leads to the charge";
    const float charge = Now();
    // Taken anew at the start of the charge, because further blows may have landed since the first
    // one. The loss measured below is then the power hit's alone: 2 * 60 = 120.
    const std::int32_t beforePow = player->curHP;
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::PowHit; }, 400));
    EXPECT_NEAR(Now() - charge, ZombieTroll::kChargeSeconds, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return player->curHP < beforePow; }, 200));
    EXPECT_EQ(player->curHP, beforePow - 120) << "twice the damage";

    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::MoveBack; }, 200));
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::HowlBack; }, 1000)) << "howls on the way back";
    EXPECT_LE(troll->routeFactor, 0.4f);
    // The howl must come just after the factor falls past 0.4. The lower bound leaves 5 units of
    // travel for the change of state.
    EXPECT_GT(troll->routeFactor, 0.35f);
    ASSERT_TRUE(StepUntil([&] { return troll->routeFactor <= 0.f; }, 1000));
    const float waitFrom = Now();
    ASSERT_TRUE(StepUntil([&] { return troll->currentRoute == 1; }, 400));
    EXPECT_NEAR(Now() - waitFrom, ZombieTroll::kResetWaitSeconds, 0.1f) << "waits at the start";
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Move; }, 100));
    // Gives the troll a few frames on the new route before its x is compared with that route's 10.
    dg::Engine::Step(10);
    EXPECT_NEAR(troll->transform()->position().x, 10.f, 0.01f) << "comes in along the other route";
    troll->ResetRoute();
    EXPECT_EQ(troll->currentRoute, 0) << "the routes alternate";
}

TEST_F(TrollTest, ArmourBreaksIntoOneStaggerAndStaysOffUntilTheRouteIsReset) {
    ZombieTroll* troll = Troll(5.f);
    ASSERT_NE(troll, nullptr);
    ASSERT_TRUE(StepUntil([&] { return troll->targetReached; }, 3000));
    // No step runs between the shots, so nothing can regrow. Three of them leave 800 - 750 = 50 of
    // armour; the fourth breaks it, and its surplus of 200 does not reach the hit points.
    for (int i = 0; i < 4; ++i) Shoot(troll, 250);
    EXPECT_EQ(troll->curTotalHP, 5000) << "the armour took every hit";
    const float factor = troll->routeFactor;
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::BeHit; }, 300)) << "the break staggers it";
    EXPECT_EQ(troll->bossArmor.currentBossState, eBossState::None);
    EXPECT_EQ(troll->stateManager->currentAnimationInfo.stateName, "Troll.Behit.Fire");
    dg::Engine::Step(5);
    EXPECT_LT(troll->routeFactor, factor) << "a hit reaction pushes it back along its route";

    // Long enough for a regrowth to show, as the troll's record has one.
    Run(5.f);
    EXPECT_EQ(troll->bossArmor.currentBossState, eBossState::None) << "no regrowth within the run";
    EXPECT_FLOAT_EQ(troll->bossArmor.currentArmor, 0.f);
    const std::int32_t hp = troll->curTotalHP;
    // After the wait the troll may be in a phase that shrugs off shots, so the exact loss is
    // checked only when it can be hurt.
    if (!troll->ProtectedNow()) {
        Shoot(troll, 100);
        EXPECT_EQ(troll->curTotalHP, hp - 100) << "unarmoured, every point lands";
    }
    troll->ResetRoute();
    EXPECT_EQ(troll->bossArmor.currentBossState, eBossState::HaveArmor);
    EXPECT_FLOAT_EQ(troll->bossArmor.currentArmor, 800.f);
}

TEST_F(TrollTest, DeathFiresTheAreaFireAfterThreeAndAHalfSecondsWinsAndDespawnsAfterEight) {
    ZombieTroll* troll = Troll(5.f, 300);
    ASSERT_NE(troll, nullptr);
    ASSERT_TRUE(StepUntil([&] { return troll->targetReached; }, 3000));
    ASSERT_TRUE(StepUntil([&] { return troll->bossArmor.currentArmor <= 0.f || !troll->ProtectedNow(); }, 10));
    // The armour swallows the first hit; once it has broken, one more kills.
    Shoot(troll, 800);
    ASSERT_TRUE(StepUntil([&] { return troll->bossArmor.currentBossState == eBossState::None; }, 300));
    // Broken armour alone is not enough: a shot during a protected phase would be lost and the
    // troll would live on with its 300 hit points.
    ASSERT_TRUE(StepUntil([&] { return !troll->ProtectedNow(); }, 300));
    Shoot(troll, 1000);
    ASSERT_TRUE(troll->isDeadAlready);
    ASSERT_TRUE(StepUntil([&] { return State(troll) == ZombieState::Dead; }, 50));
    // Both delays, to the win and to the despawn, count from the entry into the Dead state, which
    // may come some frames after isDeadAlready is set.
    const float died = Now();
    ASSERT_TRUE(StepUntil([&] { return system->BattleResult() == 1; }, 400));
    EXPECT_NEAR(Now() - died, 3.5f, 0.1f);
    EXPECT_FALSE(troll->isDespawned) << "the body stays for the fire";
    ASSERT_TRUE(StepUntil([&] { return troll->isDespawned; }, 400));
    EXPECT_NEAR(Now() - died, ZombieTroll::kDespawnSeconds, 0.1f);
}

TEST_F(TrollTest, ItsDeathFireCountsOneBossKill) {
    KillBossProbe achievements;
    ZombieTroll* troll = Troll(5.f, 300);
    ASSERT_NE(troll, nullptr);
    ASSERT_TRUE(StepUntil([&] { return troll->targetReached; }, 3000));
    // Shoots from inside the condition, once a step while the troll can be hurt. The first hit of
    // 1000 goes into the 800 of armour, and a later one exceeds the 300 hit points.
    ASSERT_TRUE(StepUntil([&] {
        if (!troll->ProtectedNow()) Shoot(troll, 1000);
        return troll->isDeadAlready;
    }, 1500));
    ASSERT_TRUE(StepUntil([&] { return troll->beBoom; }, 50));
    EXPECT_EQ(achievements.Count(), 0) << "not before the fire";
    ASSERT_TRUE(StepUntil([&] { return system->BattleResult() == 1; }, 400));
    EXPECT_EQ(achievements.Count(), 1) << "the fire that wins the battle counts the kill";
    EXPECT_EQ(achievements.announced, 1);
    ASSERT_TRUE(StepUntil([&] { return troll->isDespawned; }, 400));
    EXPECT_EQ(achievements.Count(), 1) << "its despawn counts nothing more";
}

} // namespace
} // namespace zombie_test
