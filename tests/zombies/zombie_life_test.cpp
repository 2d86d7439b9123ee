// A zombie's life on the real templates and graphs: set-up from its record over seven physics steps and the
// start on the eighth, hits by part with the reaction a frame later, armour, burning, freezing and slow motion,
// death and its announcements, the dissolve and the return to the pool, and the walk and attack.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "ZombieFixture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigZombie.h"
#include "game/KelSystem.h"

namespace {

using namespace zombie_test;
using KelProject::AnimLock;
using KelProject::InitState;
using KelProject::ZombieLivingState;
using KelProject::ZombieState;

// One NaN or infinite component is enough to fail it, which is how the walk tests notice a
// direction computed from a zero or broken distance.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each test takes a zombie from the pool, acts on it, and steps the engine by hand. Timing is
// therefore checked in exact frames, and announcements are read from zombieLog rather than from
// the zombie.
class ZombieLifeTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Homeless);
        // A static counter outlives the fixture, so the streak of an earlier test would otherwise
        // carry over into this one.
        KelProject::KelSystem::headShotContinuously = 0;
    }

    // hat and shield are the hit points of the pieces themselves, apart from the zombie's own; 0
    // means that the piece is not worn.
    std::shared_ptr<ZombieSpawned> Wearing(std::int32_t hp, std::int32_t hat, std::int32_t shield) {
        auto record = Record(ZombieModel::Homeless, hp);
        record->zombieConfig->hat = hat;
        record->zombieConfig->shield = shield;
        return record;
    }
};

// A start asked for too early is refused but remembered, along with its place, and tried again as
// the set-up advances. That is why the zombie leaves its hidden place on the eighth step without a
// second call.
TEST_F(ZombieLifeTest, SetUpTakesSevenPhysicsStepsAndTheStartSucceedsOnTheEighth) {
    ZombieBase* z = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 100), Gameplay::ZOMBIE_HIDDEN_PLACE);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_INITIALIZING);
    EXPECT_EQ(z->initZombieState, InitState::INIT_STEP_BASE_1);
    EXPECT_FALSE(z->StartAction(KelProject::AppearanceType::Normal, Vector3(0, 0, 10), 180.f));
    EXPECT_TRUE(z->willStartAction);
    // The start stays pending through all seven steps, and a retry that fails must not announce
    // anything.
    for (int step = 1; step <= 7; ++step) {
        dg::Engine::Step();
        EXPECT_FALSE(z->isStartedAction) << "step " << step;
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Spawn), 0) << "step " << step;
    }
    EXPECT_EQ(z->initZombieState, InitState::INIT_END);
    ASSERT_TRUE(z->stateManager) << "the kind's step bound the walker's manager";
    dg::Engine::Step();
    EXPECT_TRUE(z->isStartedAction);
    EXPECT_FALSE(z->willStartAction);
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_LIVING);
    EXPECT_TRUE(z->transform()->position() == Vector3(0, 0, 10));
    // The 20 extra steps would reveal a start that keeps being retried after it has succeeded.
    dg::Engine::Step(20);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Spawn), 1) << "posted once, not at each retry";
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Appear), 1) << "no entrance: it appears at once";
}

// With no start pending, the set-up stops before its end and holds there, with the collider off
// and the eyes hidden. 30 steps are far more than the seven it needs, so it is waiting and not
// merely slow.
TEST_F(ZombieLifeTest, AZombieNeverStartedWaitsAtTheLastSetUpStep) {
    ZombieBase* z = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 100), Gameplay::ZOMBIE_HIDDEN_PLACE);
    dg::Engine::Step(30);
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_INIT_PENDING);
    EXPECT_EQ(z->initZombieState, InitState::INIT_STEP_SUB_3);
    EXPECT_TRUE(z->transform()->position() == Gameplay::ZOMBIE_HIDDEN_PLACE);
    EXPECT_FALSE(z->GetComponent<dg::BoxCollider>()->enabled());
    EXPECT_FALSE(z->eyesVisible);
    // Its start then comes through: LIVING at once, the set-up's last step on the next physics step.
    z->StartAction(KelProject::AppearanceType::Normal, Vector3(0, 0, 5), 0.f);
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_LIVING);
    dg::Engine::Step(2);
    EXPECT_TRUE(z->isStartedAction);
    EXPECT_TRUE(z->GetComponent<dg::BoxCollider>()->enabled());
    EXPECT_TRUE(z->eyesVisible);
}

