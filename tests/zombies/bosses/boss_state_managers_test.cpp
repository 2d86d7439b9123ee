// The butcher's and the troll's state managers on their generated graphs: which requests their locks let
// through, what entering each graph state does to the locks and the graph variables, and the troll's speed scale.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"
#include "zombies/StateManagerFixture.h"
#include "zombies/ZombieBase.h"
#include "zombies/kinds/ZombieBossButcher.h"
#include "zombies/routes/ButcherPositionManager.h"
#include "zombies/state_managers/ZombieButcherStateManager.h"
#include "zombies/state_managers/ZombieTrollStateManager.h"

namespace {

using namespace KelProject;

// Makes the previous or current state a manager is told about, so a test can call OnStateChanged
// directly with a pair of names and needn't walk the graph there. The second value is the same in
// every notice, so only the names tell the cases apart.
AnimationInfo Named(const char* name) { return AnimationInfo{name, 1.f}; }

// The kinds' fixture (the system and the real animation tables), with the bosses bound by kind and manager.
class BossManagerTest : public StateManagerTest {
protected:
    // A zombie of kind Z bound to manager M on the real graph, set up but not acting by itself (not started), so
    // that only the test's requests and notices move the manager.
    template <class Z, class M>
    Z* Bound(float speed = 1.f) {
        // This Bound hides the fixture's template of the same name and takes the zombie's kind as
        // well as the manager. Unlike that one it leaves isStartedAction alone; a test that wants
        // the boss acting sets it itself.
        auto* go = dg::GameObject::Create("Boss");
        for (const char* bone : {"Body", "Head", "Legs"}) dg::GameObject::Create(bone)->transform()->SetParent(go->transform(), false);
        auto* z = go->AddComponent<Z>();
        z->isDespawned = false;
        z->initZombieState = InitState::INIT_END;
        z->livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        z->attackSpeed = 500;
        // Has to come before SetStateManager: binding already writes the graph's Speed from it, as
        // the troll's speed test reads straight after this call.
        z->moveSpeed = speed;
        // The word template is required because z has a dependent type; without it the < would be
        // parsed as a comparison.
        z->template SetStateManager<M>();
        return z;
    }
    // Looks the graph's current state id up in its state table. A missing table or an id outside
    // it gives an empty string, so a comparison with an expected name fails as a normal test
    // failure and nothing is read out of bounds.
    static std::string StateName(ZombieBase* z) {
        const auto* states = z->animManager->stateData();
        const int id = z->animManager->curStateID();
        return states && id >= 0 && id < static_cast<int>(states->size()) ? (*states)[static_cast<std::size_t>(id)].name : "";
    }
};

// ---- the troll ------------------------------------------------------------------------------------------------

TEST_F(BossManagerTest, TrollRequestsAreRefusedUnderAnyLockButTheHowlBack) {
    // Each row pairs a request with the value it should leave in CurrentStatus. The two usually
    // share a name, but ResetRoute has no status of its own and writes Move.
    const struct {
        const char* name;
        void (ZombieStateManager::*request)();
        ZombieState written;
        bool takenUnderLock;
    } cases[] = {
        {"Howl", &ZombieStateManager::Howl, ZombieState::Howl, false},
        {"WaitingToAttack", &ZombieStateManager::WaitingToAttack, ZombieState::WaitingToAttack, false},
        {"Run", &ZombieStateManager::Run, ZombieState::Run, false},
        {"Increase", &ZombieStateManager::Increase, ZombieState::Increase, false},
        {"PowHit", &ZombieStateManager::PowHit, ZombieState::PowHit, false},
        {"MoveBack", &ZombieStateManager::MoveBack, ZombieState::MoveBack, false},
        {"PowFail", &ZombieStateManager::PowFail, ZombieState::PowFail, false},
        {"ResetRoute", &ZombieStateManager::ResetRoute, ZombieState::Move, false},
        {"HowlBack", &ZombieStateManager::HowlBack, ZombieState::HowlBack, true},
    };
    ZombieBase* z = Bound<ZombieBase, ZombieTrollStateManager>();
    ZombieStateManager& m = *z->stateManager;
    // Every request is made twice on the same manager, first with no lock and then with Attacking
    // held, so each half has to put back what the one before it changed.
    for (const auto& c : cases) {
        // A pending request does not stop them: they look at the lock alone.
        m.UnLockAll();
        // Zero is none of the expected values, so a status left over from the previous row can't
        // pass for a request that was taken.
        z->animManager->SetInteger("CurrentStatus", 0);
        m.nextState = ZombieState::Dead;
        (m.*c.request)();
        EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(c.written)) << c.name << " unlocked";
        // A request that is taken also drops the pending one: nextState goes from Dead to None.
        EXPECT_EQ(m.nextState, ZombieState::None) << c.name;
        m.SetLock(AnimLock::Attacking);
        // Cleared again so that a refusal shows as 0. For Howl the status stays 0 under the lock,
        // while HowlBack still writes its own value.
        z->animManager->SetInteger("CurrentStatus", 0);
        (m.*c.request)();
        EXPECT_EQ(Var(z, "CurrentStatus"), c.takenUnderLock ? static_cast<int>(c.written) : 0) << c.name << " locked";
        EXPECT_EQ(m.curLock, kAttacking) << c.name << " never changes the lock";
    }
}

