// The butcher in a small arena, through the real zombie: it jumps in, goes to attack position 2, throws flasks
// (Gun1, Gun1, Gun2, ...) and moves between neighbouring positions; its armour breaks into staggers, the second
// sends it to the middle to howl and charge with its knife; while it runs it kills the zombies it meets; its
// death wins the battle and drops its knife.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/config/ConfigManager.h"
#include "zombies/ZombieFixture.h"
#include "zombies/bosses/KillBossProbe.h"
#include "zombies/kinds/OBThrowByZombie.h"
#include "zombies/kinds/ZombieBossButcher.h"
#include "zombies/routes/ButcherPositionManager.h"

namespace zombie_test {
namespace {

using KelProject::AnimAttackType;
using KelProject::ButcherColliderTrigger;
using KelProject::ButcherPositionManager;
using KelProject::eBossState;
using KelProject::ZombieBossButcher;
using KelProject::ZombieState;

class ButcherTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The zombie table gives the bosses their armour and attack interval.
        KelProject::ConfigManager::instance().Init();
        system->isGameStarted = true;
        // The player at the origin; four attack positions some 20 units out, the three way points to the middle
        // nearer in, the push-back pointing away from the player.
        arena = dg::GameObject::Create("Arena")->AddComponent<ButcherPositionManager>();
        arena->AppearPos = Point({0, 0, 22});
        for (Vector3 p : {Vector3(-12, 0, 18), Vector3(-5, 0, 20), Vector3(5, 0, 20), Vector3(12, 0, 18)})
            arena->GunAttackPos.emplace_back(Point(p));
        for (Vector3 p : {Vector3(-6, 0, 13), Vector3(0, 0, 12), Vector3(6, 0, 13)})
            arena->MovingCheckPoint.emplace_back(Point(p));
        arena->DrewBackDir = Point({0, 0, 0});
        arena->Target = Point({0, 0, 2});
        arena->Target->set_rotation(dg::Quaternion::Euler(0, 180, 0));
        UseTemplate(ZombieModel::Butcher);
    }

    static dg::Transform* Point(Vector3 at) {
        dg::Transform* t = dg::GameObject::Create("ArenaPoint")->transform();
        t->set_position(at);
        return t;
    }