// The record's hit points hold right after the spawn, but armour and scale appear with the first
// physics step, so the checks come in two groups around that step.
TEST_F(ZombieLifeTest, SetUpTakesHitPointsArmourAndBodyFromTheRecord) {
    struct Case {
        const char* name;
        std::int32_t hp, hat, shield;
        float size, fat;
        std::int32_t totalHP, hatId, shieldId;
        Vector3 scale;
    };
    // A piece is heavy from five times the zombie's hit points: at 10, a hat of 40 gets id 1 and
    // one of 50 gets id 2, while shields of 49 and 50 get 3 and 4. Five times INT32_MAX does not
    // fit in 32 bits, so the limitless zombie guards that comparison. Size sets the height and
    // size times fat the width: 1.2 * 0.5 = 0.6.
    const Case cases[] = {
        {"plain", 100, 0, 0, 1.f, 1.f, 100, 0, 0, {1, 1, 1}},
        {"no hit points means no limit", 0, 0, 0, 1.f, 1.f, INT32_MAX, 0, 0, {1, 1, 1}},
        {"negative hit points too", -5, 0, 0, 1.f, 1.f, INT32_MAX, 0, 0, {1, 1, 1}},
        {"light hat under five times", 10, 40, 0, 1.f, 1.f, 10, 1, 0, {1, 1, 1}},
        {"heavy hat at five times", 10, 50, 0, 1.f, 1.f, 10, 2, 0, {1, 1, 1}},
        {"light shield", 10, 0, 49, 1.f, 1.f, 10, 0, 3, {1, 1, 1}},
        {"heavy shield", 10, 0, 50, 1.f, 1.f, 10, 0, 4, {1, 1, 1}},
        {"both on a limitless zombie", 0, 50, 9999, 1.f, 1.f, INT32_MAX, 1, 3, {1, 1, 1}},
        {"size and fat", 100, 0, 0, 1.2f, 0.5f, 100, 0, 0, {0.6f, 1.2f, 0.6f}},
        {"a broken size keeps the body", 100, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0.f, 100, 0, 0,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto record = Wearing(c.hp, c.hat, c.shield);
        record->zombieConfig->damage = 17;
        record->zombieConfig->size = c.size;
        record->zombieConfig->fat = c.fat;
        // The health bias is not applied to the hit points.
        dg::Transform* t = pool->SpawnZombieType(ZombieModel::Homeless, record, Vector3(), true, 3.f);
        ASSERT_NE(t, nullptr) << c.name;
        ZombieBase* z = t->gameObject()->GetComponent<ZombieBase>();
        EXPECT_EQ(z->totalHP, c.totalHP) << c.name;
        EXPECT_EQ(z->curTotalHP, c.totalHP) << c.name;
        EXPECT_EQ(z->damage, 17) << c.name;
        // Compares the pointers: the zombie holds the very record it was spawned with.
        EXPECT_EQ(z->zombieInfo, record) << c.name;
        dg::Engine::Step(); // set-up step 1 puts the armour on and sizes the body
        EXPECT_EQ(z->hatId, c.hatId) << c.name;
        EXPECT_EQ(z->shieldId, c.shieldId) << c.name;
        EXPECT_TRUE(t->localScale() == c.scale) << c.name << ": " << t->localScale().x << ", " << t->localScale().y;
        Equipment* hat = z->zombieEquipment->HatEquip.get();
        Equipment* shield = z->zombieEquipment->ShieldEquip.get();
        EXPECT_EQ(hat != nullptr, c.hat > 0) << c.name;
        EXPECT_EQ(shield != nullptr, c.shield > 0) << c.name;
        if (hat) EXPECT_EQ(hat->totalHp, c.hat) << c.name;
        if (shield) EXPECT_EQ(shield->totalHp, c.shield) << c.name;
        // The pool may hand this zombie to the next case, so a hat, shield or scale left from one
        // row would show in the row after it.
        pool->Return(*z);
    }
}

// A zombie table that failed to load stays in the catalogue as a table that never loaded: a zombie still sets up
// from its record (no armour from the table), it does not raise out of the spawn.
TEST_F(ZombieLifeTest, SetUpGoesOnWhenTheZombieTableFailedToLoad) {
    auto& catalogue = KelProject::ConfigManager::instance();
    // The catalogue is shared by the whole program. The table is put back before the first ASSERT,
    // because a failing ASSERT leaves the test at once and later tests would then run on the empty
    // table.
    auto shipped = catalogue.configZombie;
    catalogue.configZombie = std::make_shared<KelProject::ConfigZombie>();
    ZombieBase* z = nullptr;
    // The assignment sits inside the macro, so an exception leaves z null and the ASSERT below
    // stops the test before z is read.
    EXPECT_NO_THROW(z = Started(ZombieModel::Homeless, 80));
    catalogue.configZombie = shipped;
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->curTotalHP, 80);
    EXPECT_EQ(z->armor, 0);
    EXPECT_EQ(z->attackSpeed, 0);
}