// The factor of ten applies on both paths: 0.35 gives 3.5 when the manager is bound, and 1.2 gives
// 12 when the speed is changed later. No frame is stepped in between, so SetMoveSpeed has to write
// the variable at once.
TEST_F(BossManagerTest, TrollWritesTenTimesItsMoveSpeed) {
    ZombieBase* z = Bound<ZombieBase, ZombieTrollStateManager>(0.35f);
    EXPECT_FLOAT_EQ(z->animManager->GetFloat("Speed"), 3.5f) << "at binding";
    z->stateManager->SetMoveSpeed(1.2f);
    EXPECT_FLOAT_EQ(z->animManager->GetFloat("Speed"), 12.f);
}

TEST_F(BossManagerTest, TrollGraphStatesSetItsStateAndLocks) {
    // Locks are bit masks, 1 for being hit, 2 for dying and 4 for attacking. Entering Idle from a
    // hit takes 1 to 0, while entering a hit or a death state keeps the bit its request had set.
    const struct {
        const char* previous;
        const char* current;
        int locksBefore;
        ZombieState state;
        int locksAfter;
    } cases[] = {
        {"Troll.Attack", "Troll.Idle", kAttacking, ZombieState::Idle, kAttacking}, // the interval keeps it a while
        {"Troll.Behit.Lightning", "Troll.Idle", kBeHitting, ZombieState::Idle, 0},
        {"Troll.Move", "Troll.Increase", kBeHitting, ZombieState::Increase, 0},   // a pending hit lock goes
        {"Troll.Idle", "Troll.Behit.RightLegBelow", kBeHitting, ZombieState::BeHit, kBeHitting},
        {"Troll.Idle", "Troll.Dead.Fire", kBeingDead, ZombieState::Dead, kBeingDead},
        {"Troll.Move", "Troll.Howl", 0, ZombieState::Howl, 0},
        {"Troll.MoveBack", "Troll.HowlBack", 0, ZombieState::HowlBack, 0},
        {"Troll.Run", "Troll.WaitingToAttack", 0, ZombieState::WaitingToAttack, 0},
        {"Troll.Howl", "Troll.Run", 0, ZombieState::Run, 0},
        {"Troll.Increase", "Troll.PowFail", 0, ZombieState::PowFail, 0},
        {"Troll.PowHit", "Troll.MoveBack", 0, ZombieState::MoveBack, 0},
        {"Troll.MoveBack", "Troll.Move", 0, ZombieState::Move, 0},
        {"Troll.Idle", "Troll.Attack", kAttacking, ZombieState::Attack, kAttacking},
        {"Troll.Idle", "Troll.Behit.Foot", 0, ZombieState::WaitingToAttack, 0}, // no such ending: nothing changes
    };
    ZombieBase* z = Bound<ZombieBase, ZombieTrollStateManager>();
    ZombieStateManager& m = *z->stateManager;
    for (const auto& c : cases) {
        // One zombie serves all rows, so state, locks and part are reset for each. WaitingToAttack
        // is also what the last row expects back, since an unknown hit ending must leave the state
        // as it was.
        m.currentState = ZombieState::WaitingToAttack;
        m.curLock = c.locksBefore;
        // A nonzero part gives the death check after the loop something to clear.
        z->animManager->SetInteger("ActionPart", 3);
        // No frame is stepped inside the loop, so the locks compared below are those left by the
        // notice itself, before any timed release.
        m.OnStateChanged(Named(c.previous), Named(c.current));
        EXPECT_EQ(m.currentState, c.state) << c.current << " after " << c.previous;
        EXPECT_EQ(m.curLock, c.locksAfter) << c.current << " after " << c.previous;
    }
    m.OnStateChanged(Named("Troll.Idle"), Named("Troll.Dead.Head"));
    EXPECT_EQ(Var(z, "ActionPart"), 0) << "a death clears the part, or the any-state death would restart";
}

