// Auto-aim, lightning, the flame and the shock wave, fired through the shot resolution at zombies made from the
// templates, and the hand grenade.
#include "battle/shots/ShotFixture.h"

#include <map>

#include "battle/Flame.h"
#include "battle/GrenadesController.h"
#include "battle/MyTrail.h"
#include "battle/FastCollider.h"
#include "battle/ShockWave.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/KelDefine.h"
#include "zombie_body/ZombieEquipment.h"

namespace shot_test {
namespace {

using KelProject::Flame;
using KelProject::MyTrail;
using KelProject::ShockWave;

class SpecialGunTest : public ShotTest {
protected:
    // Homing bullets in flight, by the zombie they go for.
    std::map<const ZombieBase*, int> BulletsByZombie() {
        std::map<const ZombieBase*, int> n;
        for (MyTrail* t : dg::FindObjectsOfType<MyTrail>()) ++n[t->part ? t->part->zombie() : nullptr];
        return n;
    }
};

TEST_F(SpecialGunTest, AutoAimSharesItsBulletsOverTheTargetsInTurn) {
    // Three bullets, two zombies the thick shot line touches (their heads, side by side): 2 + 1.
    ZombieBase* first = Stand(10.f, 1000, -0.25f);
    ZombieBase* second = Stand(10.f, 1000, 0.25f);
    Stand(10.f, 1000, 6.f); // not on the line
    Hold(104);
    Aim(kHeadHeight);
    Fire();
    auto n = BulletsByZombie();
    EXPECT_EQ(n[first], 2);
    EXPECT_EQ(n[second], 1);
    Run(1.f); // the bullets arrive and apply their hits
    EXPECT_EQ(Lost(first), 20) << "two body hits (head chance 0)";
    EXPECT_EQ(Lost(second), 10);
    EXPECT_TRUE(dg::FindObjectsOfType<MyTrail>().empty()) << "the trails are gone";
}

TEST_F(SpecialGunTest, AnAutoAimBulletAtAZombieWithOnlyAHeadGoesToTheHead) {
    // With no body shape to draw, the body draw takes the head rather than draw for ever.
    ZombieBase* z = Stand(10.f);
    for (KelProject::FastCollider* c : z->GetComponentsInChildren<KelProject::FastCollider>(true))
        if (c != z->headCollider.get() && !c->GetComponent<KelProject::Equipment>()) dg::DestroyImmediate(c);
    z->Register();
    ASSERT_TRUE(z->fastColliders.empty());
    Hold(104);
    Aim(kHeadHeight);
    Fire();
    ASSERT_EQ(BulletsByZombie()[z], 3);
    for (MyTrail* t : dg::FindObjectsOfType<MyTrail>()) EXPECT_EQ(t->part->part, ZombiePart::Head);
    Run(1.f);
    EXPECT_EQ(Lost(z), 60) << "three head hits";
}

TEST_F(SpecialGunTest, ADeadZombieIsNoAutoAimTarget) {
    ZombieBase* z = Stand(10.f, 5);
    z->Kill(ZombiePart::Head);
    Hold(104);
    Aim(kHeadHeight);
    Fire();
    EXPECT_TRUE(shots->listTarget.empty());
    EXPECT_TRUE(BulletsByZombie().empty());
}

TEST_F(SpecialGunTest, LightningJumpsToTheNearestZombiesWithinReach) {
    struct Case {
        const char* name;
        float height;        // of the first hit
        std::vector<float> x; // zombies at z = 10 (the first on the line), each beside the last
        std::vector<std::int32_t> lost;
    };
    const Case cases[] = {
        {"body first: bodies linked", kBodyHeight, {0, 3, 6, 9, 12}, {10, 10, 10, 10, 0}},
        {"head first: heads linked (twice the damage)", kHeadHeight, {0, 3}, {20, 20}},
        {"a gap of 4 or more ends the chain", kBodyHeight, {0, 3, 7.5f}, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        std::vector<ZombieBase*> zombies;
        for (float x : c.x) zombies.push_back(Stand(10.f, 1000, x));
        Hold(106);
        Aim(c.height);
        Fire();
        for (std::size_t i = 0; i < zombies.size(); ++i)
            EXPECT_EQ(Lost(zombies[i]), c.lost[i]) << c.name << ", zombie " << i;
        for (ZombieBase* z : zombies) z->Despawn();
    }
}

TEST_F(SpecialGunTest, AFlameBurnsTheFirstTwoZombiesItTouchesAndNotTheThird) {
    std::vector<ZombieBase*> line{Stand(3.f), Stand(5.f), Stand(7.f)};
    Hold(108);
    // The flame's line runs from the muzzle: both held low, so that it passes well under the heads.
    gun->transform()->set_localPosition(Vector3(0.25f, 0.3f, 0.4f));
    Aim(0.5f);
    Fire();
    Flame* flame = dg::FindObjectOfType<Flame>();
    ASSERT_NE(flame, nullptr);
    flame->speed = 0.1f; // ten units a second: it cannot step over a zombie between two frames
    Run(1.2f);
    // The flame's hit, then the burning it lights: ticks of half the damage (5) every 0.2 s.
    EXPECT_GE(Lost(line[0]), 10);
    EXPECT_EQ((Lost(line[0]) - 10) % 5, 0);
    EXPECT_GE(Lost(line[1]), 10);
    EXPECT_EQ((Lost(line[1]) - 10) % 5, 0);
    EXPECT_TRUE(line[0]->beingFire && line[1]->beingFire);
    EXPECT_EQ(Lost(line[2]), 0);
    EXPECT_EQ(dg::FindObjectOfType<Flame>(), nullptr) << "its life time is over";
}

TEST_F(SpecialGunTest, AFlameTakesTheHeadWhenTheShotLineCrossesIt) {
    ZombieBase* z = Stand(3.f);
    Hold(108);
    Aim(kHeadHeight);
    Fire();
    dg::FindObjectOfType<Flame>()->speed = 0.1f;
    Run(0.6f);
    EXPECT_GE(Lost(z), 20) << "a head hit: twice the damage";
    EXPECT_EQ((Lost(z) - 20) % 5, 0) << "and the burning ticks of half the damage";
}

TEST_F(SpecialGunTest, AShockWaveStrikesEachZombieOnceHoweverManyCollidersItCrosses) {
    ZombieBase* thick = Stand(3.f);
    // A second coarse collider on the same zombie, farther along the wave's way.
    auto* extra = thick->gameObject()->AddComponent<dg::BoxCollider>();
    extra->set_center({0, 1, -1.5f});
    extra->set_size({0.8f, 2.f, 0.8f});
    extra->set_isTrigger(true);
    ZombieBase* next = Stand(8.f);
    Hold(107);
    Fire();
    ShockWave* wave = dg::FindObjectOfType<ShockWave>();
    ASSERT_NE(wave, nullptr);
    wave->speed = 0.1f;
    Run(1.2f);
    EXPECT_EQ(Lost(thick), 10);
    EXPECT_EQ(Lost(next), 10);
}

TEST_F(SpecialGunTest, AProjectileKillCountsForIt) {
    ZombieBase* z = Stand(3.f, 10);
    Hold(107);
    Fire();
    ShockWave* wave = dg::FindObjectOfType<ShockWave>();
    wave->speed = 0.1f;
    Run(0.5f);
    EXPECT_TRUE(z->isDeadAlready);
    EXPECT_EQ(wave->kills, 1);
    ASSERT_EQ(zombieLog.Count(ZombieEvent::Reason::Dead), 1);
    EXPECT_EQ(zombieLog.entries.back().type, KelProject::Skill_Type::Lightning);
}

class GrenadeTest : public ShotTest {
protected:
    KelProject::GrenadesController* Grenade(Vector3 at) {
        auto* g = dg::GameObject::Create("Grenade");
        g->set_layer(KelProject::KelLayer::Consumable);
        g->transform()->set_position(at);
        g->AddComponent<dg::SphereCollider>()->set_radius(0.05f);
        return g->AddComponent<KelProject::GrenadesController>();
    }
};

TEST_F(GrenadeTest, TheFuseRunsOnTheWallClockThroughAPause) {
    gun->damage = 4; // 4 a second, the blast 4 x 10
    gun->fireRate = 1000;
    ZombieBase* z = Stand(3.f);
    dg::Ref<KelProject::GrenadesController> g = Grenade(Vector3(0, 0.2f, 2.f));
    dg::Engine::Step(); // thrown now
    dg::Time::set_timeScale(0.f);
    clock->AdvanceSeconds(0.9);
    dg::Engine::Step(30);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->explosions, 0);
    clock->AdvanceSeconds(0.2); // past one second of wall-clock time, still paused
    dg::Engine::Step();
    EXPECT_FALSE(g) << "burst and removed";
    EXPECT_EQ(Lost(z), 40);
}

TEST_F(GrenadeTest, AGrenadeTouchingAZombieBurstsAtTheContact) {
    // The contact comes with the physics step, before the frame's updates: the grenade bursts there and its
    // update in the same frame removes it.
    gun->damage = 4;
    gun->fireRate = 1000;
    ZombieBase* z = Stand(3.f);
    dg::Ref<KelProject::GrenadesController> g = Grenade(Vector3(0, 1.f, 1.f));
    g->ThrowGrenades(Vector3(0, 0, 20));
    int frame = 0;
    while (g && frame < 60) {
        dg::Engine::Step();
        ++frame;
    }
    EXPECT_FALSE(g);
    EXPECT_LT(frame, 10) << "at the zombie, 2 units away at 20 a second, well before the fuse";
    EXPECT_EQ(Lost(z), 40) << "one blast";
}

} // namespace
} // namespace shot_test