// A head shot of 30 takes 60 and leaves 40 of 100. INT32_MAX doubled does not fit in 32 bits, so
// the sum has to stop at the largest value and still take a limitless zombie to exactly 0. Armour
// and stone hits leave the zombie's own hit points alone.
TEST_F(ZombieLifeTest, GunHitsByPart) {
    struct Case {
        const char* name;
        ZombiePart part;
        std::int32_t hp, damage, left;
        bool streakKept; // the head-shot streak survives the hit
    };
    const Case cases[] = {
        {"a head shot counts double", ZombiePart::Head, 100, 30, 40, true},
        {"upper body", ZombiePart::BodyUpper, 100, 30, 70, false},
        {"a limb", ZombiePart::LeftArmUpper, 100, 30, 70, false},
        {"negative damage never heals", ZombiePart::Head, 100, -10, 100, true},
        {"no hit points below zero", ZombiePart::BodyUpper, 100, 500, 0, false},
        {"a doubled largest hit on the largest hit points saturates", ZombiePart::Head, 0, INT32_MAX, 0, true},
        {"a hat hit spares the zombie and the streak", ZombiePart::Hat, 100, 10, 100, true},
        {"a shield hit spares the zombie, not the streak", ZombiePart::Shield, 100, 10, 100, false},
        {"a stone hit does nothing", ZombiePart::Stone, 100, 10, 100, true},
    };
    for (const Case& c : cases) {
        ZombieBase* z = Started(ZombieModel::Homeless, c.hp);
        // Any value but 0 shows a reset, and comparing with exactly 3 also catches a hit that
        // raises the streak by itself.
        KelProject::KelSystem::headShotContinuously = 3;
        z->BeHit(c.damage, c.part, Vector3(), Vector3(0, 0, 1), false, false);
        EXPECT_EQ(z->curTotalHP, c.left) << c.name;
        EXPECT_EQ(KelProject::KelSystem::headShotContinuously == 3, c.streakKept) << c.name;
        pool->Return(*z);
    }
}

// Three hits of 20 fall on a piece of 30: the first leaves 10, the second breaks it, and the third
// finds it already broken. The 10 points left over from the second hit do not pass on to the
// zombie, which keeps its 100.
TEST_F(ZombieLifeTest, ArmourTakesItsHitsAndBreaksOnce) {
    for (ZombiePart part : {ZombiePart::Hat, ZombiePart::Shield}) {
        const std::string name = part == ZombiePart::Hat ? "hat" : "shield";
        // Counts and the last entry are read for each piece, so the hat's messages must be gone
        // before the shield's turn.
        zombieLog.entries.clear();
        ZombieBase* z = Started(ZombieModel::Homeless, Wearing(100, part == ZombiePart::Hat ? 30 : 0,
                                                               part == ZombiePart::Shield ? 30 : 0));
        // Taken before the break, since breaking empties the equipment slot while the piece itself
        // lives on and flies off.
        Equipment* piece = part == ZombiePart::Hat ? z->hatPiece.get() : z->shieldPiece.get();
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        EXPECT_EQ(piece->curHp, 10) << name;
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::BrokenAmmor), 0) << name;
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::BrokenAmmor), 1) << name;
        const ZombieLog::Entry& broken = zombieLog.entries.back();
        EXPECT_EQ(broken.zombie, z) << name;
        EXPECT_EQ(broken.equip, piece) << name;
        // The reward reads the piece's full hit points.
        EXPECT_EQ(piece->totalHp, 30) << name;
        EXPECT_EQ(z->curTotalHP, 100) << name;
        EXPECT_TRUE(piece->isFlying()) << name << ": knocked off, not hidden";
        EXPECT_EQ(piece->transform()->parent(), nullptr) << name;
        // Both slots must be empty: one was never filled and the other was cleared by the break.
        EXPECT_EQ(z->zombieEquipment->HatEquip.get(), nullptr) << name;
        EXPECT_EQ(z->zombieEquipment->ShieldEquip.get(), nullptr) << name;
        // The piece is still in the scene as it flies, so its colliders are switched off to keep
        // it from catching further shots.
        for (const auto& c : piece->fastColliders) EXPECT_FALSE(c->isActive) << name;
        // Two frames are enough for a body hit to start its reaction, so a missing lock means that
        // none is coming.
        dg::Engine::Step(2);
        EXPECT_FALSE(z->stateManager->IsLock(AnimLock::BeHitting)) << name << ": armour hits play no reaction";
        pool->Return(*z);
    }
}

