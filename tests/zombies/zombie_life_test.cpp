// A zombie's life: set-up from its record, hits and armour, death and its announcements, the walk and the attack.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "ZombieFixture.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigZombie.h"

namespace {

using namespace zombie_test;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ZombieLifeTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Homeless);
    }

    ZombieBase* Wearing(std::int32_t hp, std::int32_t hat, std::int32_t shield) {
        auto record = Record(ZombieModel::Homeless, hp);
        record->zombieConfig->hat = hat;
        record->zombieConfig->shield = shield;
        return Spawn(ZombieModel::Homeless, record);
    }
};

TEST_F(ZombieLifeTest, InitTakesHitPointsArmourAndBodyFromTheTraveller) {
    struct Case {
        const char* name;
        std::int32_t hp, hat, shield;
        float size, fat;
        std::int32_t totalHP, hatId, shieldId;
        Vector3 scale;
    };
    const Case cases[] = {
        {"plain", 100, 0, 0, 1.f, 1.f, 100, 0, 0, {1, 1, 1}},
        {"no hit points means no limit", 0, 0, 0, 1.f, 1.f, INT32_MAX, 0, 0, {1, 1, 1}},
        {"negative hit points too", -5, 0, 0, 1.f, 1.f, INT32_MAX, 0, 0, {1, 1, 1}},
        {"light hat under five times", 100, 499, 0, 1.f, 1.f, 100, 1, 0, {1, 1, 1}},
        {"heavy hat at five times", 100, 500, 0, 1.f, 1.f, 100, 2, 0, {1, 1, 1}},
        {"light shield", 100, 0, 120, 1.f, 1.f, 100, 0, 3, {1, 1, 1}},
        {"heavy shield", 100, 0, 500, 1.f, 1.f, 100, 0, 4, {1, 1, 1}},
        {"both on a limitless zombie", 0, 50, 9999, 1.f, 1.f, INT32_MAX, 1, 3, {1, 1, 1}},
        {"size and fat", 100, 0, 0, 1.2f, 0.5f, 100, 0, 0, {0.6f, 1.2f, 0.6f}},
        {"a broken size keeps the body", 100, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0.f, 100, 0, 0,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto record = Record(ZombieModel::Homeless, c.hp, 17);
        record->zombieConfig->hat = c.hat;
        record->zombieConfig->shield = c.shield;
        record->zombieConfig->size = c.size;
        record->zombieConfig->fat = c.fat;
        // The health bias is not applied to the hit points.
        dg::Transform* t = pool->SpawnZombieType(ZombieModel::Homeless, record, Vector3(), true, 3.f);
        ASSERT_NE(t, nullptr) << c.name;
        ZombieBase* z = t->gameObject()->GetComponent<ZombieBase>();
        EXPECT_EQ(z->totalHP, c.totalHP) << c.name;
        EXPECT_EQ(z->totalHPAtStart(), c.totalHP) << c.name;
        EXPECT_EQ(z->damage, 17) << c.name;
        EXPECT_EQ(z->hatId, c.hatId) << c.name;
        EXPECT_EQ(z->shieldId, c.shieldId) << c.name;
        EXPECT_TRUE(t->localScale() == c.scale) << c.name << ": " << t->localScale().x << ", " << t->localScale().y;
        EXPECT_EQ(z->state, ZombieBase::State::Waiting) << c.name;
        EXPECT_TRUE(z->IsInitialized()) << c.name;
        EXPECT_EQ(z->zombieInfo, record) << c.name;
        // The worn pieces carry the record's hit points and are the only ones that show.
        Equipment* hat = z->zombieEquipment->HatEquip.get();
        Equipment* shield = z->zombieEquipment->ShieldEquip.get();
        EXPECT_EQ(hat != nullptr, c.hat > 0) << c.name;
        EXPECT_EQ(shield != nullptr, c.shield > 0) << c.name;
        EXPECT_EQ(z->hatPiece->gameObject()->activeSelf(), c.hat > 0) << c.name;
        EXPECT_EQ(z->shieldPiece->gameObject()->activeSelf(), c.shield > 0) << c.name;
        if (hat) {
            EXPECT_EQ(hat->totalHp, c.hat) << c.name;
        }
        if (shield) {
            EXPECT_EQ(shield->totalHp, c.shield) << c.name;
        }
        pool->Return(*z);
    }
}

// A zombie table that failed to load stays in the catalogue as a table that never loaded: a zombie still sets up
// from its traveller (no armour from the table), it does not raise out of the spawn.
TEST_F(ZombieLifeTest, InitGoesOnWhenTheZombieTableFailedToLoad) {
    auto& catalogue = KelProject::ConfigManager::instance();
    auto shipped = catalogue.configZombie;
    catalogue.configZombie = std::make_shared<KelProject::ConfigZombie>(); // as the guarded loader leaves a failure
    ZombieBase* z = nullptr;
    EXPECT_NO_THROW(z = Spawn(ZombieModel::Homeless, 80));
    catalogue.configZombie = shipped;
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->IsInitialized());
    EXPECT_EQ(z->totalHP, 80);
    EXPECT_EQ(z->armor, 0);
    EXPECT_FALSE(log.Contains("Index not found"));
}