    // The butcher as the battle starts it: target 2, speed 4.5, at the arena's entry, yaw 53; its record is the
    // table's butcher (armour 800, regrowth 20).
    ZombieBossButcher* Butcher(std::int32_t hp = 7000, std::int32_t damage = 80) {
        ZombieBase* z = Spawn(ZombieModel::Butcher, Record(ZombieModel::Butcher, hp, damage), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* b = dynamic_cast<ZombieBossButcher*>(z);
        if (!b) return nullptr;
        b->CurTargetIndex = 2;
        b->originalSpeed = 4.5f;
        b->StartAction(KelProject::AppearanceType::Normal, arena->AppearPos->position(), 53.f);
        dg::Engine::Step(8);
        EXPECT_TRUE(b->isStartedAction);
        return b;
    }
    static ZombieState State(const ZombieBase* z) { return z->stateManager->currentState; }
    static void Shoot(ZombieBase* z, std::int32_t damage) {
        z->bodyPart->BeHit(z->transform()->position() + Vector3(0, 1.5f, 0), Vector3(0, 0, -1), damage, false);
    }
    // The attack position the butcher stands on (on the ground plane), or -1.
    int AtPosition(const ZombieBase* b) const {
        const auto flat = [](Vector3 v) { return Vector3(v.x, 0.f, v.z); };
        for (int i = 0; i < static_cast<int>(arena->GunAttackPos.size()); ++i)
            if (Vector3::Distance(flat(b->transform()->position()),
                                  flat(arena->GunAttackPos[static_cast<std::size_t>(i)]->position())) < 0.3f)
                return i;
        return -1;
    }
    // The attack positions the butcher's attacks start at, until `count` attacks or `frames` have passed.
    std::vector<int> AttackPositions(const ZombieBossButcher* b, std::size_t count, int frames) {
        std::vector<int> at;
        ZombieState last = State(b);
        StepUntil([&] {
            const ZombieState now = State(b);
            if (now == ZombieState::Attack && last != ZombieState::Attack) at.push_back(AtPosition(b));
            last = now;
            return at.size() >= count;
        }, frames);
        return at;
    }
    // Breaks the armour with shots whenever the butcher can be hurt, until the given number of staggers.
    bool BreakArmour(ZombieBossButcher* b, int staggers, int frames) {
        const int target = b->damageCount + staggers;
        return StepUntil([&] {
            if (!b->ProtectedNow() && b->bossArmor.currentBossState == eBossState::HaveArmor) Shoot(b, 300);
            return b->damageCount >= target;
        }, frames);
    }

    ButcherPositionManager* arena = nullptr;
};

TEST_F(ButcherTest, JumpsInThenThrowsFlasksFromPositionTwoAndMovesBetweenNeighbours) {
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(State(b), ZombieState::Appear);
    EXPECT_TRUE(b->ProtectedNow()) << "the entrance cannot be shot";
    ASSERT_EQ(b->goPoisons.size(), 3u);

    struct Attack {
        AnimAttackType type;
        int position;
    };
    std::vector<Attack> attacks;
    KelProject::PlayerController* player = system->player.get();
    const std::int32_t full = player->curHP;
    ZombieState last = State(b);
    ASSERT_TRUE(StepUntil([&] {
        const ZombieState now = State(b);
        if (now == ZombieState::Attack && last != ZombieState::Attack) attacks.push_back({b->curAttackType, AtPosition(b)});
        last = now;
        return attacks.size() >= 4;
    }, 6000));
    EXPECT_EQ(attacks[0].position, 2) << "the first target is attack position 2";
    const AnimAttackType order[] = {AnimAttackType::Gun1, AnimAttackType::Gun1, AnimAttackType::Gun2, AnimAttackType::Gun1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(attacks[i].type, order[i]) << "attack " << i;
        EXPECT_GE(attacks[i].position, 0) << "attack " << i << " at an attack position";
        if (i > 0) {
            EXPECT_EQ(std::abs(attacks[i].position - attacks[i - 1].position), 1) << "a neighbour, attack " << i;
        }
    }
    EXPECT_LT(player->curHP, full) << "the flasks reached the player";
}

TEST_F(ButcherTest, ShotsDoNothingWhileItWalksButArmourAbsorbsThemWhileItAttacks) {
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Move; }, 600));
    Shoot(b, 500);
    EXPECT_EQ(b->curTotalHP, 7000);
    EXPECT_FLOAT_EQ(b->bossArmor.reducedamage, 0.f) << "a moving butcher is protected";
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Attack; }, 3000));
    Shoot(b, 500);
    EXPECT_EQ(b->curTotalHP, 7000) << "the armour swallows a hit no larger than itself";
    EXPECT_FLOAT_EQ(b->bossArmor.reducedamage, 500.f);
}

TEST_F(ButcherTest, TheSecondBreakSendsItToTheMiddleToHowlAndChargeWithItsKnife) {
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Attack; }, 3000));
    ASSERT_TRUE(BreakArmour(b, 1, 3000));
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::BeHit; }, 50));
    EXPECT_EQ(b->stateManager->currentAnimationInfo.stateName, "Butcher.BeHit1") << "far from the player: doubled over";
    EXPECT_EQ(b->damageCount, 1);
    ASSERT_TRUE(BreakArmour(b, 1, 6000)) << "the armour grew back and broke again";
    EXPECT_EQ(b->damageCount, 2);
    ASSERT_TRUE(StepUntil([&] { return b->forceMid || b->willHowl || b->CurTargetIndex == ZombieBossButcher::kPlayerTarget; }, 600));
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Howl; }, 3000)) << "howls in the middle";
    EXPECT_EQ(b->CurTargetIndex, ZombieBossButcher::kPlayerTarget);
    EXPECT_EQ(b->damageCount, 0);
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Move; }, 300));
    EXPECT_EQ(b->stateManager->moveType, KelProject::MoveRunAttack) << "the charge";
    EXPECT_FALSE(b->ProtectedNow()) << "a charging butcher can be shot";
    KelProject::PlayerController* player = system->player.get();
    const std::int32_t before = player->curHP;
    ASSERT_TRUE(StepUntil([&] { return player->curHP < before; }, 1500));
    EXPECT_EQ(b->curAttackType, AnimAttackType::Knife1);
    EXPECT_EQ(player->curHP, before - 80) << "the knife deals the butcher's damage";
}