// What one zombie adds to a shot's hit list and count: worn armour stops a bullet that does not pierce (the
// entries behind it are cut), a piercing one counts every entry, and the limit cuts the list whatever the kind.
TEST_F(ZombieLifeTest, PenetrationCountsArmourAndTheLimit) {
    enum class Line { Head, Body };
    struct Case {
        const char* name;
        std::int32_t hat, shield;
        Line line;
        bool piercing;
        std::int32_t limit, countBefore;
        bool touched;
        std::int32_t count;
        std::size_t listed;
        const char* first; // the nearest entry's object
    };
    // The count goes on from countBefore and ends at count. With hat and head on the line, a plain
    // bullet lists the hat alone and a piercing one lists both, unless a limit of 1 cuts it back
    // to one entry. In the last row the count is already 2 of 2, so the call reports no touch and
    // lists nothing.
    const Case cases[] = {
        {"a bare head", 0, 0, Line::Head, false, 5, 0, true, 1, 1, "head"},
        {"a hat stops a plain bullet before the head", 30, 0, Line::Head, false, 5, 0, true, 1, 1, "hat"},
        {"a piercing bullet counts hat and head", 30, 0, Line::Head, true, 5, 0, true, 2, 2, "hat"},
        {"the limit cuts a piercing bullet", 30, 0, Line::Head, true, 1, 0, true, 1, 1, "hat"},
        {"a shield stops a plain bullet before the body", 0, 30, Line::Body, false, 5, 0, true, 1, 1, "shield"},
        {"a piercing bullet goes on through shield and body", 0, 30, Line::Body, true, 5, 0, true, 2, 2, "shield"},
        {"a count already at the limit tests nothing", 30, 0, Line::Head, true, 2, 2, false, 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieBase* z = Started(ZombieModel::Homeless, Wearing(100, c.hat, c.shield));
        ASSERT_NE(z, nullptr);
        // It has to stand still, because the line of fire is worked out from where its colliders
        // are now.
        z->walkSpeed = 0.f;
        dg::Engine::Step();
        const auto& headNode = z->headCollider->colliderNodes.front();
        const Vector3 ahead = z->transform()->forward();
        // The line runs from 5 in front of the collider's centre to 5 behind it, so it crosses
        // armour worn in front before the body part under it.
        const Vector3 through = c.line == Line::Head ? headNode.GetWorldCenter()
                                                     : z->bodyPart->fastCollider->colliderNodes.front().GetWorldCenter();
        std::vector<KelProject::BulletHit> hits;
        std::int32_t count = c.countBefore;
        EXPECT_EQ(z->IsBulletHit(through + ahead * 5.f, through - ahead * 5.f, 0.f, hits, c.limit, c.piercing, count),
                  c.touched);
        EXPECT_EQ(count, c.count);
        ASSERT_EQ(hits.size(), c.listed);
        // front() on an empty vector is undefined, so this case ends here, after giving its zombie
        // back.
        if (c.listed == 0) {
            pool->Return(*z);
            continue;
        }
        const dg::Transform* first = hits.front().hitObject.get();
        // A null expected stands for the shield. There the object hit need not be the piece
        // itself, so the check below looks upward for the Equipment it belongs to.
        const dg::Transform* expected = std::string(c.first) == "head" ? z->headCollider->transform()
                                        : std::string(c.first) == "hat" ? z->hatPiece->transform()
                                                                        : nullptr;
        if (expected) EXPECT_EQ(first, expected);
        else EXPECT_EQ(first->GetComponentInParent<Equipment>(), z->shieldPiece.get());
        pool->Return(*z);
    }
}

// Hit points fall inside BeHit, while the reaction is gathered and played later. Code that reads
// the animation state right after a hit therefore sees the old one.
TEST_F(ZombieLifeTest, HitReactionsComeAFrameLaterInOneBatch) {
    ZombieBase* z = Started(ZombieModel::Homeless, 1000);
    dg::Engine::Step(5);
    z->BeHit(1, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, false);
    z->BeHit(1, ZombiePart::LeftArmUpper, Vector3(), Vector3(0, 0, 1), false, false);
    EXPECT_EQ(z->curTotalHP, 998) << "HP drops at once";
    // Hit between frames (after frame k), the reaction comes in frame k + 2: the frame after the hit's frame.
    dg::Engine::Step();
    EXPECT_FALSE(z->stateManager->IsLock(AnimLock::BeHitting)) << "the reaction waits a frame";
    dg::Engine::Step();
    EXPECT_TRUE(z->stateManager->IsLock(AnimLock::BeHitting));
    EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName, "BeHit.BodyUpper") << "the first of the batch plays";
    // The arm hit played no clip of its own, yet it leaves the list together with the body hit.
    EXPECT_TRUE(z->_beHitPart.empty());

    // During the last-hit slow motion it waits two frames.
    ZombieBase* other = Started(ZombieModel::Homeless, 1000);
    // The same hit as above, but the lock now appears on the third step instead of the second.
    system->lastHit = KelProject::KelSystem::eLastHit::Run;
    other->BeHit(1, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, false);
    dg::Engine::Step(2);
    EXPECT_FALSE(other->stateManager->IsLock(AnimLock::BeHitting));
    dg::Engine::Step();
    EXPECT_TRUE(other->stateManager->IsLock(AnimLock::BeHitting));
    system->lastHit = KelProject::KelSystem::eLastHit::End;
}