TEST_F(ZombieLifeTest, AHatOrShieldNotWornIsNoBodyShape) {
    ZombieBase* z = Wearing(100, 0, 0);
    ASSERT_NE(z, nullptr);
    for (const auto& shape : z->fastColliders) {
        EXPECT_NE(shape.get(), z->hatPiece->fastColliders.front().get());
        EXPECT_NE(shape.get(), z->shieldPiece->fastColliders.front().get());
        EXPECT_NE(shape.get(), z->headCollider.get());
    }
    EXPECT_EQ(z->fastColliders.size(), 6u); // the upper body, the upper arms and forearms, the legs
}

TEST_F(ZombieLifeTest, HitsByPart) {
    struct Case {
        const char* name;
        ZombiePart part;
        std::int32_t hp, damage, left;
    };
    const Case cases[] = {
        {"a head shot counts twice", ZombiePart::Head, 100, 10, 80},
        {"upper body", ZombiePart::BodyUpper, 100, 10, 90},
        {"a limb", ZombiePart::LeftLegBelow, 100, 10, 90},
        {"negative damage never heals", ZombiePart::Head, 100, -10, 100},
        {"no hit points below zero", ZombiePart::BodyUpper, 100, 500, 0},
        {"a doubled largest hit on the largest hit points", ZombiePart::Head, 0, INT32_MAX, 0},
        {"a hat that is not worn takes nothing", ZombiePart::Hat, 100, 10, 100},
    };
    for (const Case& c : cases) {
        ZombieBase* z = Spawn(ZombieModel::Homeless, c.hp);
        z->BeHit(c.damage, c.part, Vector3(), Vector3(0, 0, 1), false, false);
        EXPECT_EQ(z->totalHP, c.left) << c.name;
        EXPECT_EQ(z->isHeadshot, c.part == ZombiePart::Head) << c.name;
        pool->Return(*z);
    }
}

