// The crawler's, the shield bearer's and the single-layer kinds' state managers: every part and cause a hit or a
// death can carry played to its end on each kind's generated graph, the kinds' own rules (the toad's deaf ear,
// the boss's throw, the names the ceiling crawler and the Desmodus answer to), and the shield bearer's changes
// of kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "zombie_body/ZombieEquipment.h"
#include "zombies/StateManagerFixture.h"
#include "zombies/state_managers/ZombieBoomerStateManager.h"
#include "zombies/state_managers/ZombieBossStateManager.h"
#include "zombies/state_managers/ZombieCeilingStateManager.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"
#include "zombies/state_managers/ZombieDesmodusStateManager.h"
#include "zombies/state_managers/ZombieDogStateManager.h"
#include "zombies/state_managers/ZombieShieldStateManager.h"
#include "zombies/state_managers/ZombieToadStateManager.h"

namespace {

using namespace KelProject;

// The eleven parts of the body itself. The shield is left out because a hit on it follows rules of
// its own, tested further down.
constexpr ZombiePart kParts[] = {
    ZombiePart::Head,         ZombiePart::BodyUpper,    ZombiePart::BodyBelow,     ZombiePart::LeftArmUpper,
    ZombiePart::LeftArmBelow, ZombiePart::RightArmUpper, ZombiePart::RightArmBelow, ZombiePart::LeftLegUpper,
    ZombiePart::LeftLegBelow, ZombiePart::RightLegUpper, ZombiePart::RightLegBelow};

// Makes the animation info that a graph would report, so a test can call OnStateChanged by hand
// and name the states it leaves and enters.
AnimationInfo Named(const char* name) { return AnimationInfo{name, 1.f}; }

// Bound is made public because the binding lambdas reach it through a KindStateManagerTest
// reference. C++ does not let a derived test class use a protected member through a reference to
// its base.
class KindStateManagerTest : public StateManagerTest {
public:
    using StateManagerTest::Bound; // for the tables of kinds below

protected:
    // Steps until the graph is back in idle with the hit released; false when it stays locked.
    static bool HitPlaysOut(ZombieBase* z, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            dg::Engine::Step();
            // Read from the zombie again after each step, since a change of kind puts another
            // manager in its place.
            const ZombieStateManager* m = z->stateManager.get();
            // All three conditions are needed. Idle alone also holds before the graph has left it,
            // and after an earlier hit the previous state is still BeHit. Only the lock, which the
            // request sets at once, tells that the new hit has not yet been played.
            if (m->currentState == ZombieState::Idle && m->prevState == ZombieState::BeHit &&
                !m->IsLock(AnimLock::BeHitting))
                return true;
        }
        return false;
    }
};

// One row of the test below: how to get a zombie with the kind's manager, and which requests to
// put to it.
struct Kind {
    const char* name;
    std::function<ZombieBase*(KindStateManagerTest&)> bind;
    std::vector<AnimAttackType> attacks; // the types its zombie passes
    bool reactsToHits;
};