// Freezing stops the reactions but not the gathering of hits, so parts hit during the freeze are
// kept for later.
TEST_F(ZombieLifeTest, AFrozenZombieKeepsItsHitsUntilItThaws) {
    ZombieBase* z = Started(ZombieModel::Homeless, 1000);
    z->FreezeZombie();
    EXPECT_FLOAT_EQ(z->moveSpeed, 0.01f * z->originalSpeed);
    z->BeHit(1, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, false);
    // Three frames are past the point where an unfrozen zombie would have reacted.
    dg::Engine::Step(3);
    EXPECT_FALSE(z->stateManager->IsLock(AnimLock::BeHitting));
    EXPECT_EQ(z->_beHitPart.size(), 1u);
    z->UnfreezeZombie();
    // The head hit joins the body hit that was kept. The older one stands first in the list, so
    // its clip plays, and both are then removed.
    z->BeHit(1, ZombiePart::Head, Vector3(), Vector3(0, 0, 1), false, false);
    dg::Engine::Step(2);
    EXPECT_TRUE(z->stateManager->IsLock(AnimLock::BeHitting));
    EXPECT_EQ(z->stateManager->currentAnimationInfo.stateName, "BeHit.BodyUpper") << "the kept part replays first";
    EXPECT_TRUE(z->_beHitPart.empty());
}

// Each case applies its calls in the order listed, since the outcome rests on how slow motion and
// freezing overlap. With both active the speed is 0.02 * 2 = 0.04, whichever came first.
TEST_F(ZombieLifeTest, SpeedFactorsOfSlowMotionAndFreezing) {
    using Op = void (*)(ZombieBase&);
    const Op slow = [](ZombieBase& z) { z.SetSlowMotion(0.02f); };
    const Op resume = [](ZombieBase& z) { z.ResumeSlowMotion(); };
    const Op freeze = [](ZombieBase& z) { z.FreezeZombie(); };
    const Op thaw = [](ZombieBase& z) { z.UnfreezeZombie(); };
    const Op slowDown = [](ZombieBase& z) { z.SlowDown(); };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        float factor; // move speed over the base speed 2
        bool slowed;
    };
    // In the row that ends slow motion on a frozen zombie, beingSlow is cleared while the speed
    // stays at the slow value, so the flag and the speed have to be checked apart.
    const Case cases[] = {
        {"freezing", {freeze}, 0.01f, false},
        {"thawing", {freeze, thaw}, 1.f, false},
        {"slow motion wins over freezing", {freeze, slow}, 0.02f, true},
        {"freezing a slowed zombie keeps slow motion", {slow, freeze}, 0.02f, true},
        {"thawing keeps slow motion", {slow, freeze, thaw}, 0.02f, true},
        {"ending slow motion on a frozen zombie leaves it", {freeze, slow, resume}, 0.02f, false},
        {"slow-down moves at 0.3", {slowDown}, 0.3f, false},
    };
    for (const Case& c : cases) {
        ZombieBase* z = Started(ZombieModel::Homeless, 100);
        // The factors are taken from originalSpeed, while SetMoveSpeed sets the current speed, so
        // both are put to 2 before the calls.
        z->originalSpeed = 2.f;
        z->SetMoveSpeed(2.f);
        for (Op op : c.ops) op(*z);
        EXPECT_NEAR(z->moveSpeed, 2.f * c.factor, 1e-6f) << c.name;
        EXPECT_EQ(z->beingSlow, c.slowed) << c.name;
        pool->Return(*z);
    }
}

// Half of 25 is 12.5 and gives 12, half of 27 is 13.5 and gives 14: ties go to the even number.
// The 100000 hit points keep the burning from killing the zombie before its time is up.
TEST_F(ZombieLifeTest, AFlameThrowerHitBurnsForFiveSecondsInTicks) {
    struct Case {
        std::int32_t damage, tick;
    };
    for (const Case& c : {Case{25, 12}, Case{27, 14}}) {
        ZombieBase* z = Started(ZombieModel::Homeless, 100000);
        z->BeHit(c.damage, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, true);
        EXPECT_EQ(z->curTotalHP, 100000 - c.damage);
        EXPECT_EQ(z->onFireDamage, c.tick) << "half the damage, halves to even";
        EXPECT_TRUE(z->_beHitPart.empty()) << "a flame plays no hit reaction";
        // Taken after the hit itself, so the difference later holds the burning alone.
        const std::int32_t lit = z->curTotalHP;
        // One second longer than the burning, so that its end is seen too.
        Run(6.f);
        EXPECT_FALSE(z->beingFire);
        const std::int32_t ticks = (lit - z->curTotalHP) / c.tick;
        // No remainder means that the loss is made of whole ticks and nothing else has hurt the
        // zombie.
        EXPECT_EQ((lit - z->curTotalHP) % c.tick, 0);
        // 5 s in ticks 0.2 s apart, counted down in whole frames of 0.02 s (a tick every 11 or 12 frames).
        EXPECT_GE(ticks, 19) << c.damage;
        EXPECT_LE(ticks, 25) << c.damage;
        pool->Return(*z);
    }
}

