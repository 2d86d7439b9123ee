// The state managers on the generated Walk graph: the lock rules of the requests, the graph variables they
// write, the walker's move styles and death styles, and the states the graph reports back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombies/ZombieBase.h"
#include "zombies/StateManagerFixture.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace {

using namespace KelProject;

TEST_F(StateManagerTest, PartNumbersCountTheHighestPart) {
    // The number is the place of the highest set bit, counted from 1: 1024 is 2 to the power 10,
    // so it gives 11, and 1 | 2 gives 2 because the lower bit is ignored. Zero and negative values
    // give 0, although a negative number has its top bit set.
    const struct {
        int part, number;
    } cases[] = {{0, 0}, {-4, 0}, {1, 1}, {2, 2}, {1024, 11}, {2048, 12}, {1 | 2, 2}, {16384, 15}, {32768, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(ZombieStateManager::GetPartNum(static_cast<ZombiePart>(c.part)), c.number) << c.part;
}

TEST_F(StateManagerTest, RequestsFollowTheLockRules) {
    using Request = void (*)(ZombieStateManager&);
    // A row gives the state before one request and what the graph variables and the lock must be
    // after it.
    struct Case {
        const char* name;
        int lockBefore;
        ZombieState pending;
        Request request;
        int status;     // "CurrentStatus" afterwards: 0 when nothing was written
        int lockAfter;
        int part, skill; // "ActionPart", "ActionSkill" afterwards
    };
    // The lambdas capture nothing, so they convert to the plain function pointer that the table
    // stores.
    const auto idle = [](ZombieStateManager& m) { m.Idle(); };
    const auto move = [](ZombieStateManager& m) { m.Move(); };
    const auto attack = [](ZombieStateManager& m) { m.Attack(AnimAttackType::RightHandUp); };
    const auto hitBody = [](ZombieStateManager& m) { m.BeHit(ZombiePart::BodyUpper, AnimSkill::None, false); };
    const auto hitShield = [](ZombieStateManager& m) { m.BeHit(ZombiePart::Shield, AnimSkill::None, false); };
    const auto burnShield = [](ZombieStateManager& m) { m.BeHit(ZombiePart::Shield, AnimSkill::Fire, false); };
    const auto dieHead = [](ZombieStateManager& m) { m.Dead(ZombiePart::Head, AnimSkill::None, AnimStrength::Strong); };
    const auto dieOfNothing = [](ZombieStateManager& m) { m.Dead(ZombiePart::None, AnimSkill::None, AnimStrength::Normal); };
    // An ordinary death replaces the whole mask. One while appearing swaps only the appear bit for
    // the death bit and keeps the attack bit, and is written as part 0 with skill 4. A hit or
    // death with no cause is dropped before it touches the lock, unless the zombie is climbing. A
    // pending request stops Idle but not Attack.
    const Case cases[] = {
        {"idle when free", 0, ZombieState::None, idle, 1, 0, 0, 0},
        {"idle during an attack", kAttacking, ZombieState::None, idle, 0, kAttacking, 0, 0},
        {"idle with a request pending", 0, ZombieState::Move, idle, 0, 0, 0, 0},
        {"move during a hit", kBeHitting, ZombieState::None, move, 0, kBeHitting, 0, 0},
        {"an attack takes the whole mask", 0, ZombieState::None, attack, 3, kAttacking, 0, 0},
        {"an attack ignores a pending request", 0, ZombieState::Idle, attack, 3, kAttacking, 0, 0},
        {"an attack with a leftover jump lock", kJumping, ZombieState::None, attack, 0, kJumping, 0, 0},
        {"a body hit", 0, ZombieState::None, hitBody, 4, kBeHitting, 2, 0},
        {"a hit ends an attack", kAttacking, ZombieState::None, hitBody, 4, kBeHitting, 2, 0},
        {"a hit while hit", kBeHitting, ZombieState::None, hitBody, 0, kBeHitting, 0, 0},
        {"a hit while appearing", kAppear, ZombieState::None, hitBody, 0, kAppear, 0, 0},
        {"a hit while dying", kBeingDead, ZombieState::None, hitBody, 0, kBeingDead, 0, 0},
        {"a shield hit without a cause", 0, ZombieState::None, hitShield, 0, 0, 0, 0},
        {"a burning shield hit", 0, ZombieState::None, burnShield, 4, kBeHitting, 12, 1},
        {"a head death", kAttacking | kBeHitting, ZombieState::None, dieHead, 5, kBeingDead, 1, 0},
        {"a second death", kBeingDead, ZombieState::None, dieHead, 0, kBeingDead, 0, 0},
        {"a death while appearing is special", kAppear | kAttacking, ZombieState::None, dieHead, 5,
         kBeingDead | kAttacking, 0, 4},
        {"a death of nothing", 0, ZombieState::None, dieOfNothing, 0, 0, 0, 0},
        {"a death of nothing while climbing", kDisappear, ZombieState::None, dieOfNothing, 5, kBeingDead, 0, 4},
    };
    ZombieBase* z = Walker();
    ZombieStateManager& m = *z->stateManager;
    for (const Case& c : cases) {
        // One zombie serves all the rows, so the lock, the pending request and the state are set
        // by hand each time. The state matters because a hit during a jump is handled differently.
        m.curLock = c.lockBefore;
        m.nextState = c.pending;
        m.currentState = ZombieState::Idle;
        // The variables are cleared so that a 0 afterwards means nothing was written. No frame
        // runs between the request and the checks, so the graph can't consume a value first.
        for (const char* v : {"CurrentStatus", "ActionPart", "ActionSkill"}) z->animManager->SetInteger(v, 0);
        c.request(m);
        EXPECT_EQ(Var(z, "CurrentStatus"), c.status) << c.name;
        EXPECT_EQ(m.curLock, c.lockAfter) << c.name;
        EXPECT_EQ(Var(z, "ActionPart"), c.part) << c.name;
        EXPECT_EQ(Var(z, "ActionSkill"), c.skill) << c.name;
        if (c.status != 0) EXPECT_EQ(m.nextState, ZombieState::None) << c.name << ": the request is consumed";
    }
}

TEST_F(StateManagerTest, AHitDuringTheJumpLocksButWritesNothing) {
    ZombieBase* z = Walker();
    ZombieStateManager& m = *z->stateManager;
    for (ZombieState s : {ZombieState::StepUpFenceAndJump, ZombieState::JumpEnd}) {
        // With the same lock in Idle, the hit would write status 4. In these two states the lock
        // still moves from attacking to being hit, but the jump animation isn't interrupted.
        m.curLock = kAttacking;
        m.currentState = s;
        z->animManager->SetInteger("CurrentStatus", 0);
        m.BeHit(ZombiePart::Head, AnimSkill::None, false);
        EXPECT_EQ(m.curLock, kBeHitting);
        EXPECT_EQ(Var(z, "CurrentStatus"), 0);
    }
    // A pending state the graph has no request for is cleared without a write.
    m.nextState = ZombieState::Landing;
    m.UpdateState();
    // Clearing the request matters because a pending state makes a later Idle be refused.
    EXPECT_EQ(m.nextState, ZombieState::None);
    EXPECT_EQ(Var(z, "CurrentStatus"), 0);
}

TEST_F(StateManagerTest, TheWalkersMoveStyleComesFromItsSpeedBand) {
    struct Case {
        const char* name;
        float speed;
        int lo, hi;
    };
    // The limits belong to the lower band: 1.1 still walks and 2.0 still walks fast. nextafter
    // gives the very next float above 1.1, so the limit is tested with no gap. A NaN compares
    // false with any limit, so it has to end up in the slowest band.
    const Case cases[] = {
        {"slow", 0.5f, 1, 3},
        {"walk up to 1.1", 1.1f, 1, 3},
        {"just above 1.1 walks fast", std::nextafter(1.1f, 2.f), 4, 6},
        {"2.0 still walks fast", 2.0f, 4, 6},
        {"above 2.0 runs", 2.01f, 7, 9},
        {"a broken speed walks", std::nanf(""), 1, 3},
    };
    ZombieBase* z = Walker();
    ZombieStateManager& m = *z->stateManager;
    for (const Case& c : cases) {
        // The starting values lie outside the possible styles, so the first draw replaces both.
        int lo = 100, hi = -100;
        // A band has three styles, and 200 draws are plenty for both of its ends to turn up. A
        // style outside the band would widen lo or hi and fail the row.
        for (int i = 0; i < 200; ++i) {
            m.SetMoveSpeed(c.speed);
            lo = std::min(lo, m.moveType);
            hi = std::max(hi, m.moveType);
            ASSERT_EQ(Var(z, "MoveType"), m.moveType) << c.name;
        }
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }
    // Bound, the style is drawn from the zombie's speed and written.
    ZombieBase* fast = Walker(3.f);
    // A speed of 3 is above 2.0, so the style must come from 7 to 9 without a call to SetMoveSpeed
    // in the test.
    EXPECT_GE(fast->stateManager->moveType, 7);
    EXPECT_EQ(Var(fast, "MoveType"), fast->stateManager->moveType);
    // Without a runtime nothing is drawn.
    m.Deactive();
    // Style 2 is a slow walk, while a speed of 5 would draw 7 to 9, so a draw made after Deactive
    // would show.
    m.moveType = 2;
    m.SetMoveSpeed(5.f);
    EXPECT_EQ(m.moveType, 2);
}

TEST_F(StateManagerTest, TheWalkersDeathStyleIsDrawnForHeadAndUpperBodyOnly) {
    struct Case {
        const char* name;
        int part;
        AnimSkill skill;
        int lo, hi;
    };
    // The part is compared as a whole value: 3 holds the bits of both head and upper body but
    // equals neither, so no style is drawn. A skill with no part is enough for the death to be
    // accepted, but leaves the style at 0.
    const Case cases[] = {
        {"head", 1, AnimSkill::None, 1, 3},
        {"upper body", 2, AnimSkill::None, 4, 6},
        {"head and upper body", 3, AnimSkill::None, 0, 0},
        {"lower body", 4, AnimSkill::None, 0, 0},
        {"a skill with no part", 0, AnimSkill::Fire, 0, 0},
    };
    ZombieBase* z = Walker();
    for (const Case& c : cases) {
        int lo = 100, hi = -100;
        for (int i = 0; i < 100; ++i) {
            z->SetStateManager<ZombieWalkStateManager>(); // a new life: the death lock goes
            z->stateManager->Dead(static_cast<ZombiePart>(c.part), c.skill, AnimStrength::Normal);
            // Status 5 shows that the death was accepted. Otherwise a DeadType of 0 could simply
            // mean a refused request.
            ASSERT_EQ(Var(z, "CurrentStatus"), 5) << c.name;
            lo = std::min(lo, Var(z, "DeadType"));
            hi = std::max(hi, Var(z, "DeadType"));
        }
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }
}

TEST_F(StateManagerTest, TheWalkersOwnHitRules) {
    ZombieBase* z = Walker();
    auto& m = *z->stateManager;
    m.BeHit(ZombiePart::Head, AnimSkill::Lightning, false);
    EXPECT_EQ(Var(z, "ActionPart"), 0) << "a lightning hit has no part";
    EXPECT_EQ(Var(z, "ActionSkill"), 3);

    // The lock of the previous hit is lifted by hand, since a hit while already being hit is
    // refused.
    m.curLock = 0;
    m.BeHit(ZombiePart::LeftLegUpper, AnimSkill::None, true);
    EXPECT_EQ(Var(z, "CurrentStatus"), 6) << "an exploding leg asks for the crawler";
    // 2 is also the CurrentState that the crawler's own runtime shows after the change.
    EXPECT_EQ(Var(z, "NextState"), 2);
    EXPECT_EQ(m.curLock, kChanging);

    m.curLock = 0;
    // The explosion turns the walker into a crawler only when the leg is the sole part. With
    // another bit set the hit is an ordinary one, and the highest bit gives its number: 128 is 2
    // to the power 7, so the part is 8.
    m.BeHit(static_cast<ZombiePart>(128 | 8), AnimSkill::None, true);
    EXPECT_EQ(Var(z, "CurrentStatus"), 4) << "a leg with another part is an ordinary hit";
    EXPECT_EQ(Var(z, "ActionPart"), 8);

    // A death between the change request and the crawl is the special one, and keeps the walker.
    m.curLock = kChanging;
    // The lower body and no skill would make an ordinary death. The changing lock turns it into
    // skill 4, and the death lock then replaces the changing one.
    m.Dead(ZombiePart::BodyBelow, AnimSkill::None, AnimStrength::Normal);
    EXPECT_EQ(Var(z, "ActionSkill"), 4);
    EXPECT_EQ(Var(z, "DeadType"), 0);
    EXPECT_EQ(m.curLock, kBeingDead);
    AnimationInfo crawlIdle;
    crawlIdle.stateName = "Normal.CrawlIdle";
    // The callback is made by hand, as if the graph had just reached the crawler's idle state,
    // where the change would normally happen. With the death lock set, the manager must stay. It
    // is read again from the zombie because a change would have put another object there.
    m.OnStateChanged(AnimationInfo{}, crawlIdle);
    EXPECT_EQ(z->stateManager->Kind(), StateManagerID::Normal);
}

TEST_F(StateManagerTest, TheGraphsStatesComeBackAsZombieStates) {
    ZombieBase* z = Walker(1.f);
    auto& m = *z->stateManager;
    m.Appear(AnimAppearType::None);
    EXPECT_EQ(m.currentState, ZombieState::Idle) << "no entrance: no appear state, no lock";
    EXPECT_EQ(m.curLock, 0);

    m.Move();
    ASSERT_TRUE(StepUntil(z, ZombieState::Move));
    EXPECT_EQ(m.prevState, ZombieState::Idle);
    // rfind with a start of 0 matches at the front of the name, so any of the walking styles
    // passes.
    EXPECT_EQ(m.currentAnimationInfo.stateName.rfind("Move.MoveWalk", 0), 0u) << m.currentAnimationInfo.stateName;

    // An attack holds its lock through the clip and the attack interval after it.
    m.Attack(AnimAttackType::LeftHandDown);
    ASSERT_TRUE(StepUntil(z, ZombieState::Attack));
    EXPECT_EQ(Var(z, "AttackType"), 0) << "consumed by the graph";
    ASSERT_TRUE(StepUntil(z, ZombieState::Idle));
    EXPECT_TRUE(m.IsLock(AnimLock::Attacking));
    // The graph is back in idle but the attack lock is still held, so the lock and not the visible
    // state decides whether the next move is accepted.
    m.Move();
    dg::Engine::Step(20); // 0.4 s of the 0.5 s interval
    EXPECT_TRUE(m.IsLock(AnimLock::Attacking));
    EXPECT_EQ(m.currentState, ZombieState::Idle) << "moves are refused during the interval";
    // Six more frames make 0.52 s, just past the interval, so the lock must be gone.
    dg::Engine::Step(6);
    EXPECT_FALSE(m.IsLock(AnimLock::Attacking));

    // A hit reaction for every limb part, released when the graph is back in idle.
    for (ZombiePart part : {ZombiePart::LeftArmBelow, ZombiePart::RightLegBelow, ZombiePart::Head}) {
        // The next hit is accepted only because the previous reaction gave up its lock, so the
        // loop also depends on the release checked at its end.
        m.BeHit(part, AnimSkill::None, false);
        ASSERT_TRUE(StepUntil(z, ZombieState::BeHit)) << static_cast<int>(part);
        // The part number is back at 0 once the reaction has started, so it can't set off the same
        // reaction again.
        EXPECT_EQ(Var(z, "ActionPart"), 0);
        ASSERT_TRUE(StepUntil(z, ZombieState::Idle)) << static_cast<int>(part);
        EXPECT_FALSE(m.IsLock(AnimLock::BeHitting));
    }

    // A burning reaction marks the zombie as burning until it ends.
    m.BeHit(ZombiePart::None, AnimSkill::OnFire2, false);
    ASSERT_TRUE(StepUntil(z, ZombieState::BeHit));
    EXPECT_TRUE(m.BeHitByFire);
    EXPECT_TRUE(z->isSpecicalState());
    ASSERT_TRUE(StepUntil(z, ZombieState::Idle));
    EXPECT_FALSE(m.BeHitByFire);

    m.Dead(ZombiePart::Head, AnimSkill::None, AnimStrength::Normal);
    ASSERT_TRUE(StepUntil(z, ZombieState::Dead));
    EXPECT_EQ(m.currentAnimationInfo.stateName.rfind("Dead.Head", 0), 0u) << m.currentAnimationInfo.stateName;
    EXPECT_EQ(Var(z, "DeadType"), 0);
    // 100 frames are 2 s, during which the graph must not fall back to idle or start the death
    // again.
    dg::Engine::Step(100);
    EXPECT_EQ(m.currentState, ZombieState::Dead) << "a death plays once";
}

TEST_F(StateManagerTest, AnExplodingLegTurnsTheWalkerIntoACrawler) {
    ZombieBase* z = Walker(1.f);
    z->stateManager->BeHit(ZombiePart::RightLegBelow, AnimSkill::None, true);
    ASSERT_TRUE(StepUntil(z, ZombieState::ChangeState));
    // The field already names the crawler, while the manager object itself may still be the
    // walking one. The loop below gives the exchange up to 200 frames, or 4 s.
    EXPECT_EQ(z->stateManager->currentStateManager, StateManagerID::Crawl);
    for (int i = 0; i < 200 && z->stateManager->Kind() == StateManagerID::Normal; ++i) dg::Engine::Step();
    // The manager is read from the zombie every time, because the change puts a new object in
    // place of the old one and a reference kept from before would point to the wrong one.
    ASSERT_EQ(z->stateManager->Kind(), StateManagerID::Crawl);
    EXPECT_EQ(z->animManager->globalSate, AnimGlobalState::Crawl);
    EXPECT_EQ(z->stateManager->currentState, ZombieState::Idle);
    // The changing lock belonged to the walking manager. The crawler starts in idle with no lock
    // and can take requests at once.
    EXPECT_EQ(z->stateManager->curLock, 0);
    // The share is taken from the base speed and not from the 1 passed to Walker, which would give
    // 0.3.
    EXPECT_FLOAT_EQ(z->moveSpeed, 0.6f) << "0.3 of its base speed 2";
    // The crawler plays on its own graph.
    z->stateManager->Move();
    EXPECT_TRUE(StepUntil(z, ZombieState::Move));
}

TEST_F(StateManagerTest, BindingReusesTheSameKindAndReplacesAnother) {
    ZombieBase* z = Walker();
    ZombieStateManager* first = z->stateManager.get();
    AnimationManager* runtime = z->animManager.get();
    // The death lock stands for a finished life. Left in place it would make the zombie refuse
    // further requests, so binding again has to clear it even though the object is reused.
    first->curLock = kBeingDead;
    z->SetStateManager<ZombieWalkStateManager>();
    EXPECT_EQ(z->stateManager.get(), first);
    EXPECT_EQ(z->animManager.get(), runtime) << "the runtime is reset, not replaced";
    EXPECT_EQ(first->curLock, 0);
    EXPECT_EQ(first->currentState, ZombieState::Idle);
    // The style is drawn again on binding and must fall in the band of this walker's speed.
    EXPECT_GE(first->moveType, 1);
    EXPECT_LE(first->moveType, 3);

    z->ChangeStateManager<ZombieCrawlStateManager>();
    EXPECT_EQ(z->stateManager->Kind(), StateManagerID::Crawl);
    // The old runtime is still held until the next step, so its address can't have been given to
    // the new one and comparing the pointers is meaningful.
    EXPECT_NE(z->animManager.get(), runtime);
    EXPECT_EQ(z->animManager->GetInteger("CurrentState"), 2);
    dg::Engine::Step(3); // the dropped runtime and manager go at the next step
    // A move that reaches the graph after those frames shows that the crawler uses nothing that
    // went away with the old manager and runtime.
    z->stateManager->Move();
    EXPECT_TRUE(StepUntil(z, ZombieState::Move));
}

} // namespace
