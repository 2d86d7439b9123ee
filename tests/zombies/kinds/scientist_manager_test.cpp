// The poison thrower's state manager on its generated graph, bound to the real scientist: the move style from the
// speed band, the head death for every cause, the throw that plays as the attack, and the blast once the graph
// enters its death.
#include <gtest/gtest.h>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/SpawnPool.h"
#include "zombies/ZombieFixture.h"
#include "zombies/kinds/ZombieThrowers.h"
#include "zombies/state_managers/ZombieScientistStateManager.h"

namespace {

using namespace zombie_test;
using KelProject::AnimAttackType;
using KelProject::AnimSkill;
using KelProject::AnimStrength;
using KelProject::ZombieScientist;
using KelProject::ZombieScientistStateManager;
using KelProject::ZombieState;

class ScientistManagerTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The template and the effect pool must both exist before a scientist spawns, because the
        // blast test counts effects taken from this pool.
        UseTemplate(ZombieModel::Scientist);
        fx = dg::GameObject::Create("EffectPoolManager")->AddComponent<KelProject::EffectPoolManager>();
        system->isGameStarted = true;
    }
    // A scientist standing far out of throwing range.
    ZombieScientist* Scientist() {
        auto* z = dynamic_cast<ZombieScientist*>(Started(ZombieModel::Scientist, Record(ZombieModel::Scientist, 100),
                                                         Vector3(0, 0, 30)));
        EXPECT_NE(z, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so a wrong type or manager
        // is only recorded as a failure here and the test runs on.
        if (z) EXPECT_NE(dynamic_cast<ZombieScientistStateManager*>(z->stateManager.get()), nullptr);
        return z;
    }
    // Reads back the integer parameters the manager writes for the graph, so the tests see its
    // choice before the graph has acted on it.
    static int Var(ZombieBase* z, const char* name) { return z->animManager->GetInteger(name); }
    KelProject::EffectPoolManager* fx = nullptr;
};

// One scientist goes through all the speeds, so each call must replace the style the last one
// left: 1.0 and 1.1 both give 1, 1.5 and 2.0 give 4, and 3.0 gives 7.
TEST_F(ScientistManagerTest, TheMoveStyleIsTheFirstOfTheSpeedsBand) {
    ZombieScientist* z = Scientist();
    struct Case {
        float speed;
        int type;
    } const cases[] = {{1.0f, 1}, {1.1f, 1}, {1.5f, 4}, {2.0f, 4}, {3.0f, 7}};
    for (const Case& c : cases) {
        z->stateManager->SetMoveSpeed(c.speed);
        EXPECT_EQ(Var(z, "MoveType"), c.type) << c.speed;
    }
}

TEST_F(ScientistManagerTest, EveryOrdinaryDeathPlaysAsAHeadDeathAndTheBodyExplodesInTheGraphsDeath) {
    struct Case {
        const char* name;
        ZombiePart part;
        AnimSkill skill;
    } const cases[] = {
        {"a leg", ZombiePart::LeftLegBelow, AnimSkill::None},
        {"the body", ZombiePart::BodyUpper, AnimSkill::None},
        {"a flame with no part", ZombiePart::None, AnimSkill::Fire},
    };
    for (const Case& c : cases) {
        ZombieScientist* z = Scientist();
        auto& m = *z->stateManager;
        m.Dead(c.part, c.skill, AnimStrength::Normal);
        // Whatever the part or skill passed in, the part written is 1. DeadType may be any of 1 to
        // 3, so the test checks a range. Both are read before any step, because DeadType is back
        // at 0 once the graph is in its death.
        EXPECT_EQ(Var(z, "ActionPart"), 1) << c.name;
        EXPECT_GE(Var(z, "DeadType"), 1) << c.name;
        EXPECT_LE(Var(z, "DeadType"), 3) << c.name;
        ASSERT_TRUE(StepUntil([&] { return m.currentState == ZombieState::Dead; }, 100)) << c.name;
        EXPECT_EQ(Var(z, "DeadType"), 0) << c.name;
        z->Despawn();
    }
    // The blast follows 1.6 s after the graph's death begins.
    ZombieScientist* z = Scientist();
    auto& m = *z->stateManager;
    const auto blast = fx->poolPathResource.at(z->boomExplore);
    // Counted before the death, so that a drop of exactly one means a single blast has left the
    // pool.
    const std::int32_t ready = fx->pool->ReadyCount(blast);
    m.Dead(ZombiePart::Head, AnimSkill::None, AnimStrength::Normal);
    ASSERT_TRUE(StepUntil([&] { return m.currentState == ZombieState::Dead; }, 100));
    // The two runs bracket the 1.6 s delay: at 1.5 s the count must be unchanged, at 1.7 s it must
    // be one lower.
    Run(1.5f);
    EXPECT_EQ(fx->pool->ReadyCount(blast), ready) << "no blast yet";
    Run(0.2f);
    EXPECT_EQ(fx->pool->ReadyCount(blast), ready - 1) << "the blast 1.6 s into the death";
}

TEST_F(ScientistManagerTest, AThrowPlaysAsTheAttackAndIsRefusedUnderAnyLock) {
    ZombieScientist* z = Scientist();
    auto& m = *z->stateManager;
    // The lock is set by hand, with no hit played, so the refusal can only come from the lock
    // itself.
    m.SetLock(KelProject::AnimLock::BeHitting);
    m.Throw(AnimAttackType::Throw_Poison);
    EXPECT_EQ(m.curLock, static_cast<int>(KelProject::AnimLock::BeHitting)) << "refused while locked";
    EXPECT_NE(Var(z, "AttackType"), static_cast<int>(AnimAttackType::Throw_Poison));
    m.UnLockAll();
    // The same call now goes through: it takes the Attacking lock and writes status and type at
    // once, before any frame is stepped.
    m.Throw(AnimAttackType::Throw_Poison);
    EXPECT_EQ(m.curLock, static_cast<int>(KelProject::AnimLock::Attacking));
    EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::Attack));
    EXPECT_EQ(Var(z, "AttackType"), static_cast<int>(AnimAttackType::Throw_Poison));
    ASSERT_TRUE(StepUntil([&] { return m.currentState == ZombieState::Attack; }, 60));
    // As with DeadType, the value lasts only until the graph has entered the state it selects.
    EXPECT_EQ(Var(z, "AttackType"), 0);
}

} // namespace
