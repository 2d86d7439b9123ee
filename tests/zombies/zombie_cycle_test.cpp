// What outlives one life of a pooled zombie, and what must not: ten whole lives leave no component, routine,
// tween, effect or subscription behind; skill effects last their full time in every life; the chain lightning
// passes over a zombie without the hit box it strikes.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "battle/EffectSkillOnPart.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "zombies/ZombieSbApEffControl.h"
#include "zombies/ZombieWalkingBase.h"

namespace {

using namespace zombie_test;
using KelProject::EffectSkillOnPart;
using KelProject::ZombieSbApEffControl;
using KelProject::ZombieState;

// Runs whole lives of a pooled zombie. Live drives one zombie from the pool back to the pool, and
// Count then sums what hangs on it and what lives in the engine. Lives are compared by such
// counts, so a test needs the same zombie each time and must create nothing of its own between two
// counts.
class ZombieCycleTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Homeless);
    }

    struct Leftovers {
        std::size_t components = 0, routines = 0, objects = 0, effectsPlaying = 0, subscribers = 0;
        int tweens = 0;
        bool operator==(const Leftovers&) const = default;
    };
    // Called when the zombie is already back in the pool and inactive, so the searches pass true
    // to take in inactive objects as well.
    static Leftovers Count(ZombieBase& z) {
        Leftovers l;
        for (dg::Component* c : z.GetComponentsInChildren<dg::Component>(true)) {
            ++l.components;
            l.routines += dg::RoutinesOf(c).size();
        }
        for (EffectSkillOnPart* e : z.GetComponentsInChildren<EffectSkillOnPart>(true)) l.effectsPlaying += e->playing().size();
        l.subscribers = z.OnZombieInit.size() + z.OnZombieDestroyed.size() + z.OnZombieDie.size();
        // Objects and tweens are counted for the whole engine, not for this zombie, so something
        // that was detached from it and forgotten still shows up.
        l.objects = dg::Engine::ObjectCount();
        l.tweens = dg::TweenManager::Get().LiveCount();
        return l;
    }

    // One whole life: handed out, set up, started, walking, attacking, hit, dying, dissolving, back in the pool.
    void Live(ZombieBase*& z) {
        // With 60 hit points the hit of 10 below leaves it alive to play its reaction, and the hit
        // of 100 is more than enough to kill it.
        ZombieBase* got = Started(ZombieModel::Homeless, Record(ZombieModel::Homeless, 60, 3));
        ASSERT_NE(got, nullptr);
        // The first call comes with a null z, so there is nothing to compare yet. Later calls must
        // get the same object, or the counts of two lives would belong to different zombies.
        if (z) ASSERT_EQ(got, z) << "the pool hands out the same zombie";
        z = got;
        // Read after the start, so it already holds this life's Spawn message; the check near the
        // end then fails if a second one is posted during the life.
        const int spawns = zombieLog.Count(ZombieEvent::Reason::Spawn);
        ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Move; }, 50));
        z->transform()->set_position(Vector3(0, 0, 1.2f)); // in reach of the player
        // A walker's reach is its explorer's: it goes along.
        if (auto* walker = dynamic_cast<KelProject::ZombieWalkingBase*>(z); walker && walker->navAgent)
            walker->navAgent->Warp(Vector3(0, 0, 1.2f));
        ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Attack; }, 100));
        // Back in Idle the attack is over, so the reaction awaited next comes from the hit and not
        // from a state left by the blow.
        ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Idle; }, 200));
        z->BeHit(10, ZombiePart::LeftArmUpper, Vector3(), Vector3(0, 0, 1), false, false);
        ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::BeHit; }, 20));
        // Started just before the fatal hit, so that dying, dissolving and the return to the pool
        // all begin with a skill effect under way.
        z->zombieSbApEffControl->InitializeSpAb(KelProject::SkillSpAbConfig{}, z->transform()->position(),
                                                Skill_Type::Lightning, false);
        const int deaths = zombieLog.Count(ZombieEvent::Reason::Dead);
        z->BeHit(100, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, false);
        ASSERT_TRUE(StepUntil([&] { return z->isDisposing; }, 300));
        ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 100));
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), deaths + 1) << "dies once";
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Spawn), spawns);
        // Two more frames pass after the despawn before the caller counts, which gives work put
        // off to a later frame the time to finish.
        dg::Engine::Step(2);
    }
};