TEST_F(KindStateManagerTest, EveryPartAndCauseAKindCanBeHitOrKilledByPlaysOnItsGraph) {
    // A part or cause whose reaction the graph lacks, or names so that the manager does not know it, leaves
    // the zombie locked in a hit for the rest of its life: it would never walk or attack again.
    const Kind kinds[] = {
        {"crawler", [](KindStateManagerTest& t) { return t.Bound<ZombieCrawlStateManager>(); },
         {AnimAttackType::LeftHandDown, AnimAttackType::LeftHandUp}, true},
        {"shield bearer", [](KindStateManagerTest& t) { return t.Bound<ZombieShieldStateManager>(); },
         {AnimAttackType::LeftHandDown}, true},
        {"dog", [](KindStateManagerTest& t) { return t.Bound<ZombieDogStateManager>(); }, {AnimAttackType::Head}, true},
        {"boomer", [](KindStateManagerTest& t) { return t.Bound<ZombieBoomerStateManager>(); },
         {AnimAttackType::Head}, true},
        {"toad", [](KindStateManagerTest& t) { return t.Bound<ZombieToadStateManager>(); }, {AnimAttackType::Head},
         false},
    };
    const AnimSkill causes[] = {AnimSkill::Fire, AnimSkill::Ice, AnimSkill::Lightning, AnimSkill::OnFire1,
                                AnimSkill::OnFire3};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // One zombie goes through the whole sequence of hits, move, attacks and death. Each
        // request therefore also shows that the one before it left the manager free, and the death
        // has to come last.
        ZombieBase* z = k.bind(*this);
        ZombieStateManager* m = z->stateManager.get();
        if (k.reactsToHits) {
            // Parts are tried without a cause, and causes on one fixed part. That makes 11 + 5 =
            // 16 hits for each kind that reacts, instead of the 55 of every pairing.
            for (ZombiePart part : kParts) {
                m->BeHit(part, AnimSkill::None, false);
                // Checked before any step: the request itself must take the lock, or HitPlaysOut
                // could take the end of the previous hit for the end of this one.
                ASSERT_TRUE(m->IsLock(AnimLock::BeHitting)) << "hit on part " << static_cast<int>(part);
                ASSERT_TRUE(HitPlaysOut(z)) << "hit on part " << static_cast<int>(part) << " ends in "
                                            << m->currentAnimationInfo.stateName;
            }
            for (AnimSkill cause : causes) {
                m->BeHit(ZombiePart::BodyUpper, cause, false);
                ASSERT_TRUE(m->IsLock(AnimLock::BeHitting)) << "hit by cause " << static_cast<int>(cause);
                ASSERT_TRUE(HitPlaysOut(z)) << "hit by cause " << static_cast<int>(cause) << " ends in "
                                            << m->currentAnimationInfo.stateName;
            }
        }
        m->Move();
        ASSERT_TRUE(StepUntil(z, ZombieState::Move)) << "it moves";
        for (AnimAttackType type : k.attacks) {
            m->Attack(type);
            ASSERT_TRUE(StepUntil(z, ZombieState::Attack)) << "attack type " << static_cast<int>(type);
            ASSERT_TRUE(StepUntil(z, ZombieState::Idle));
            // Being back in idle does not free the zombie yet, as the lock outlasts the animation
            // by the attack interval. The next request has to wait for it, and the limit of 60
            // steps turns a lock that never ends into a failure.
            for (int i = 0; i < 60 && m->IsLock(); ++i) dg::Engine::Step(); // the attack interval
            ASSERT_FALSE(m->IsLock()) << "the attack interval ends";
        }
        m->Dead(ZombiePart::LeftLegBelow, AnimSkill::None, AnimStrength::Normal);
        ASSERT_TRUE(StepUntil(z, ZombieState::Dead)) << "it dies";
        // ActionPart carries the request to the graph. It has to be back at 0 once the death
        // plays, or the same request would still stand.
        EXPECT_EQ(Var(z, "ActionPart"), 0) << "the death is not restarted";
    }
}

// The plus signs turn the lambdas into plain function pointers. Each lambda has a type of its own,
// and the braced list needs one common type.
TEST_F(KindStateManagerTest, ASpecialStateDeathFindsADeathStateOnEveryOneLayerGraph) {
    // A zombie dying while it changes kind has neither part nor a cause the layers name (SpecState).
    for (auto bind : {+[](KindStateManagerTest& t) { return t.Bound<ZombieShieldStateManager>(); },
                      +[](KindStateManagerTest& t) { return t.Bound<ZombieDogStateManager>(); },
                      +[](KindStateManagerTest& t) { return t.Bound<ZombieCrawlStateManager>(); }}) {
        ZombieBase* z = bind(*this);
        // The lock is what marks the change of kind as under way. Together with a death that has
        // no part and no cause, it makes Dead write SpecState in place of the None it was given.
        z->stateManager->SetLock(AnimLock::ChangingState);
        z->stateManager->Dead(ZombiePart::None, AnimSkill::None, AnimStrength::Normal);
        EXPECT_EQ(Var(z, "ActionSkill"), static_cast<int>(AnimSkill::SpecState));
        EXPECT_TRUE(StepUntil(z, ZombieState::Dead)) << typeid(*z->stateManager).name();
    }
}

