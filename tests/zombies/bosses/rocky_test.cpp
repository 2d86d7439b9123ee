// Rocky, the stone-throwing boss, through its real template, set-up and hit boxes: the armour that swallows hits,
// wears through into a stagger and a slide back and grows back on its clock; the stones it throws between walks;
// and its death, whose blast 3.5 s later wins the battle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/Flame.h"
#include "engine/core/Log.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombies/ZombieBosses.h"
#include "zombies/ZombieFixture.h"
#include "zombies/bosses/KillBossProbe.h"
#include "zombies/kinds/OBThrowByZombie.h"

namespace {

using namespace zombie_test;
using KelProject::AnimSkill;
using KelProject::eBossState;
using KelProject::OBThrowByZombie;
using KelProject::ZombieBoss1;
using KelProject::ZombiePartDetectOnHit;
using KelProject::ZombieState;

constexpr float kStep = 0.02f;

class RockyTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Rocky);
        system->isGameStarted = true;
    }

    // A boss handed out with the record's armour and regrowth (its zombie row's values), started the way the
    // battle starts one, `at` from the player who stands at the origin looking down +z.
    ZombieBoss1* Rocky(std::int32_t hp, std::int32_t armor, float regen, Vector3 at = {0, 0, 10}) {
        ZombieBase* z = Spawn(ZombieModel::Rocky, Record(ZombieModel::Rocky, hp, 40), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* boss = dynamic_cast<ZombieBoss1*>(z);
        EXPECT_NE(boss, nullptr) << "the Rocky template plays the stone boss";
        if (!boss) return nullptr;
        boss->armor = armor;
        boss->speedRegenArmor = regen;
        boss->originalSpeed = 1.f;
        boss->StartAction(KelProject::AppearanceType::Normal, at, 180.f);
        dg::Engine::Step(8);
        EXPECT_TRUE(boss->isStartedAction);
        return boss;
    }

    // A shot on the boss's hit box of `part`, as the shot resolution delivers it.
    static void Shoot(ZombieBoss1* boss, ZombiePart part, std::int32_t damage) {
        for (ZombiePartDetectOnHit* box : boss->GetComponentsInChildren<ZombiePartDetectOnHit>(true)) {
            if (box->part != part) continue;
            box->BeHit(box->transform()->position(), Vector3(0, 0, 1), damage, false);
            return;
        }
        ADD_FAILURE() << "no hit box for part " << static_cast<int>(part);
    }

    static ZombieState State(const ZombieBase* z) {
        return z->stateManager ? z->stateManager->currentState : ZombieState::None;
    }
};

TEST_F(RockyTest, WhileArmouredAHitCostsOnlyWhatTheArmourLeftCannotSwallow) {
    struct Case {
        const char* name;
        ZombiePart part;
        std::int32_t damage, hpLost;
        float debt;
    } const cases[] = {
        {"a hit smaller than the armour costs nothing", ZombiePart::BodyUpper, 60, 0, 60.f},
        {"a larger one loses the excess", ZombiePart::BodyUpper, 150, 50, 150.f},
        {"on the bare head the excess counts twice", ZombiePart::Head, 150, 100, 150.f},
        {"the legs are body like the rest", ZombiePart::BodyBelow, 130, 30, 130.f},
    };
    for (const Case& c : cases) {
        ZombieBoss1* boss = Rocky(5000, 100, 10.f);
        ASSERT_NE(boss, nullptr) << c.name;
        ASSERT_EQ(boss->armour.currentBossState, eBossState::HaveArmor) << c.name;
        Shoot(boss, c.part, c.damage);
        EXPECT_EQ(boss->curTotalHP, 5000 - c.hpLost) << c.name;
        EXPECT_FLOAT_EQ(boss->armour.reducedamage, c.debt) << c.name;
        EXPECT_TRUE(boss->_beHitPart.empty()) << c.name << ": a boss queues no hit reaction";
        boss->Despawn();
    }
}