// Entering the power hit sets no Attacking bit but does start the timer that clears one. The test
// makes the timer visible by setting the bit by hand afterwards and letting time pass.
TEST_F(BossManagerTest, TrollPowerHitStartsTheAttackIntervalWithoutAnAttackingBit) {
    ZombieBase* z = Bound<ZombieBase, ZombieTrollStateManager>();
    ZombieStateManager& m = *z->stateManager;
    m.OnStateChanged(Named("Troll.Increase"), Named("Troll.PowHit"));
    EXPECT_EQ(m.curLock, 0) << "the interval only clears a bit nobody set";
    m.SetLock(AnimLock::Attacking);
    // The quotient is cut down to whole frames; at 0.02 s a frame it would be about 30. No attack
    // is entered meanwhile, so the interval from the power hit is what removes the bit.
    dg::Engine::Step(static_cast<int>(0.6f / dg::Engine::FrameTime()));
    EXPECT_EQ(m.curLock, 0) << "the interval started on entering the power hit cleared the bit";
}

// Two kinds of check meet here: Idle and Move look at nextState and give way to a pending death,
// while the troll's own Howl looks at the lock alone. No lock is held, so Howl goes through and
// replaces the 5.
TEST_F(BossManagerTest, TrollDeathPendingRefusesIdleAndMoveButNotItsOwnRequests) {
    ZombieBase* z = Bound<ZombieBase, ZombieTrollStateManager>();
    ZombieStateManager& m = *z->stateManager;
    m.nextState = ZombieState::Dead; // what the troll sets once its death begins
    z->animManager->SetInteger("CurrentStatus", 5);
    m.Idle();
    m.Move();
    EXPECT_EQ(Var(z, "CurrentStatus"), 5);
    EXPECT_EQ(m.nextState, ZombieState::Dead);
    m.Howl();
    EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::Howl)) << "writes over the pending death";
}

// ---- the butcher ----------------------------------------------------------------------------------------------

TEST_F(BossManagerTest, ButcherStartsJumpingInAndRunning) {
    // The three variables are read before any request or frame, so binding the manager must have
    // written them.
    ZombieBase* z = Bound<ZombieBossButcher, ZombieButcherStateManager>();
    EXPECT_EQ(Var(z, "AppearType"), static_cast<int>(AnimAppearType::Jump));
    EXPECT_EQ(Var(z, "MoveType"), MoveRun1);
    EXPECT_EQ(Var(z, "CurrentState"), static_cast<int>(StateManagerID::Butcher));
    // Nothing is stepped between this request and the checks, so the state, the Appear lock and
    // the graph's entrance state must all be in place when Appear returns.
    z->stateManager->Appear(AnimAppearType::Jump);
    EXPECT_EQ(z->stateManager->currentState, ZombieState::Appear);
    EXPECT_TRUE(z->stateManager->IsLock(AnimLock::Appear));
    EXPECT_EQ(StateName(z), "Butcher.AppearJump");
}

// The opposite of the troll's Howl, which any lock refuses: the butcher's goes through with both a
// lock and a pending Move in the way, and leaves the lock mask at 4.
TEST_F(BossManagerTest, ButcherHowlIsTakenUnderLocksAndOverAPendingRequest) {
    ZombieBase* z = Bound<ZombieBossButcher, ZombieButcherStateManager>();
    ZombieStateManager& m = *z->stateManager;
    m.SetLock(AnimLock::Attacking);
    m.nextState = ZombieState::Move;
    m.Howl();
    EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::Howl));
    EXPECT_EQ(m.curLock, kAttacking);
}

// Entering the howl switches the move type to the running attack and then asks for a move. The
// switch happens in both rows; the lock decides only whether the status goes on from Howl to Move.
TEST_F(BossManagerTest, ButcherHowlTurnsIntoTheRunningAttackWhenTheMoveIsTaken) {
    const struct {
        const char* name;
        int locks;
        int status;
    } cases[] = {{"no lock: the move follows", 0, static_cast<int>(ZombieState::Move)},
                 {"locked: the move is refused", kAttacking, static_cast<int>(ZombieState::Howl)}};
    for (const auto& c : cases) {
        // A new boss for each row, because the first row leaves the move type at MoveRunAttack and
        // the second could then pass without any change. A fresh one starts at MoveRun1.
        ZombieBase* z = Bound<ZombieBossButcher, ZombieButcherStateManager>();
        ZombieStateManager& m = *z->stateManager;
        m.curLock = c.locks;
        // Stands for the Howl request that led here. In the locked row this value must survive,
        // which shows that the follow-up move was refused.
        z->animManager->SetInteger("CurrentStatus", static_cast<int>(ZombieState::Howl));
        m.OnStateChanged(Named("Butcher.Idle"), Named("Butcher.Howl"));
        EXPECT_EQ(m.currentState, ZombieState::Howl) << c.name;
        EXPECT_EQ(m.moveType, MoveRunAttack) << c.name;
        EXPECT_EQ(Var(z, "MoveType"), MoveRunAttack) << c.name;
        EXPECT_EQ(Var(z, "CurrentStatus"), c.status) << c.name;
    }
}