TEST_F(KindStateManagerTest, AToadNeverReactsToAHitByRequest) {
    ZombieBase* z = Bound<ZombieToadStateManager>();
    ZombieStateManager* m = z->stateManager.get();
    // Remembered before the hit, so the check is that the request leaves the status alone,
    // whatever value the graph started with.
    const int status = Var(z, "CurrentStatus");
    m->BeHit(ZombiePart::Head, AnimSkill::Fire, false);
    EXPECT_EQ(m->curLock, 0);
    EXPECT_EQ(m->nextState, ZombieState::None);
    EXPECT_EQ(Var(z, "CurrentStatus"), status);
    EXPECT_EQ(Var(z, "ActionPart"), 0);
    // Its two states of its own come only from its graph, and no request writes them.
    m->OnStateChanged(Named("Toad.Idle"), Named("Toad.Stand"));
    EXPECT_EQ(static_cast<int>(m->currentState), 21);
    m->OnStateChanged(Named("Toad.Stand"), Named("Toad.ToEarth"));
    EXPECT_EQ(static_cast<int>(m->currentState), 22);
    // The state entered by the first call must have moved to prevState with the second.
    EXPECT_EQ(m->prevState, ZombieState::Stand);
}

TEST_F(KindStateManagerTest, TheBossThrowsOnlyUnlockedAndStaysLockedForTheIntervalAfterTheThrow) {
    ZombieBase* z = Bound<ZombieBossStateManager>();
    ZombieStateManager* m = z->stateManager.get();
    // Any lock will do here; one that has nothing to do with attacking shows that Throw looks at
    // all of them.
    m->SetLock(AnimLock::Jumping);
    m->Throw(AnimAttackType::LeftHandDown);
    EXPECT_EQ(m->nextState, ZombieState::None) << "refused on any lock";
    EXPECT_NE(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::Throw));
    m->UnLockAll();
    // A different attack type from the refused throw, so the AttackType checked below can only
    // come from this request.
    m->Throw(AnimAttackType::LeftHandUp);
    // Compares the whole mask: the throw takes the attack lock and no other bit.
    EXPECT_EQ(m->curLock, kAttacking);
    EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::Throw));
    EXPECT_EQ(Var(z, "AttackType"), static_cast<int>(AnimAttackType::LeftHandUp));
    ASSERT_TRUE(StepUntil(z, ZombieState::Throw));
    ASSERT_TRUE(StepUntil(z, ZombieState::Idle));
    EXPECT_TRUE(m->IsLock()) << "the attack interval follows the throw";
    dg::Engine::Step(40); // 500 ms
    EXPECT_FALSE(m->IsLock());
}