TEST_F(RockyTest, TheArmourPaysHitsOffBreaksIntoAStaggerAndGrowsBackOnItsClock) {
    ZombieBoss1* boss = Rocky(5000, 100, 50.f);
    ASSERT_NE(boss, nullptr);
    // One hit of 60: the next step pays off h x (debt + half the armour) from both.
    Shoot(boss, ZombiePart::BodyUpper, 60);
    dg::Engine::Step();
    EXPECT_NEAR(boss->armour.currentArmor, 100.f - kStep * (60.f + 50.f), 1e-3f);
    EXPECT_NEAR(boss->armour.reducedamage, 60.f - kStep * (60.f + 50.f), 1e-3f);
    Run(2.f);
    EXPECT_LT(boss->armour.currentArmor, 100.f - 55.f) << "the armour loses about the whole hit";
    EXPECT_GT(boss->armour.currentArmor, 0.f);
    EXPECT_EQ(boss->curTotalHP, 5000) << "a hit the armour swallowed costs no HP";

    // Steady fire wears it through: the step after it breaks the boss staggers and the regrowth begins.
    bool broke = false;
    for (int i = 0; i < 40 && !broke; ++i) {
        Shoot(boss, ZombiePart::BodyUpper, 30);
        for (int f = 0; f < 10 && !broke; ++f) {
            dg::Engine::Step();
            broke = boss->armour.currentBossState != eBossState::HaveArmor;
        }
    }
    ASSERT_TRUE(broke) << "repeated hits break the armour";
    EXPECT_EQ(boss->armour.currentArmor, 0.f);
    ASSERT_TRUE(StepUntil([&] { return State(boss) == ZombieState::BeHit; }, 10)) << "the stagger plays";
    EXPECT_EQ(boss->armour.currentBossState, eBossState::RegenArmor);

    // 50 a second from nothing to 100: two seconds.
    Run(1.8f);
    EXPECT_EQ(boss->armour.currentBossState, eBossState::RegenArmor);
    Run(0.3f);
    EXPECT_EQ(boss->armour.currentBossState, eBossState::HaveArmor);
    EXPECT_EQ(boss->armour.currentArmor, 100.f);
}

TEST_F(RockyTest, ABossWithoutArmourStaggersOnceAndThenFights) {
    // Its record gives it none: the first armour step breaks it, and with nothing to grow back it stays broken
    // (regrowing "to full" at once would break it again and keep it staggering for good).
    ZombieBoss1* boss = Rocky(5000, 0, 0.f);
    ASSERT_NE(boss, nullptr);
    int staggers = 0;
    ZombieState last = State(boss);
    for (int i = 0; i < 300; ++i) {
        dg::Engine::Step();
        if (State(boss) == ZombieState::BeHit && last != ZombieState::BeHit) ++staggers;
        last = State(boss);
    }
    EXPECT_EQ(staggers, 1);
    EXPECT_EQ(boss->armour.currentBossState, eBossState::RegenArmor);
    EXPECT_EQ(State(boss), ZombieState::Move) << "it walks on";
}

TEST_F(RockyTest, TheArmourDoesNotGrowBackWhileThePlayerRages) {
    ZombieBoss1* boss = Rocky(5000, 0, 50.f);
    ASSERT_NE(boss, nullptr);
    boss->armor = 100; // the boss came with none, so its first step broke it; now it may grow to 100
    system->player->pow = true;
    Run(1.f);
    EXPECT_EQ(boss->armour.currentBossState, eBossState::RegenArmor);
    EXPECT_EQ(boss->armour.currentArmor, 0.f);
    system->player->pow = false;
    Run(1.f);
    EXPECT_NEAR(boss->armour.currentArmor, 50.f, 1.5f);
}

TEST_F(RockyTest, ABrokenArmourStaggersTheBossBackAlongThePlayersViewUnlessAFenceHoldsIt) {
    for (bool fence : {false, true}) {
        ZombieBoss1* boss = Rocky(5000, 20, 0.f, {0, 0, 12});
        ASSERT_NE(boss, nullptr);
        boss->enterCollider = fence;
        Shoot(boss, ZombiePart::BodyUpper, 20);
        ASSERT_TRUE(StepUntil([&] { return State(boss) == ZombieState::BeHit; }, 200)) << fence;
        const float before = boss->transform()->position().z;
        StepUntil([&] { return State(boss) != ZombieState::BeHit; }, 200);
        const float moved = boss->transform()->position().z - before;
        if (fence) EXPECT_NEAR(moved, 0.f, 0.05f) << "pressed against a fence it stays";
        else EXPECT_GT(moved, 0.3f) << "it slides away from the player, down the player's view";
        boss->Despawn();
    }
}

TEST_F(RockyTest, SkillHitsAndBurningOnTheBoss) {
    // A fire skill costs a fifth of the spawn HP whatever it carries; the per-second damage of skill effects
    // never reaches the boss.
    ZombieBoss1* boss = Rocky(10000, 0, 0.f);
    ASSERT_NE(boss, nullptr);
    dg::Engine::Step(); // no armour: the first step broke it
    boss->BeHitSkill(ZombiePart::None, AnimSkill::Fire, 5, false, boss->transform()->position(), Vector3(0, 0, 1),
                     Skill_Type::Fire, false, nullptr, nullptr);
    EXPECT_EQ(boss->curTotalHP, 8000);
    boss->ReduceHPBySkill(AnimSkill::Fire, 500);
    EXPECT_EQ(boss->curTotalHP, 8000);

    // A protected boss ignores skill hits, but the burn that has already taken its last HP still kills it:
    // otherwise it would stand at 0 HP, unhittable, and the battle could never be won.
    boss->armour.BeHitSkill(*boss, true, ZombiePart::None, AnimSkill::Fire, 300, Vector3(), Vector3(),
                            Skill_Type::None, false, nullptr);
    EXPECT_EQ(boss->curTotalHP, 8000);
    boss->curTotalHP = 0; // what a burn tick leaves
    boss->armour.BeHitSkill(*boss, true, ZombiePart::None, AnimSkill::Fire, 300, Vector3(), Vector3(),
                            Skill_Type::None, false, nullptr);
    EXPECT_TRUE(boss->isDeadAlready);
}