// The hit leaves 20 of 40 and sets ticks of 10, so the second tick kills. That takes about 24
// frames, well within the 100 allowed.
TEST_F(ZombieLifeTest, ABurningTickThatKillsGivesTheFlameItsKill) {
    ZombieBase* z = Started(ZombieModel::Homeless, 40);
    z->BeHit(20, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, true);
    ASSERT_TRUE(StepUntil([&] { return z->isDeadAlready; }, 100));
    EXPECT_EQ(z->curTotalHP, 0);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
}

TEST_F(ZombieLifeTest, OneLifeFromThePoolToThePool) {
    Controller();
    ZombieBase* z = Started(ZombieModel::Homeless, 100);
    gameplay->zombies.emplace_back(z);
    // Starting from 2 tells the outcomes apart: 1 means that the death was counted once, 0 twice
    // and 2 not at all. The active count works the same way for the despawn.
    gameplay->currZombieAlive = 2;
    gameplay->currZombieActive = 2;
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Spawn), 1);
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Move; }));
    EXPECT_GT(z->getHpPercent(), 0.99f);
    z->BeHit(25, ZombiePart::BodyUpper, Vector3(), Vector3(0, 0, 1), false, false);
    EXPECT_FLOAT_EQ(z->getHpPercent(), 0.75f) << "a floating fraction, not an int division";
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::BeHit; }));

    // Each head shot takes 120 from the 75 left, so the first is already fatal. The second lands
    // before the death is handled and must not cause another one.
    z->BeHit(60, ZombiePart::Head, Vector3(), Vector3(0, 0, 1), false, false);
    z->BeHit(60, ZombiePart::Head, Vector3(), Vector3(0, 0, 1), false, false);
    EXPECT_EQ(z->curTotalHP, 0);
    EXPECT_FALSE(z->isDeadAlready) << "the death is handled with the reaction, a frame later";
    dg::Engine::Step(2);
    ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    EXPECT_EQ(zombieLog.entries.back().zombie, z);
    EXPECT_EQ(zombieLog.entries.back().part, ZombiePart::Head);
    EXPECT_EQ(gameplay->currZombieAlive, 1) << "ReallyDead ran once";
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_DYING);
    EXPECT_FALSE(z->headCollider->isActive) << "a dead body no longer takes shots";
    // Killing a zombie that is already dead must post no second message.
    z->Kill(ZombiePart::BodyUpper);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);

    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Dead; }));
    ASSERT_TRUE(StepUntil([&] { return z->isDisposing; }, 200)) << "the death clip's end starts the dissolve";
    EXPECT_TRUE(z->gameObject()->activeSelf());
    // One second is 50 frames of 0.02 s; the limit of 60 leaves a little room.
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 60)) << "one second of dissolve";
    EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_EQ(z->livingState, ZombieLivingState::ZOMBIE_DESPAWNED);
    EXPECT_EQ(gameplay->currZombieActive, 1) << "ZombieDestroyed ran once";
    // The pool's list of live zombies and the lookup by game object have both let go of it, but
    // the object still exists in the pool, so z can be read.
    EXPECT_TRUE(pool->Zombies().empty());
    EXPECT_EQ(ZombieBase::findZombie(z->gameObject()), nullptr);
    // A repeated despawn must not lower the active count again.
    z->Despawn();
    EXPECT_EQ(gameplay->currZombieActive, 1);
}

// The first life dies by Fire on an arm and the second by a plain head kill. If the message kept
// anything from the first death, the arm or Fire would show in the last entry.
TEST_F(ZombieLifeTest, TheDeadMessageOfALaterLifeCarriesItsOwnHit) {
    ZombieBase* z = Started(ZombieModel::Homeless, 10);
    z->Kill(ZombiePart::LeftArmUpper, Skill_Type::Fire);
    pool->Return(*z);
    ZombieBase* again = Started(ZombieModel::Homeless, 10);
    ASSERT_EQ(again, z);
    again->Kill(ZombiePart::Head);
    ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 2);
    EXPECT_EQ(zombieLog.entries.back().part, ZombiePart::Head);
    EXPECT_EQ(zombieLog.entries.back().type, Skill_Type::None);
}