TEST_F(ButcherTest, WhileRunningItKillsTheCreepsItMeetsButNotWhileWalkingBack) {
    UseTemplate(ZombieModel::Homeless);
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    auto* trigger = b->GetComponentInChildren<ButcherColliderTrigger>();
    ASSERT_NE(trigger, nullptr);
    ZombieBase* creep = Started(ZombieModel::Homeless, 100);
    ASSERT_NE(creep, nullptr);
    auto* creepCollider = creep->GetComponent<dg::BoxCollider>();
    const struct {
        const char* name;
        ZombieState butcher;
        std::int32_t moveType;
        ZombieState creep;
        bool killed;
    } cases[] = {
        {"walking back", ZombieState::Move, KelProject::MoveWalk1, ZombieState::Move, false},
        {"standing", ZombieState::Idle, KelProject::MoveRun1, ZombieState::Move, false},
        {"creep idle", ZombieState::Move, KelProject::MoveRun1, ZombieState::Idle, false},
        {"running into a walking creep", ZombieState::Move, KelProject::MoveRun1, ZombieState::Move, true},
    };
    for (const auto& c : cases) {
        b->stateManager->currentState = c.butcher;
        b->stateManager->moveType = c.moveType;
        creep->stateManager->currentState = c.creep;
        trigger->OnTriggerEnter(creepCollider);
        EXPECT_EQ(creep->isDeadAlready, c.killed) << c.name;
    }
}

TEST_F(ButcherTest, ANearBreakKnocksItBackThenItWalksBackToTheSafeDistance) {
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Attack; }, 3000));
    // Stand it 8 units from the player, where a break knocks it back rather than down.
    b->transform()->set_position({0, 0, 8});
    if (b->explorer) b->explorer->transform()->set_position({0, 0, 8});
    ASSERT_TRUE(BreakArmour(b, 1, 600));
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::BeHit; }, 50));
    EXPECT_EQ(b->stateManager->currentAnimationInfo.stateName, "Butcher.BeHit2");
    const float z0 = b->transform()->position().z;
    Run(0.2f);
    EXPECT_NEAR((b->transform()->position().z - z0) / 0.2f, 2.f, 0.1f) << "knocked back at 2 units a second";
    ASSERT_TRUE(StepUntil([&] { return b->isMoveBack; }, 300)) << "still too near: it walks back";
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Move; }, 100));
    EXPECT_EQ(b->stateManager->moveType, KelProject::MoveWalk1);
    const float z1 = b->transform()->position().z;
    Run(0.4f);
    if (b->isMoveBack) {
        EXPECT_NEAR((b->transform()->position().z - z1) / 0.4f, 1.25f, 0.1f) << "walks back at 1.25 a second";
    }
    ASSERT_TRUE(StepUntil([&] { return !b->isMoveBack; }, 1500));
    EXPECT_GE(b->transform()->position().z, 17.f - 0.1f) << "17 units from the player";
    EXPECT_TRUE(b->CurTargetIndex == 1 || b->CurTargetIndex == 3);
}

TEST_F(ButcherTest, DeathWinsAfterTheFireAndDropsTheKnife) {
    ZombieBossButcher* b = Butcher(100);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Attack; }, 3000));
    ASSERT_TRUE(StepUntil([&] {
        if (!b->ProtectedNow()) Shoot(b, 900);
        return b->isDeadAlready;
    }, 3000));
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Dead; }, 50));
    const float died = dg::Time::time();
    ASSERT_TRUE(StepUntil([&] { return system->BattleResult() == 1; }, 200));
    EXPECT_NEAR(dg::Time::time() - died, 1.5f, 0.1f) << "the death fire wins the battle";
    dg::GameObject* knife = b->Knife.get();
    ASSERT_NE(knife, nullptr);
    ASSERT_TRUE(StepUntil([&] { return knife->activeSelf(); }, 100));
    EXPECT_NEAR(dg::Time::time() - died, 1.75f, 0.1f);
    EXPECT_LT(Vector3::Distance(knife->transform()->position(), b->transform()->position()), 0.01f);
    EXPECT_FLOAT_EQ(knife->transform()->localScale().x, 1.75f);
    ASSERT_TRUE(StepUntil([&] { return b->isDespawned; }, 1500));
    EXPECT_NEAR(dg::Time::time() - died, 8.f, 0.1f);
}

TEST_F(ButcherTest, ReachesAttackPositionsSetBelowTheWalkableSurface) {
    // A battle's navigation mesh lies a few tenths above the ground its arena is authored on: the butcher stands
    // on the mesh and still counts itself at the position below it (once it never did, and stood protected in
    // Move there for the rest of the battle).
    for (const auto& pos : arena->GunAttackPos) pos->set_position(pos->position() + Vector3(0, -0.3f, 0));
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    const std::vector<int> at = AttackPositions(b, 3, 6000);
    ASSERT_EQ(at.size(), 3u) << "it goes on attacking from position to position";
    EXPECT_EQ(at[0], 2);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(std::abs(at[i] - at[i - 1]), 1) << "attack " << i;
}