TEST_F(RockyTest, ABurningBossBurnsDownToItsDeath) {
    ZombieBoss1* boss = Rocky(60, 0, 0.f);
    ASSERT_NE(boss, nullptr);
    dg::Engine::Step();
    boss->BeHit(40, ZombiePart::BodyUpper, boss->transform()->position(), Vector3(0, 0, 1), false, true);
    EXPECT_EQ(boss->curTotalHP, 20);
    EXPECT_TRUE(boss->beingFire) << "a flame-thrower hit sets it burning";
    ASSERT_TRUE(StepUntil([&] { return boss->isDeadAlready; }, 200)) << "ticks of 20 burn the rest away";
}

TEST_F(RockyTest, BetweenWalksItThrowsAStoneThatHurtsThePlayerUnlessShotDown) {
    for (bool shootDown : {false, true}) {
        ZombieBoss1* boss = Rocky(5000, 0, 0.f, {0, 0, 18});
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->stones.size(), 2u);
        OBThrowByZombie* stone = boss->stones[0]->GetComponent<OBThrowByZombie>();
        ASSERT_NE(stone, nullptr);
        ASSERT_TRUE(StepUntil([&] { return State(boss) == ZombieState::Throw; }, 600)) << "it stops to throw";
        EXPECT_GT(boss->transform()->position().z, 8.f) << "from afar";
        ASSERT_TRUE(StepUntil([&] { return stone->IsFlying(); }, 200)) << "the stone leaves the hand";
        EXPECT_EQ(boss->indexStone, 1) << "the next throw takes the other stone";
        EXPECT_EQ(stone->damage, boss->damage);
        const std::int32_t before = system->player->curHP;
        if (shootDown) stone->Behit(stone->obThrow->transform()->position(), 1 << 20, false);
        StepUntil([&] { return !stone->IsFlying(); }, 400);
        if (shootDown) EXPECT_EQ(system->player->curHP, before) << "a stone shot down hurts nobody";
        else EXPECT_LT(system->player->curHP, before) << "the stone lands on the player";
        boss->Despawn();
    }
}

TEST_F(RockyTest, ItsDeathBlastWinsTheBattleThreeAndAHalfSecondsLater) {
    ZombieBoss1* boss = Rocky(100, 0, 0.f);
    ASSERT_NE(boss, nullptr);
    dg::Engine::Step();
    Shoot(boss, ZombiePart::BodyUpper, 100);
    ASSERT_TRUE(boss->isDeadAlready);
    ASSERT_TRUE(StepUntil([&] { return boss->beBoom; }, 20)) << "the death sequence starts";
    EXPECT_TRUE(boss->playedAnimDead);
    Run(3.3f);
    EXPECT_EQ(system->BattleResult(), 0) << "not before the blast";
    EXPECT_FALSE(boss->isDespawned) << "the body waits for its blast";
    Run(0.3f);
    EXPECT_FALSE(boss->beBoom);
    EXPECT_EQ(system->BattleResult(), 1) << "the blast wins the battle";
}

TEST_F(RockyTest, ItsDespawnAfterItsDeathCountsOneBossKill) {
    KelProject::ConfigManager::instance().Init(); // the achievement table
    KillBossProbe achievements;
    ASSERT_EQ(achievements.Count(), 0);
    ZombieBoss1* boss = Rocky(100, 0, 0.f);
    ASSERT_NE(boss, nullptr);
    dg::Engine::Step();
    Shoot(boss, ZombiePart::BodyUpper, 100);
    ASSERT_TRUE(boss->isDeadAlready);
    ASSERT_TRUE(StepUntil([&] { return system->BattleResult() == 1; }, 300));
    EXPECT_EQ(achievements.Count(), 0) << "counted when it leaves, not at the blast";
    ASSERT_TRUE(StepUntil([&] { return boss->isDespawned; }, 600));
    EXPECT_EQ(achievements.Count(), 1);
    EXPECT_EQ(achievements.announced, 1);
}

} // namespace