TEST_F(ZombieLifeTest, APartDetectorPassesTheHitOn) {
    struct Case {
        const char* name;
        ZombiePart part;
        bool shotGun, toad, aloft, isProtected, dead;
        bool answer;
        std::int32_t left; // hit points after a 10-damage bullet
    };
    const Case cases[] = {
        {"a body hit on the ground", ZombiePart::BodyUpper, false, false, false, false, false, true, 90},
        {"a limb hit on the ground", ZombiePart::RightArmBelow, true, false, false, false, false, true, 90},
        {"a head hit", ZombiePart::Head, false, false, false, false, false, true, 80},
        {"a shotgun on a zombie in the air takes the head", ZombiePart::BodyBelow, true, false, true, false, false,
         true, 80},
        {"any gun on a toad in the air takes the head", ZombiePart::LeftLegUpper, false, true, true, false, false,
         true, 80},
        {"a normal gun on a zombie in the air does not", ZombiePart::BodyUpper, false, false, true, false, false,
         true, 90},
        {"a protected zombie is not hit", ZombiePart::Head, false, false, false, true, false, false, 100},
        {"a protected dead zombie lets the bullet on", ZombiePart::Head, false, false, false, true, true, true, 0},
        {"a dead zombie lets the bullet on", ZombiePart::Head, false, false, false, false, true, true, 0},
    };
    for (const Case& c : cases) {
        ZombieBase* z = Spawn(ZombieModel::Homeless, 100);
        if (c.toad) z->model = ZombieModel::Toad;
        z->transform()->set_position(Vector3(0, c.aloft ? 1.f : 0.f, 5));
        z->isProtected = c.isProtected;
        if (c.dead) z->totalHP = 0;
        auto* detector = dg::GameObject::Create("part")->AddComponent<KelProject::ZombiePartDetectOnHit>();
        detector->part = c.part;
        detector->zombieRoot = z->gameObject();
        EXPECT_EQ(detector->BeHit(Vector3(0, 1, 5), Vector3(0, 0, 1), 10, c.shotGun), c.answer) << c.name;
        EXPECT_EQ(z->totalHP, c.left) << c.name;
        z->model = ZombieModel::Homeless;
        pool->Return(*z);
    }
    auto* loose = dg::GameObject::Create("loose")->AddComponent<KelProject::ZombiePartDetectOnHit>();
    EXPECT_TRUE(loose->BeHit(Vector3(), Vector3(), 10, false));
}

TEST_F(ZombieLifeTest, ArmourBreaksOnceAndSparesTheZombie) {
    for (ZombiePart part : {ZombiePart::Hat, ZombiePart::Shield}) {
        const std::string name = part == ZombiePart::Hat ? "hat" : "shield";
        zombieLog.entries.clear();
        ZombieBase* z = Wearing(100, part == ZombiePart::Hat ? 30 : 0, part == ZombiePart::Shield ? 30 : 0);
        Equipment* piece = part == ZombiePart::Hat ? z->hatPiece.get() : z->shieldPiece.get();
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::BrokenAmmor), 0) << name;
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        z->BeHit(20, part, Vector3(), Vector3(0, 0, 1), false, false);
        ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::BrokenAmmor), 1) << name;
        const ZombieLog::Entry& broken = zombieLog.entries.back();
        EXPECT_EQ(broken.zombie, z) << name;
        EXPECT_EQ(broken.equip, piece) << name;
        // The reward reads the piece's full hit points.
        EXPECT_EQ(piece->totalHp, 30) << name;
        EXPECT_EQ(z->totalHP, 100) << name;
        EXPECT_TRUE(piece->isFlying()) << name << ": knocked off, not hidden";
        EXPECT_EQ(piece->transform()->parent(), nullptr) << name;
        EXPECT_EQ(z->zombieEquipment->HatEquip.get(), nullptr) << name;
        EXPECT_EQ(z->zombieEquipment->ShieldEquip.get(), nullptr) << name;
        for (const auto& c : piece->fastColliders) EXPECT_FALSE(c->isActive) << name;
        pool->Return(*z);
    }
}