TEST_F(ButcherTest, ChangeTargetStepsOnlyBetweenAttackPositions) {
    ZombieBossButcher* b = Butcher();
    ASSERT_NE(b, nullptr);
    const struct {
        const char* name;
        int from;
        std::vector<int> allowed; // the targets it may step to
    } cases[] = {
        {"the first position", 0, {1}},
        {"the last position", 3, {2}},
        {"a middle position", 2, {1, 3}},
        {"the player", ZombieBossButcher::kPlayerTarget, {ZombieBossButcher::kPlayerTarget}},
        {"the middle way point", ZombieBossButcher::kMiddle, {ZombieBossButcher::kMiddle}},
        {"past the positions", 4, {4}},
        {"no target yet", -1, {-1}},
    };
    for (const auto& c : cases) {
        for (int draw = 0; draw < 8; ++draw) { // a middle position goes up or down by chance
            b->CurTargetIndex = c.from;
            b->ChangeTarget();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), b->CurTargetIndex), c.allowed.end())
                << c.name << ": stepped to " << b->CurTargetIndex;
        }
    }
    // An arena of one attack position has no neighbour to step to.
    arena->GunAttackPos.resize(1);
    b->CurTargetIndex = 0;
    b->ChangeTarget();
    EXPECT_EQ(b->CurTargetIndex, 0);
}

TEST_F(ButcherTest, TheBurnGoesOnWhileItIsProtectedAndKillsIt) {
    // Shots and skills do nothing while it walks, but a burn it caught while throwing keeps ticking, and the
    // tick that takes its last HP kills it even then: it must not stand at 0 HP, unhittable, for ever.
    // Each butcher here has no armour to swallow the flame and catches fire as its first throw starts: a hit of
    // 200 burns 100 a tick. A first one, too strong to die, counts the ticks until it walks on (protected).
    auto ignite = [&](std::int32_t hp) {
        ZombieBossButcher* b = Butcher(hp);
        if (!b) return b;
        b->armor = 0;
        b->bossArmor.Reset(*b);
        EXPECT_TRUE(StepUntil([&] { return State(b) == ZombieState::Attack; }, 3000));
        b->BeHit(200, KelProject::ZombiePart::BodyUpper, b->transform()->position(), Vector3(0, 0, -1), false, true);
        EXPECT_TRUE(b->beingFire);
        EXPECT_TRUE(StepUntil([&] { return b->ProtectedNow(); }, 1000));
        return b;
    };
    ZombieBossButcher* probe = ignite(100000);
    ASSERT_NE(probe, nullptr);
    const std::int32_t ticks = (100000 - 200 - probe->curTotalHP) / 100;
    ASSERT_TRUE(probe->beingFire && ticks > 0) << "it walks on while it burns";
    probe->Despawn();

    // The second has HP for one tick more.
    ZombieBossButcher* b = ignite(200 + 100 * (ticks + 1));
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->isDeadAlready) << "alive when it walks on";
    Shoot(b, 10000);
    EXPECT_FALSE(b->isDeadAlready) << "a shot does nothing now";
    ASSERT_TRUE(StepUntil([&] { return b->isDeadAlready || !b->ProtectedNow(); }, 400));
    EXPECT_TRUE(b->isDeadAlready) << "the burn finished it while it walked";
    ASSERT_TRUE(StepUntil([&] { return State(b) == ZombieState::Dead; }, 50));
}

TEST_F(ButcherTest, ItsDespawnAfterItsDeathCountsOneBossKill) {
    KillBossProbe achievements;
    ASSERT_EQ(achievements.Count(), 0);
    ZombieBossButcher* alive = Butcher();
    ASSERT_NE(alive, nullptr);
    alive->Despawn();
    EXPECT_EQ(achievements.Count(), 0) << "a butcher taken off alive was not killed";

    ZombieBossButcher* b = Butcher(100);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        if (!b->ProtectedNow()) Shoot(b, 900);
        return b->isDeadAlready;
    }, 3000));
    ASSERT_TRUE(StepUntil([&] { return system->BattleResult() == 1; }, 300));
    EXPECT_EQ(achievements.Count(), 0) << "counted at the despawn, not the death fire";
    ASSERT_TRUE(StepUntil([&] { return b->isDespawned; }, 1500));
    EXPECT_EQ(achievements.Count(), 1);
    EXPECT_EQ(achievements.announced, 1) << "the first boss kill completes the first KillBoss achievement";
}

} // namespace
} // namespace zombie_test