TEST_F(KindStateManagerTest, EachKindAnswersOnlyToItsOwnLayerNames) {
    // Each row feeds one state change to a fresh manager. The pairs show how narrow the names are:
    // the ceiling crawler answers to BeHitCC.OnFire1, while the Desmodus ignores it and still
    // answers to DeadCC.Lightning. The lambdas need the word template because the type of t is
    // known only when they are instantiated.
    const struct {
        const char* kind;
        std::function<ZombieStateManager*(KindStateManagerTest&)> bind;
        const char* previous;
        const char* entered;
        ZombieState expected; // None: nothing changes
    } cases[] = {
        {"ceiling", [](auto& t) { return t.template Bound<ZombieCeilingStateManager>()->stateManager.get(); },
         "CrawlCeiling.Move", "BeHitCC.OnFire1", ZombieState::BeHit},
        {"desmodus", [](auto& t) { return t.template Bound<ZombieDesmodusStateManager>()->stateManager.get(); },
         "Desmodus.Move", "BeHitCC.OnFire1", ZombieState::None},
        {"desmodus", [](auto& t) { return t.template Bound<ZombieDesmodusStateManager>()->stateManager.get(); },
         "Desmodus.Move", "DeadCC.Lightning", ZombieState::Dead},
        {"ceiling", [](auto& t) { return t.template Bound<ZombieCeilingStateManager>()->stateManager.get(); },
         "BeHitCC.OnFire2", "DeadCC.Fire", ZombieState::Dead},
        {"boss", [](auto& t) { return t.template Bound<ZombieBossStateManager>()->stateManager.get(); },
         "Boss.Idle", "Boss.AttackRightHand", ZombieState::Attack},
        {"boss", [](auto& t) { return t.template Bound<ZombieBossStateManager>()->stateManager.get(); },
         "Boss.Idle", "BeHitBoss.OnFire1", ZombieState::None},
        {"dog", [](auto& t) { return t.template Bound<ZombieDogStateManager>()->stateManager.get(); },
         "Dog.Idle", "BeHitDog.Body", ZombieState::None},
        {"crawler", [](auto& t) { return t.template Bound<ZombieCrawlStateManager>()->stateManager.get(); },
         "Crawl.Move", "BeHitCrawl.OnFire2", ZombieState::BeHit},
        {"shield", [](auto& t) { return t.template Bound<ZombieShieldStateManager>()->stateManager.get(); },
         "BringShield.Move", "BeHitBS.Shield", ZombieState::BeHit},
    };
    for (const auto& c : cases) {
        ZombieStateManager* m = c.bind(*this);
        // No row expects Move, so an ignored name shows as Move left standing, and an accepted one
        // as a visible change.
        m->currentState = ZombieState::Move;
        // Set to a real part so that its clearing can be seen; None from the start would prove
        // nothing.
        m->actionPart = ZombiePart::Head;
        m->OnStateChanged(Named(c.previous), Named(c.entered));
        const ZombieState expected = c.expected == ZombieState::None ? ZombieState::Move : c.expected;
        EXPECT_EQ(m->currentState, expected) << c.kind << " entering " << c.entered;
        if (c.expected == ZombieState::BeHit || c.expected == ZombieState::Dead)
            EXPECT_EQ(m->actionPart, ZombiePart::None) << c.kind << " " << c.entered << " clears the part";
    }
}

// ---- the shield bearer -------------------------------------------------------------------------------------

TEST_F(KindStateManagerTest, AShieldTakesAHitOnItAloneWhateverItsCause) {
    ZombieBase* shieldBearer = Bound<ZombieShieldStateManager>();
    ZombieBase* walker = Walker();
    // The same hit goes to both, so the different locks below come from the managers alone.
    for (ZombieBase* z : {shieldBearer, walker}) z->stateManager->BeHit(ZombiePart::Shield, AnimSkill::Fire, false);
    EXPECT_EQ(shieldBearer->stateManager->curLock, 0) << "no hit reaction: the shield takes it";
    EXPECT_EQ(walker->stateManager->curLock, kBeHitting) << "the common form reacts to a shield hit with a cause";
    // An exploding shield hit while a change is under way is an ordinary shield hit, refused too.
    ZombieStateManager* m = shieldBearer->stateManager.get();
    m->SetLock(AnimLock::ChangingState);
    m->BeHit(ZombiePart::Shield, AnimSkill::None, true);
    // The mask is still exactly the lock set above, and no next manager has been chosen: the
    // running change is neither restarted nor redirected.
    EXPECT_EQ(m->curLock, kChanging);
    EXPECT_EQ(m->nextStateManager, StateManagerID::None);
    // A death during the change is an ordinary one: ChangingState stays.
    m->Dead(ZombiePart::Head, AnimSkill::None, AnimStrength::Normal);
    // The locks are bits, so the death adds its own to the one of the change. Since this death
    // names a part, that part reaches the graph, unlike a death with neither part nor cause, which
    // becomes SpecState.
    EXPECT_EQ(m->curLock, kChanging | kBeingDead);
    EXPECT_EQ(Var(shieldBearer, "ActionPart"), 1);
}