TEST_F(ZombieLifeTest, ARoutineOfAnEarlierLifeNeverActsOnTheNextOne) {
    ZombieBase* z = Started(ZombieModel::Homeless, 100);
    z->attackSpeed = 200;
    // Started by hand and cut short by the return to the pool. As the pool gives out the same
    // object again, a routine that survived would clear the Attacking lock of the new life, which
    // is set here as a marker.
    z->StartCoroutine(z->stateManager->WaitForAttackDone());
    pool->Return(*z);
    ZombieBase* again = Started(ZombieModel::Homeless, 100);
    ASSERT_EQ(again, z);
    again->stateManager->SetLock(AnimLock::Attacking);
    Run(0.5f);
    EXPECT_TRUE(again->stateManager->IsLock(AnimLock::Attacking)) << "the old attack interval unlocked nothing";
}

// The expected point is worked out from the head collider's node, with the radius added on y
// alone.
TEST_F(ZombieLifeTest, TopPositionIsTheHeadRaisedByItsRadius) {
    ZombieBase* z = Started(ZombieModel::Homeless, 100);
    z->transform()->set_position(Vector3(2, 0, 3));
    const auto& node = z->headCollider->colliderNodes.front();
    const Vector3 top = z->getTopPosition();
    EXPECT_TRUE(top == node.GetWorldCenter() + Vector3(0, node.GetWorldRadius(), 0));
    EXPECT_GT(top.y, 1.6f);
    // Without a head collider there is nothing to measure, and the zombie's own position is the
    // answer.
    z->headCollider = nullptr;
    EXPECT_TRUE(z->getTopPosition() == Vector3(2, 0, 3));
}

// Without inOut, a cutoff of 0.5 is eased to 0.29289, which is 1 - √0.5; with it, 0.5 stays 0.5.
// Blood runs 0.1 ahead of the cutoff, except at 0, where both are 0 and the body shows no trace of
// the dissolve.
TEST_F(ZombieLifeTest, DissolveValues) {
    ZombieBase* z = Started(ZombieModel::Homeless, 100);
    struct Case {
        float cutoff;
        bool inOut;
        float value, blood;
    };
    const Case cases[] = {{0.f, false, 0.f, 0.f}, {0.5f, false, 0.29289f, 0.39289f}, {0.5f, true, 0.5f, 0.6f}};
    // The values are read from the renderer's property block, where setBlockValue leaves them.
    auto* renderer = z->skinnedMesh.at(0)->GetComponent<dg::SkinnedMeshRenderer>();
    for (const Case& c : cases) {
        z->setBlockValue(c.cutoff, ZombieBase::DeathColor(), c.inOut);
        EXPECT_NEAR(renderer->propertyBlock().GetFloat("_Cutoff"), c.value, 1e-4f) << c.cutoff << c.inOut;
        EXPECT_NEAR(renderer->propertyBlock().GetFloat("_Blood"), c.blood, 1e-4f) << c.cutoff << c.inOut;
    }
}

// ---- walk and attack ----------------------------------------------------------------------------------------

// The stand-in walk of the kinds without classes of their own (the nurse here; the normal walkers follow
// their explorers over the nav mesh, tests/zombies/kinds).
class ZombieWalkTest : public ZombieLifeTest {
protected:
    void SetUp() override {
        ZombieLifeTest::SetUp();
        UseTemplate(ZombieModel::Nurse);
    }
    // Hands back a zombie that has started at from, turned by 180 degrees to look down -z. The
    // start is asked for during the set-up, so it takes the eight steps to come through.
    // attackSpeed is set after them, once the set-up is over.
    ZombieBase* Walker(Vector3 from, float speed, std::int32_t damage) {
        auto record = Record(ZombieModel::Nurse, 100, damage);
        ZombieBase* z = Spawn(ZombieModel::Nurse, record, Gameplay::ZOMBIE_HIDDEN_PLACE);
        z->walkSpeed = speed;
        z->originalSpeed = 1.f;
        z->attackRange = 1.5f;
        z->StartAction(KelProject::AppearanceType::Normal, from, 180.f);
        dg::Engine::Step(8);
        z->attackSpeed = 500;
        return z;
    }
    std::int32_t PlayerHp() const { return system->player->curHP; }
};

