// The per-frame coalescing of zombie hit effects.
#include "BodyFixture.h"
#include "engine/render/ParticleSystem.h"
#include "zombie_body/ZombieEffect.h"

namespace body_test {
namespace {

using KelProject::ZombieEffect;

// Drives the one shared ZombieEffect instance: PlayEffect queues a request under its position,
// QueuedAt looks it up, and Update plays what is queued and empties the queue. Because that
// instance outlives each test, TearDown drains it before the base fixture goes down.
class ZombieEffectTest : public BodyTest {
protected:
    void TearDown() override {
        ZombieEffect::instance().Update(); // nothing carries over into the next test
        BodyTest::TearDown();
    }
};

TEST_F(ZombieEffectTest, ALaterRequestAtTheSamePositionReplacesTheEarlierOne) {
    ZombieEffect& fx = ZombieEffect::instance();
    const Vector3 at(1, 2, 3);
    fx.PlayEffect(at, "Effects/EF_BeShoot_0001");
    fx.PlayEffect(at, "Effects/BodyExplosion");
    // A z of 3.0001 counts as another position, so three requests leave two entries.
    fx.PlayEffect(Vector3(1, 2, 3.0001f), "Effects/EF_BeShoot_0001");
    ASSERT_EQ(fx.queued(), 2u);
    ASSERT_NE(fx.QueuedAt(at), nullptr);
    EXPECT_EQ(*fx.QueuedAt(at), "Effects/BodyExplosion");
    fx.Update();
    EXPECT_EQ(fx.queued(), 0u);
}

TEST_F(ZombieEffectTest, FleshImpactsPickTheNearOrFarEmitterAtFifteenUnits) {
    ZombieEffect& fx = ZombieEffect::instance();
    auto* nearOne = dg::GameObject::Create("Near")->AddComponent<dg::ParticleSystem>();
    auto* farOne = dg::GameObject::Create("Far")->AddComponent<dg::ParticleSystem>();
    fx.effBeShot_01 = nearOne;
    fx.effBeShot_02 = farOne;
    const Vector3 player(0, 0, 0);
    EXPECT_EQ(fx.EmitterFor(Vector3(0, 0, 14.9f), player), nearOne);
    // The limit itself belongs to the far emitter: 14.9 units is near, exactly 15 is far.
    EXPECT_EQ(fx.EmitterFor(Vector3(0, 0, 15.f), player), farOne);
    fx.PlayEffect(Vector3(0, 0, 30), "Effects/EF_BeShoot_0001");
    fx.Update();
    // Update moves the chosen emitter to the hit instead of creating a new one.
    EXPECT_EQ(fx.eff.get(), farOne->gameObject());
    EXPECT_EQ(farOne->transform()->position(), Vector3(0, 0, 30));
}

} // namespace
} // namespace body_test