// The state after the first life is the baseline, not zero: a pooled zombie keeps its components,
// so what matters is that lives two to ten add nothing to them.
TEST_F(ZombieCycleTest, TenLivesOfOnePooledZombieLeaveNothingBehind) {
    system->isGameStarted = true;
    ZombieBase* z = nullptr;
    // The skill runner travels with the zombie; the generated templates do not carry one yet.
    {
        // Spawned but never started, so it posts no Spawn message and the total of 10 at the end
        // still holds. The component stays on the object when it returns, and Live finds it there
        // in each life.
        ZombieBase* first = Spawn(ZombieModel::Homeless);
        first->gameObject()->AddComponent<ZombieSbApEffControl>()->timeAlive = 2.f;
        pool->Return(*first);
    }
    Live(z);
    // A failed ASSERT inside Live returns from Live alone, so the test has to stop itself before
    // it reads a zombie in an unknown state.
    if (HasFatalFailure()) return;
    const std::int32_t hpAfterFirst = system->player->curHP;
    EXPECT_LT(hpAfterFirst, system->player->maxHP) << "its attack landed";
    const Leftovers after = Count(*z);
    EXPECT_EQ(after.effectsPlaying, 0u);
    for (int life = 2; life <= 10; ++life) {
        Live(z);
        if (HasFatalFailure()) return;
        const Leftovers now = Count(*z);
        EXPECT_EQ(now.components, after.components) << "life " << life;
        EXPECT_EQ(now.routines, after.routines) << "life " << life;
        EXPECT_EQ(now.objects, after.objects) << "life " << life;
        EXPECT_EQ(now.tweens, after.tweens) << "life " << life;
        EXPECT_EQ(now.effectsPlaying, 0u) << "life " << life;
        EXPECT_EQ(now.subscribers, after.subscribers) << "life " << life;
    }
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 10);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Spawn), 10);
}

// One component serves three lives. Each life runs a full ice effect, then a full lightning
// effect, then starts ice on the dead body, so the next life begins after an effect that had no
// normal end.
TEST_F(ZombieCycleTest, ASkillEffectLastsItsFullTimeInEveryLife) {
    ZombieBase* z = Spawn(ZombieModel::Homeless);
    auto* fx = z->gameObject()->AddComponent<ZombieSbApEffControl>();
    fx->timeAlive = 3.f;
    fx->damPerSecond = 5;
    fx->specialEff = 30.f;
    pool->Return(*z);
    for (int life = 1; life <= 3; ++life) {
        ZombieBase* again = Started(ZombieModel::Homeless, 1000);
        ASSERT_EQ(again, z);
        // A base speed of 2 fixes the expected values: frozen it moves at 0.01 * 2 = 0.02, under
        // lightning at 30 % of 2 = 0.6, and afterwards at 2 again.
        again->originalSpeed = 2.f;
        fx->InitializeSpAb(KelProject::SkillSpAbConfig{}, again->transform()->position(), Skill_Type::Ice, false);
        EXPECT_TRUE(again->beingFrozen) << "life " << life;
        EXPECT_EQ(again->curTotalHP, 1000) << "ice deals no immediate damage";
        EXPECT_NEAR(again->moveSpeed, 0.02f, 1e-6f);
        // 2.5 s falls between the second and the third tick; the further second passes the end at
        // 3 s. Three ticks of 5 leave 985 of the 1000 hit points.
        Run(2.5f);
        EXPECT_TRUE(again->beingFrozen) << "life " << life << ": still frozen after two ticks";
        Run(1.f);
        EXPECT_FALSE(again->beingFrozen) << "life " << life;
        EXPECT_FALSE(fx->IsUpdateSpab);
        EXPECT_EQ(again->curTotalHP, 1000 - 3 * 5) << "life " << life << ": three ticks";

        fx->InitializeSpAb(KelProject::SkillSpAbConfig{}, again->transform()->position(), Skill_Type::Lightning, false);
        EXPECT_NEAR(again->moveSpeed, 0.6f, 1e-5f) << "30 % of the base speed";
        Run(3.5f);
        EXPECT_NEAR(again->moveSpeed, 2.f, 1e-5f) << "the end of the effect restores the speed";
        again->Kill(ZombiePart::Head);
        // Read back after the kill, so the check needs no assumption about what a kill leaves. The
        // 1.5 s that follow would hold one tick if the dead still took them.
        const std::int32_t dead = again->curTotalHP;
        fx->InitializeSpAb(KelProject::SkillSpAbConfig{}, again->transform()->position(), Skill_Type::Ice, false);
        Run(1.5f);
        EXPECT_EQ(again->curTotalHP, dead) << "a dead zombie takes no tick";
        // The zombie must really be back in the pool, or the next round would be handed another
        // one and fail its first check.
        ASSERT_TRUE(StepUntil([&] { return again->isDespawned; }));
    }
}

// The headless zombie stands 1 from the first and the far one 3 from it, so by distance the
// headless one would be the next link. Its missing head is what keeps it out, and the chain must
// go on past it instead of ending there.
TEST_F(ZombieCycleTest, TheChainLightningPassesOverAZombieWithoutItsHitBox) {
    ZombieBase* first = Started(ZombieModel::Homeless);
    ZombieBase* headless = Started(ZombieModel::Homeless);
    ZombieBase* far = Started(ZombieModel::Homeless);
    first->transform()->set_position(Vector3(0, 0, 10));
    headless->transform()->set_position(Vector3(1, 0, 10));
    far->transform()->set_position(Vector3(3, 0, 10));
    ASSERT_TRUE(first->headPart && far->headPart);
    headless->headPart = nullptr;
    const auto& chain = pool->GetListColliderLightning(first->headPart.get(), 3, 4.f);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].get(), first->headPart.get());
    EXPECT_EQ(chain[1].get(), far->headPart.get());
    for (const auto& link : chain) EXPECT_TRUE(link) << "no empty link reaches the strike";
}

} // namespace
