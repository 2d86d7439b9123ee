// The dispatch by gun type, bullets with penetration, shotgun pellets, hit effects and trails, through the real
// path: the shot line from the eye, the candidate cast against the templates' coarse colliders, the capsule
// tests and the zombies' own damage.
#include "battle/shots/ShotFixture.h"

#include "battle/Flame.h"
#include "battle/PlayerController.h"
#include "battle/ShockWave.h"

namespace shot_test {
namespace {

using KelProject::LastAction;

TEST_F(ShotTest, EveryGunTypeWithoutARoutineOfItsOwnFiresABullet) {
    struct Case {
        const char* name;
        std::int32_t gun;
        LastAction act;    // the kind of shot the player made
        std::int32_t lost; // by the zombie on the aim line
    };
    const Case cases[] = {
        {"unknown type 0", 100, LastAction::FireNormal, 10},
        {"normal", 101, LastAction::FireNormal, 10},
        {"minigun", 110, LastAction::FireNormal, 10},
        {"a type above the last", 109, LastAction::FireNormal, 10},
        {"shotgun: six pellets, one straight", 103, LastAction::FireShotGun, -1},
        {"mini-grenade: the blast, not the bullet", 105, LastAction::FireMGL, 10},
        {"lightning", 106, LastAction::FireLighting, 10},
    };
    for (const Case& c : cases) {
        ZombieBase* z = Stand(10.f);
        Hold(c.gun);
        system->player->lastAct = LastAction::None;
        Fire();
        EXPECT_EQ(system->player->lastAct, c.act) << c.name;
        if (c.lost >= 0) EXPECT_EQ(Lost(z), c.lost) << c.name;
        else EXPECT_GE(Lost(z), 10) << c.name;
        EXPECT_EQ(shots->gunConfigCur->idItem, c.gun) << c.name << ": the record of the gun in hand";
        z->Despawn();
    }
}

TEST_F(ShotTest, TheProjectileGunsLaunchFromTheMuzzleAndLeaveTheLastActionAlone) {
    Hold(107);
    system->player->lastAct = LastAction::FireAIM;
    Fire();
    Hold(108);
    Fire();
    EXPECT_NE(dg::FindObjectOfType<KelProject::ShockWave>(), nullptr);
    KelProject::Flame* flame = dg::FindObjectOfType<KelProject::Flame>();
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->fromPoint == gun->transform()->position());
    EXPECT_EQ(system->player->lastAct, LastAction::FireAIM);
}

TEST_F(ShotTest, APenetrationLimitOfThreeThroughTwoZombiesStrikesEachOnce) {
    // Aimed between head and body, the bullet touches both shapes of each zombie: four hits on the line, three
    // counted, and each zombie struck once, by its nearest hit.
    ZombieBase* near = Stand(5.f);
    ZombieBase* far = Stand(8.f);
    Hold(102);
    Aim(1.45f);
    Fire();
    ASSERT_EQ(shots->bulletHits.size(), 3u);
    for (ZombieBase* z : {near, far}) {
        const std::int32_t lost = Lost(z);
        EXPECT_TRUE(lost == 10 || lost == 20) << z->gameObject()->name() << " lost " << lost << ": struck once";
    }
    ASSERT_EQ(shots->listPointTrail.size(), 1u) << "one bullet, one trail";
    EXPECT_TRUE(shots->listPointTrail[0] == shots->bulletHits.back().hitPosition) << "it ends at the last hit";
}

TEST_F(ShotTest, APowerModeBulletPassesThroughEveryZombieOnTheLine) {
    std::vector<ZombieBase*> line;
    for (int i = 0; i < 4; ++i) line.push_back(Stand(4.f + 2.f * static_cast<float>(i)));
    Hold(101); // a limit of 1
    system->player->PlayerPow();
    Fire();
    for (ZombieBase* z : line) EXPECT_EQ(Lost(z), 10) << z->gameObject()->name();
}

TEST_F(ShotTest, AHitGoesToTheDetectorAndZombieThatLiveNow) {
    // A shape keeps the detector it found and a detector the zombie it found, shot after shot: whatever changed
    // between two shots must still decide the second one.
    using KelProject::ZombiePartDetectOnHit;
    struct Case {
        const char* name;
        void (*change)(dg::GameObject& bone, ZombiePartDetectOnHit& detector, ZombieBase& other);
        std::int32_t aimedLost, otherLost; // by the second shot
    };
    const Case cases[] = {
        {"nothing changed", [](dg::GameObject&, ZombiePartDetectOnHit&, ZombieBase&) {}, 10, 0},
        {"the detector names the other zombie",
         [](dg::GameObject&, ZombiePartDetectOnHit& d, ZombieBase& other) { d.zombieRoot = other.gameObject(); }, 0,
         10},
        {"the detector destroyed: the shape is a part of nothing",
         [](dg::GameObject&, ZombiePartDetectOnHit& d, ZombieBase&) { dg::DestroyImmediate(&d); }, 0, 0},
        {"the detector destroyed and another added, naming the other zombie",
         [](dg::GameObject& bone, ZombiePartDetectOnHit& d, ZombieBase& other) {
             const ZombiePart part = d.part;
             dg::DestroyImmediate(&d);
             auto* fresh = bone.AddComponent<ZombiePartDetectOnHit>();
             fresh->part = part;
             fresh->zombieRoot = other.gameObject();
         },
         0, 10},
    };
    Hold(101);
    for (const Case& c : cases) {
        ZombieBase* aimed = Stand(10.f);
        ZombieBase* other = Stand(10.f, 1000, 4.f); // off the line
        Fire(); // the first shot finds the shape's detector and its zombie
        ASSERT_FALSE(shots->bulletHits.empty()) << c.name;
        dg::Transform* bone = shots->bulletHits.front().hitObject.get();
        ASSERT_NE(bone, nullptr) << c.name;
        auto* detector = bone->gameObject()->GetComponent<ZombiePartDetectOnHit>();
        ASSERT_NE(detector, nullptr) << c.name;
        ASSERT_EQ(detector->zombie(), aimed) << c.name;
        const ZombiePart part = detector->part;
        const std::int32_t aimedBefore = Lost(aimed), otherBefore = Lost(other);
        ASSERT_EQ(aimedBefore, 10) << c.name;
        c.change(*bone->gameObject(), *detector, *other);
        Fire();
        EXPECT_EQ(Lost(aimed) - aimedBefore, c.aimedLost) << c.name;
        EXPECT_EQ(Lost(other) - otherBefore, c.otherLost) << c.name;
        // The bone as the template made it, for the zombie's next hand-out.
        auto* now = bone->gameObject()->GetComponent<ZombiePartDetectOnHit>();
        if (!now) {
            now = bone->gameObject()->AddComponent<ZombiePartDetectOnHit>();
            now->part = part;
        }
        now->zombieRoot = aimed->gameObject();
        now->Init();
        aimed->Despawn();
        other->Despawn();
        dg::Engine::Step();
    }
}

TEST_F(ShotTest, AShotThatMeetsNothingDrawsAndHitsNothing) {
    ZombieBase* z = Stand(10.f, 1000, 5.f); // beside the line
    Hold(101);
    Fire();
    EXPECT_EQ(Lost(z), 0);
    EXPECT_TRUE(shots->listPointTrail.empty());
    EXPECT_EQ(shots->shotsResolved, 1);
}

TEST_F(ShotTest, TheFirstShotgunPelletFliesStraightAndEachPelletHasItsOwnTrail) {
    // A 60-degree cone: from 30 units away the other pellets scatter wide, but pellet 0 always takes the zombie
    // on the aim line, and its trail is entry 0.
    Hold(103);
    for (int shot = 0; shot < 20; ++shot) {
        ZombieBase* z = Stand(30.f);
        dg::Engine::Step(2); // the trails of the last shot are drawn and the list emptied
        Fire();
        ASSERT_GE(Lost(z), 10) << "shot " << shot;
        ASSERT_FALSE(shots->listPointTrail.empty());
        const Vector3 first = shots->listPointTrail[0];
        EXPECT_NEAR(first.x, 0.f, 1e-3f) << "shot " << shot;
        EXPECT_NEAR(first.y, kBodyHeight, 1e-3f) << "shot " << shot;
        EXPECT_LE(shots->listPointTrail.size(), 6u);
        z->Despawn();
    }
}

TEST_F(ShotTest, ShotgunPelletsStrikeTheSameZombieEachTime) {
    // A tight cone at a zombie close in: all six pellets take its body, and nothing limits a zombie to one
    // pellet (no struck list) nor a pellet to less than its damage.
    ZombieBase* z = Stand(3.f);
    Hold(112);
    Fire();
    EXPECT_EQ(Lost(z), 60) << "six pellets of 10";
}

TEST_F(ShotTest, TrailsAndTheirCountAppearOnTheFrameAfterTheShot) {
    Stand(10.f);
    Hold(101);
    Fire(); // handed over before this frame's updates, as the rig's own update may come first
    ASSERT_EQ(shots->listPointTrail.size(), 1u);
    dg::Engine::Step();
    EXPECT_EQ(shots->trailsDrawn, 0) << "not in the frame of the shot";
    dg::Engine::Step();
    EXPECT_EQ(shots->trailsDrawn, 1);
    EXPECT_TRUE(shots->listPointTrail.empty());
}

TEST_F(ShotTest, AZombieShowsAtMostThreeHitEffectsAShot) {
    // Four hits of one pellet on one zombie: every hit deals its damage, the effects stop at three.
    ZombieBase* z = Stand(5.f);
    Hold(101);
    shots->BulletHitZombie(GunType::ShotGun, z->bodyPart.get(), Vector3(0, kBodyHeight, 5), Vector3(0, 0, 100),
                           Vector3(), nullptr, 1.f, 0);
    for (int i = 0; i < 3; ++i)
        shots->BulletHitZombie(GunType::ShotGun, z->bodyPart.get(), Vector3(0, kBodyHeight, 5), Vector3(0, 0, 100),
                               Vector3(), nullptr, 1.f, 0);
    EXPECT_EQ(shots->effectsQueued, 3);
    EXPECT_EQ(Lost(z), 40) << "each pellet hit still deals its damage";
}

TEST_F(ShotTest, AProtectedZombieTakesNoDamage) {
    ZombieBase* z = Stand(10.f);
    z->isProtected = true;
    Hold(101);
    Fire();
    EXPECT_EQ(Lost(z), 0);
    EXPECT_EQ(shots->protectedHits, 1);
    EXPECT_EQ(shots->effectsQueued, 0);
}

TEST_F(ShotTest, ShotsKillThroughTheZombiesDamageAndTheBattleCountsThem) {
    Battle();
    ZombieBase* z = Stand(10.f, 25);
    Hold(101);
    for (int i = 0; i < 3; ++i) Fire();
    dg::Engine::Step(2); // the death comes with the hit's reaction, a frame after the hit
    EXPECT_TRUE(z->isDeadAlready);
    EXPECT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    EXPECT_EQ(gameplay->numberOfShootedAmmo, 3);
    EXPECT_TRUE(gameplay->IsShoted);
    EXPECT_EQ(gameplay->listGunFireInBattle, std::vector<std::int32_t>{101});
}

TEST_F(ShotTest, TheSpreadFloorDecaysToZeroAfterAShot) {
    shots->minRandRadius = 0.5f;
    Hold(101);
    Fire();
    EXPECT_FLOAT_EQ(shots->randomRadius, 0.5f) << "the rig adds no spread of its own: the floor is the draw";
    Run(0.2f);
    EXPECT_FLOAT_EQ(shots->minRandRadius, 0.f);
}

TEST_F(ShotTest, WithoutAnyGunRecordTheShotIsDroppedBeforeItCounts) {
    Battle();
    KelProject::ConfigManager::instance().configUpgradeItem->LoadFromString(
        "idItem\tidName\tname\tindex\tlevel\t_price\tdamage\tmaxClip\tbps\tragdollForcePower\tbulletCount\t"
        "radiusCast\tgunType\tpenetrateLimit\tarmorPiercing\ttrailSize\tangle\tskulls\tcoins\n"
        "200\t0\tOther\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t1\t1\tFalse\t1\t0\t0\t0");
    Hold(101);
    Fire();
    EXPECT_EQ(gameplay->numberOfShootedAmmo, 0);
    EXPECT_EQ(gameplay->listGunFireInBattle, std::vector<std::int32_t>{101}) << "the gun is still recorded";
    EXPECT_EQ(shots->shotsResolved, 0);
}

} // namespace
} // namespace shot_test