TEST_F(ZombieLifeTest, DeathIsAnnouncedOnceAndTheBodyLeavesAfterItsDelay) {
    Controller();
    ZombieBase* z = Spawn(ZombieModel::Homeless, 100);
    gameplay->zombies.emplace_back(z);
    gameplay->currZombieAlive = 2;
    gameplay->currZombieActive = 2;
    z->BeHit(60, ZombiePart::Head, Vector3(), Vector3(0, 0, 1), false, false);
    z->BeHit(60, ZombiePart::Head, Vector3(), Vector3(0, 0, 1), false, false);
    z->Kill(ZombiePart::BodyUpper);

    ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    EXPECT_EQ(zombieLog.entries.back().zombie, z);
    EXPECT_EQ(zombieLog.entries.back().part, ZombiePart::Head);
    EXPECT_EQ(zombieLog.entries.back().type, Skill_Type::None);
    EXPECT_EQ(gameplay->currZombieAlive, 1); // ReallyDead ran once
    EXPECT_TRUE(gameplay->zombies.empty());
    EXPECT_TRUE(z->isDeadAlready);
    EXPECT_EQ(z->state, ZombieBase::State::Dying);
    EXPECT_FALSE(z->headCollider->isActive); // a dead body no longer takes shots

    Run(z->despawnDelay * 0.5f);
    EXPECT_TRUE(z->gameObject()->activeSelf());
    EXPECT_EQ(gameplay->currZombieActive, 2);
    Run(z->despawnDelay * 0.5f + 0.1f);
    EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_TRUE(z->isInPool);
    EXPECT_EQ(gameplay->currZombieActive, 1); // ZombieDestroyed ran once
    EXPECT_TRUE(pool->Zombies().empty());
    z->Despawn();
    EXPECT_EQ(gameplay->currZombieActive, 1);
}

TEST_F(ZombieLifeTest, KillReportsThePartAndTheKindOfHit) {
    ZombieBase* z = Spawn(ZombieModel::Homeless, 0);
    z->Kill(ZombiePart::LeftArmUpper, Skill_Type::Fire);
    ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    EXPECT_EQ(zombieLog.entries.back().part, ZombiePart::LeftArmUpper);
    EXPECT_EQ(zombieLog.entries.back().type, Skill_Type::Fire);
    EXPECT_TRUE(z->isDead());
    // Nothing hits a dead zombie: no second death, no broken armour.
    z->BeHit(10, ZombiePart::Head, Vector3(), Vector3(), false, false);
    z->Kill(ZombiePart::Head);
    EXPECT_EQ(zombieLog.entries.size(), 1u);
}

TEST_F(ZombieLifeTest, TopPositionIsTheHeadRaisedByItsRadius) {
    ZombieBase* z = Spawn(ZombieModel::Homeless, 100);
    z->transform()->set_position(Vector3(2, 0, 3));
    const auto& node = z->headCollider->colliderNodes.front();
    const Vector3 top = z->getTopPosition();
    EXPECT_TRUE(top == node.GetWorldCenter() + Vector3(0, node.GetWorldRadius(), 0));
    EXPECT_GT(top.y, 1.6f);
    z->headCollider = nullptr;
    EXPECT_TRUE(z->getTopPosition() == Vector3(2, 0, 3));
}

// ---- walk and attack ----------------------------------------------------------------------------------------

class ZombieWalkTest : public ZombieLifeTest {
protected:
    ZombieBase* Walker(Vector3 from, float speed, std::int32_t damage) {
        ZombieBase* z = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 100, damage));
        z->walkSpeed = speed;
        z->originalSpeed = 1.f;
        z->attackRange = 1.5f;
        z->attackInterval = 0.5f;
        EXPECT_TRUE(z->StartAction(KelProject::AppearanceType::Jump, from, 180.f));
        return z;
    }
    std::int32_t PlayerHp() const { return system->player->curHP; }
};

TEST_F(ZombieWalkTest, AWalkerEntersWalksToThePlayerAndHitsAtItsInterval) {
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 7);
    EXPECT_EQ(z->state, ZombieBase::State::Appearing);
    Run(3.4f); // a jump in lasts 3.5 s
    EXPECT_EQ(z->state, ZombieBase::State::Appearing);
    EXPECT_TRUE(z->transform()->position() == Vector3(0, 0, 10));
    Run(0.2f);
    EXPECT_EQ(z->state, ZombieBase::State::Walking);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Appear), 1);

    const float start = z->transform()->position().z;
    Run(1.f);
    EXPECT_NEAR(start - z->transform()->position().z, 2.f, 0.05f);
    EXPECT_TRUE(z->transform()->forward() == Vector3(0, 0, -1));
    Run(3.5f); // the rest of the way at 2 a second
    EXPECT_EQ(z->state, ZombieBase::State::Attacking);
    EXPECT_NEAR(z->transform()->position().z, 1.5f, 1e-3f); // stops at its reach, not on the player
    const std::int32_t before = PlayerHp();

    // Hits come every half second: count the frames between them.
    std::vector<int> hitFrames;
    std::int32_t last = before;
    for (int frame = 0; frame < 100; ++frame) { // 2 s
        dg::Engine::Step();
        if (PlayerHp() != last) hitFrames.push_back(frame);
        last = PlayerHp();
    }
    ASSERT_GE(hitFrames.size(), 3u);
    EXPECT_LE(hitFrames.size(), 5u);
    for (std::size_t i = 1; i < hitFrames.size(); ++i) EXPECT_NEAR(hitFrames[i] - hitFrames[i - 1], 25, 1);
    EXPECT_EQ(before - PlayerHp(), 7 * static_cast<std::int32_t>(hitFrames.size()));
    EXPECT_EQ(system->player->lastAttacker, z->gameObject()->name());
}

