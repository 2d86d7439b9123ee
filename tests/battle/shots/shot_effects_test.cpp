// What the player sees of a resolved shot, through the real shot path into the scene's shared hit effects: a
// tracer from the muzzle and a blood burst at the hit, both on the frame after the shot, near and far blood by
// the distance, and the lightning bolt from the pool.
#include "battle/shots/ShotFixture.h"

#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/HitEffects.h"
#include "battle_view/ShotEffects.h"
#include "engine/render/ParticleSystem.h"

namespace shot_test {
namespace {

using namespace KelProject;

dg::ParticleSystem* Emitter(const char* name, dg::Transform* parent) {
    dg::GameObject* go = dg::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* ps = go->AddComponent<dg::ParticleSystem>();
    ps->emission.rateOverTime = 0.f;
    ps->shape.enabled = false;
    ps->main.simulationSpace = dg::ParticleSystemSimulationSpace::World;
    return ps;
}

class ShotEffectsTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        // The battle scene's registry, as its template lays it out: a tracer and the two blood bursts.
        dg::GameObject* root = dg::GameObject::Create("ParticleEffects");
        registry = root->AddComponent<ParticleEffects>();
        dg::GameObject* tracerObj = dg::GameObject::Create("Eff_BulletTrail");
        tracerObj->transform()->SetParent(root->transform(), false);
        auto* tracer = tracerObj->AddComponent<Eff_BulletTrail>();
        tracer->trail = dg::Ref<dg::ParticleSystem>(Emitter("trail", tracerObj->transform()));
        registry->effBulletTrail = dg::Ref<Eff_BulletTrail>(tracer);
        for (bool near : {true, false}) {
            dg::GameObject* b = dg::GameObject::Create(near ? "Eff_BeShot_01" : "Eff_BeShot_02");
            b->transform()->SetParent(root->transform(), false);
            Eff_BeShot_01* blood = near ? b->AddComponent<Eff_BeShot_01>() : b->AddComponent<Eff_BeShot_02>();
            blood->splashyBloodDrops = ParticleRef(Emitter("drops", b->transform()));
            (near ? registry->effBeShot_01 : registry->effBeShot_02) = dg::Ref<EnvHitEff>(blood);
        }
    }
    dg::ParticleSystem* Trail() { return registry->effBulletTrail->trail.get(); }
    int Drops(const dg::Ref<EnvHitEff>& e) {
        return static_cast<Eff_BeShot_01*>(e.get())->splashyBloodDrops->particleCount();
    }
    ParticleEffects* registry = nullptr;
};

TEST_F(ShotEffectsTest, AHitShowsItsTracerAndBloodOnTheFrameAfterTheShot) {
    Stand(10.f);
    Hold(101);
    Fire();
    dg::Engine::Step();
    EXPECT_EQ(Trail()->particleCount(), 0) << "nothing in the frame of the shot";
    EXPECT_EQ(Drops(registry->effBeShot_01), 0);
    dg::Engine::Step();
    ASSERT_EQ(Trail()->particleCount(), 1);
    const dg::Particle& tracer = Trail()->particles()[0];
    EXPECT_GT(tracer.velocity.z, 250.f) << "flies down the aim line";
    EXPECT_NEAR(tracer.startLifetime * ShotEffects::TRACER_SPEED, 10.f, 0.6f) << "and dies at the zombie";
    EXPECT_EQ(Drops(registry->effBeShot_01), 5) << "a near zombie bleeds the near burst";
    EXPECT_EQ(Drops(registry->effBeShot_02), 0);
    const dg::Vector3 at = registry->effBeShot_01->transform()->position();
    EXPECT_NEAR(at.z, 10.f, 0.6f) << "placed at the hit";
    EXPECT_LT(registry->effBeShot_01->transform()->forward().z, -0.9f) << "opening back towards the shooter";
}

TEST_F(ShotEffectsTest, AFarZombieBleedsTheFarBurst) {
    Stand(20.f);
    Hold(101);
    Fire();
    dg::Engine::Step(2);
    EXPECT_EQ(Drops(registry->effBeShot_02), 5);
    EXPECT_EQ(Drops(registry->effBeShot_01), 0);
}

TEST_F(ShotEffectsTest, AMissShowsNoBlood) {
    Hold(101);
    Fire();
    dg::Engine::Step(2);
    EXPECT_EQ(Drops(registry->effBeShot_01) + Drops(registry->effBeShot_02), 0);
    EXPECT_EQ(ShotEffects::Get()->bloodShown, 0);
}

TEST_F(ShotEffectsTest, ALightningShotAsksThePoolForItsBolt) {
    auto* pool = dg::GameObject::Create("EffectPoolManager")->AddComponent<EffectPoolManager>();
    dg::Engine::Step();
    Stand(10.f);
    Hold(106);
    Fire();
    EXPECT_EQ(ShotEffects::Get()->boltsShown, 0);
    dg::Engine::Step(2);
    // The bolt template comes with the effect content; without it the pool gives none and nothing shows.
    const bool templateThere = pool->IsCached(ShotEffects::LIGHTNING_TEMPLATE);
    EXPECT_EQ(ShotEffects::Get()->boltsShown, templateThere ? 1 : 0);
    EXPECT_EQ(shots->boltsDrawn, 1);
}

} // namespace
} // namespace shot_test