TEST_F(KindStateManagerTest, AnExplodingHitChangesTheShieldBearerIntoAWalkerOrACrawler) {
    const struct {
        const char* name;
        ZombiePart part;
        StateManagerID to;
        // 0 means that the speed must stay as it was before the hit. Otherwise it is a share of
        // originalSpeed: a crawler with an original speed of 2 would move at 0.6.
        float speedFactor; // of the zombie's base speed after the change
    } cases[] = {
        {"exploding shield", ZombiePart::Shield, StateManagerID::Normal, 0.f},
        {"exploding leg", ZombiePart::RightLegBelow, StateManagerID::Crawl, 0.3f},
    };
    for (const auto& c : cases) {
        ZombieBase* z = Bound<ZombieShieldStateManager>();
        // Read before the hit, as the baseline for the change that must not touch the speed.
        const float speed = z->moveSpeed;
        z->stateManager->BeHit(c.part, AnimSkill::None, true);
        EXPECT_EQ(Var(z, "CurrentStatus"), static_cast<int>(ZombieState::ChangeState)) << c.name;
        // The request only tells the graph which kind is wanted. The manager is replaced later,
        // while the graph plays, which is why the loop below has to step.
        EXPECT_EQ(Var(z, "NextState"), static_cast<int>(c.to)) << c.name;
        EXPECT_TRUE(z->stateManager->IsLock(AnimLock::ChangingState)) << c.name;
        bool changed = false;
        for (int i = 0; i < 400 && !changed; ++i) {
            dg::Engine::Step();
            // Asked through the zombie each time, because the change swaps the manager object; a
            // pointer taken before it would not show the new kind.
            changed = z->stateManager->Kind() == c.to;
        }
        ASSERT_TRUE(changed) << c.name << " stays in " << z->stateManager->currentAnimationInfo.stateName;
        // The old manager held ChangingState. A lock carried over would keep the new kind from
        // acting, with no animation of its own left to release it.
        EXPECT_EQ(z->stateManager->curLock, 0) << c.name << ": the new kind starts unlocked";
        EXPECT_EQ(z->stateManager->currentState, ZombieState::Idle) << c.name;
        EXPECT_FLOAT_EQ(z->moveSpeed, c.speedFactor > 0.f ? c.speedFactor * z->originalSpeed : speed) << c.name;
    }
}

TEST_F(KindStateManagerTest, AShieldBearerDyingDuringTheChangeKeepsItsManager) {
    ZombieBase* z = Bound<ZombieShieldStateManager>();
    ZombieStateManager* m = z->stateManager.get();
    m->BeHit(ZombiePart::Shield, AnimSkill::None, true);
    // The death arrives between the request for the change and its completion, with no step in
    // between.
    m->Dead(ZombiePart::Head, AnimSkill::None, AnimStrength::Normal);
    // Reports by hand that the graph has entered the state on the walker's side of the change; the
    // call further down does the same for the crawler's side. Neither may swap the manager of a
    // dying zombie.
    m->OnStateChanged(Named("BringShield.Idle"), Named("BringShield.NormalIde"));
    EXPECT_EQ(z->stateManager.get(), m) << "the dying body is not handed to the walker";
    // The hit had written the wanted kind here, and the death must have withdrawn it.
    EXPECT_EQ(Var(z, "NextState"), 0);
    EXPECT_TRUE(m->IsLock(AnimLock::ChangingState));
    m->OnStateChanged(Named("BringShield.BeforeCrawl"), Named("BringShield.CrawlIde"));
    EXPECT_EQ(z->stateManager.get(), m);
}

} // namespace