// From z = 10 at speed 2 it covers 2 units in the first second and stops at 1.5, its attack range,
// from the player at the origin. The 8.5 units take 4.25 s, or about 213 frames, so the limit of
// 400 is ample.
TEST_F(ZombieWalkTest, AWalkerWalksOnItsClipsToThePlayerAndHitsAtItsInterval) {
    system->isGameStarted = true;
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 7);
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Move; }, 50));
    const float start = z->transform()->position().z;
    Run(1.f);
    EXPECT_NEAR(start - z->transform()->position().z, 2.f, 0.05f);
    EXPECT_TRUE(z->transform()->forward() == Vector3(0, 0, -1));
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Attack; }, 400));
    EXPECT_NEAR(z->transform()->position().z, 1.5f, 1e-3f) << "stops at its reach, not on the player";
    // Read as the attack begins, before the blow: entering the Attack state costs the player
    // nothing yet.
    const std::int32_t before = PlayerHp();
    ASSERT_TRUE(StepUntil([&] { return PlayerHp() < before; }, 100)) << "the blow lands with the clip's event";
    EXPECT_EQ(before - PlayerHp(), 7);
    EXPECT_EQ(system->player->lastAttacker, z->gameObject()->name());
    // The next blow waits for the clip and the attack interval after it.
    const std::int32_t afterOne = PlayerHp();
    // Half a second after the first blow no second one may have landed; the wait that follows then
    // proves that the attacks do go on.
    Run(0.5f);
    EXPECT_EQ(PlayerHp(), afterOne);
    ASSERT_TRUE(StepUntil([&] { return PlayerHp() < afterOne; }, 200));
}

// The way point lies 6 to the side of the straight line to the player, so coming close to it
// proves a detour. The nearest distance is recorded on the way, because by the end the zombie
// stands at the player.
TEST_F(ZombieWalkTest, AWayPointComesFirst) {
    auto* wayPoint = dg::GameObject::Create("WayPoint");
    wayPoint->transform()->set_position(Vector3(6, 0, 6));
    ZombieBase* z = Walker(Vector3(0, 0, 10), 3.f, 1);
    z->curWayPoint = wayPoint->transform();
    float nearest = 1e9f;
    for (int frame = 0; frame < 600 && z->stateManager->currentState != ZombieState::Attack; ++frame) {
        dg::Engine::Step();
        nearest = std::min(nearest, Vector3::Distance(z->transform()->position(), Vector3(6, 0, 6)));
    }
    // The 0.1 covers the travel within one frame, which is 3 * 0.02 = 0.06 at this speed.
    EXPECT_LE(nearest, ZombieBase::kWayPointReach + 0.1f);
    // A way point is dropped once reached; if it stayed set, the zombie would not go on to the
    // player.
    EXPECT_EQ(z->curWayPoint.get(), nullptr);
    EXPECT_EQ(z->stateManager->currentState, ZombieState::Attack);
}

// At a factor of 0.25 a speed of 2 becomes 0.5, so one second of walking covers half a unit.
TEST_F(ZombieWalkTest, SlowMotionSlowsTheWalk) {
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 1);
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Move; }, 50));
    const float start = z->transform()->position().z;
    z->SetSlowMotion(0.25f);
    Run(1.f);
    EXPECT_NEAR(start - z->transform()->position().z, 0.5f, 0.06f);
}

// Two ways of having no usable goal: first no target at all, then a way point with a NaN
// coordinate. One NaN in the direction would spread to position and rotation and stay there for
// good.
TEST_F(ZombieWalkTest, NothingToWalkToOrNowhereToGoLeavesItStanding) {
    // Removed before the zombie is spawned, so it has no player to head for from the start.
    dg::DestroyImmediate(target->gameObject());
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 1);
    Run(2.f);
    EXPECT_EQ(z->stateManager->currentState, ZombieState::Idle);
    EXPECT_TRUE(z->transform()->position() == Vector3(0, 0, 10));
    auto* broken = dg::GameObject::Create("WayPoint");
    broken->transform()->set_position(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    z->curWayPoint = broken->transform();
    Run(0.5f);
    EXPECT_TRUE(Finite(z->transform()->position()));
    EXPECT_TRUE(Finite(z->transform()->forward()));
}

// At the player's own position the direction has no length, and dividing by that length would give
// NaN. The distance of 0 must still count as within a range of 0, so the zombie attacks instead of
// trying to walk.
TEST_F(ZombieWalkTest, StandingOnThePlayerIsAnAttackNotANaN) {
    system->isGameStarted = true;
    ZombieBase* z = Walker(Vector3(0, 0, 0), 2.f, 5);
    // Replaces the 1.5 that Walker sets, leaving no reach but standing exactly on the player.
    z->attackRange = 0.f;
    ASSERT_TRUE(StepUntil([&] { return z->stateManager->currentState == ZombieState::Attack; }, 100));
    Run(1.f);
    EXPECT_TRUE(Finite(z->transform()->position()));
    EXPECT_TRUE(Finite(z->transform()->forward()));
    EXPECT_LT(PlayerHp(), 1000);
}

} // namespace