TEST_F(ZombieWalkTest, AWayPointComesFirst) {
    auto* wayPoint = dg::GameObject::Create("WayPoint");
    wayPoint->transform()->set_position(Vector3(6, 0, 6));
    ZombieBase* z = Walker(Vector3(0, 0, 10), 3.f, 1);
    z->curWayPoint = wayPoint->transform();
    Run(3.6f);
    float nearest = 1e9f;
    for (int frame = 0; frame < 300 && z->state != ZombieBase::State::Attacking; ++frame) {
        dg::Engine::Step();
        nearest = std::min(nearest, Vector3::Distance(z->transform()->position(), Vector3(6, 0, 6)));
    }
    EXPECT_LE(nearest, ZombieBase::kWayPointReach + 0.05f);
    EXPECT_EQ(z->curWayPoint.get(), nullptr);
    EXPECT_EQ(z->state, ZombieBase::State::Attacking);
}

TEST_F(ZombieWalkTest, SlowMotionSlowsTheWalk) {
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 1);
    Run(3.6f);
    ASSERT_EQ(z->state, ZombieBase::State::Walking);
    const float start = z->transform()->position().z;
    z->SetSlowMotion(0.25f);
    Run(1.f);
    EXPECT_NEAR(start - z->transform()->position().z, 0.5f, 0.06f);
}

TEST_F(ZombieWalkTest, NothingToWalkToOrNowhereToGoLeavesItStanding) {
    ZombieBase* z = Walker(Vector3(0, 0, 10), 2.f, 1);
    dg::DestroyImmediate(target->gameObject());
    Run(5.f);
    EXPECT_EQ(z->state, ZombieBase::State::Walking);
    EXPECT_TRUE(z->transform()->position() == Vector3(0, 0, 10));

    auto* broken = dg::GameObject::Create("WayPoint");
    broken->transform()->set_position(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    z->curWayPoint = broken->transform();
    Run(0.5f);
    EXPECT_TRUE(Finite(z->transform()->position()));
    EXPECT_TRUE(Finite(z->transform()->forward()));
}

TEST_F(ZombieWalkTest, StandingOnThePlayerIsAnAttackNotANaN) {
    ZombieBase* z = Walker(Vector3(0, 0, 0), 2.f, 5);
    z->attackRange = 0.f;
    Run(4.5f);
    EXPECT_EQ(z->state, ZombieBase::State::Attacking);
    EXPECT_TRUE(Finite(z->transform()->position()));
    EXPECT_TRUE(Finite(z->transform()->forward()));
    EXPECT_LT(PlayerHp(), 1000);
}

TEST_F(ZombieWalkTest, AZeroIntervalDoesNotHitEveryFrame) {
    ZombieBase* z = Walker(Vector3(0, 0, 1), 2.f, 1);
    z->attackInterval = 0.f;
    Run(3.6f);
    ASSERT_EQ(z->state, ZombieBase::State::Attacking);
    const std::int32_t before = PlayerHp();
    Run(1.f);
    EXPECT_LE(before - PlayerHp(), static_cast<std::int32_t>(1.f / ZombieBase::kMinAttackInterval) + 1);
}

} // namespace