TEST_F(BossManagerTest, ButcherBackToIdleReleasesLocksAndCallsTheBoss) {
    // An arena of two attack positions, so that the boss's answer to a finished attack can be seen: it moves on
    // to the other position.
    auto* arenaObject = dg::GameObject::Create("Arena");
    auto* arena = arenaObject->AddComponent<ButcherPositionManager>();
    // Two positions are enough to see the callback: a boss that moves on from index 0 ends at 1,
    // and one that wasn't called stays at 0.
    for (float x : {0.f, 5.f}) {
        auto* pos = dg::GameObject::Create("Pos");
        pos->transform()->set_position({x, 0, 20});
        arena->GunAttackPos.emplace_back(pos->transform());
    }
    // In the first row the mask goes from 36 (4 + 32) to 4: the Appear bit is dropped on reaching
    // Idle, the Attacking bit is not. Attacks and the stagger move the target on, entrances and a
    // plain move don't, and only the stagger resets isDrewBack.
    const struct {
        const char* previous;
        int locksBefore;
        int locksAfter;
        int targetAfter; // the boss's target after its callback (from 0)
        bool knockBackAfter;
    } cases[] = {
        {"Butcher.AttackGun1", kAttacking | kAppear, kAttacking, 1, true},  // the Appear lock goes too
        {"Butcher.AttackKnife1", kAttacking, kAttacking, 1, true},
        {"Butcher.BeHit2", kBeHitting, 0, 1, false},                         // far from the player: on it goes
        {"Butcher.AppearJump", kAppear, 0, 0, true},
        {"Butcher.AppearAngry", kAppear, 0, 0, true},
        {"Butcher.Move", kAttacking, kAttacking, 0, true},
    };
    for (const auto& c : cases) {
        auto* b = Bound<ZombieBossButcher, ZombieButcherStateManager>();
        // Target and isDrewBack start at values the callback would change, so a row that expects 0
        // and true proves that nothing touched them.
        b->CurTargetIndex = 0;
        b->isDrewBack = true;
        b->transform()->set_position({0, 0, 100}); // far beyond the safe distance of the player at the origin
        ZombieStateManager& m = *b->stateManager;
        m.curLock = c.locksBefore;
        m.OnStateChanged(Named(c.previous), Named("Butcher.Idle"));
        EXPECT_EQ(m.currentState, ZombieState::Idle) << c.previous;
        EXPECT_EQ(m.curLock, c.locksAfter) << c.previous;
        EXPECT_EQ(b->CurTargetIndex, c.targetAfter) << c.previous;
        EXPECT_EQ(b->isDrewBack, c.knockBackAfter) << c.previous;
    }
}

TEST_F(BossManagerTest, ButcherStaggersByCause) {
    const struct {
        AnimSkill skill;
        const char* state;
    } cases[] = {{AnimSkill::Butcher1, "Butcher.BeHit1"}, {AnimSkill::Butcher2, "Butcher.BeHit2"}};
    for (const auto& c : cases) {
        auto* b = Bound<ZombieBossButcher, ZombieButcherStateManager>();
        // Bound leaves the boss not started; here it is switched on because the stagger is reached
        // by stepping frames, not by a hand-made notice.
        b->isStartedAction = true;
        // The butcher's graph starts in its entrance; the stagger comes from any state.
        b->stateManager->Appear(AnimAppearType::Jump);
        // The entrance has just set the Appear lock, so it is released to let the hit arrive with
        // no lock held.
        b->stateManager->UnLockAll();
        b->stateManager->BeHit(ZombiePart::None, c.skill, false);
        // The lock is taken by the request itself, before the graph has moved a single frame.
        EXPECT_TRUE(b->stateManager->IsLock(AnimLock::BeHitting));
        // Stops on the frame the expected state is reached, so the checks below see the reaction
        // just begun. If ten frames aren't enough, the name check fails.
        for (int i = 0; i < 10 && StateName(b) != c.state; ++i) dg::Engine::Step();
        EXPECT_EQ(StateName(b), c.state) << "the graph plays the stagger the cause names";
        EXPECT_EQ(b->stateManager->currentState, ZombieState::BeHit);
        EXPECT_EQ(Var(b, "ActionSkill"), 0) << "cleared once the reaction plays";
        // Bosses of earlier rows stay in the scene, so this one is switched off again to keep it
        // from acting while the next row steps its frames.
        b->isStartedAction = false;
    }
}

} // namespace
