// What the player sees of a resolved shot, through the real shot path into the scene's shared hit effects: a
// tracer from the muzzle and a blood burst at the hit, both on the frame after the shot, near and far blood by
// the distance, the impact on a wall, the floor or a door, and the lightning bolt from the pool.
#include "battle/shots/ShotFixture.h"

#include "battle/ControlEffectObject.h"
#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/HitEffects.h"
#include "battle_view/ShotEffects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigManager.h"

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
        // The far impacts every rifle bullet on a surface shows, each with the one system the tests read.
        auto wall = Impact<Eff_BulletHitWall_Far>("Eff_BulletHitWall_Far", registry->effBulletHitWall_Far);
        wall->sflash = ParticleRef(Emitter("sflash", wall->transform()));
        auto ground = Impact<Eff_BulletHitGround_02>("Eff_BulletHitGround_02", registry->effBulletHitGround_02);
        ground->spawn = ParticleRef(Emitter("spawn", ground->transform()));
        auto metal = Impact<Eff_BulletHitWall_Metal_Far>("Eff_BulletHitWall_Metal_Far",
                                                        registry->effBulletHitWall_Metal_Far);
        metal->sflash = ParticleRef(Emitter("sflash", metal->transform()));
        // The shipped effect table names the impacts.
        auto& effects = ConfigManager::instance().configEff;
        if (!effects) VorFramework::ConfigLoader::LoadDataConfig(effects, {"Config/Effect/ConfigEff"});
    }
    template <class T>
    T* Impact(const char* name, dg::Ref<EnvHitEff>& slot) {
        dg::GameObject* go = dg::GameObject::Create(name);
        go->transform()->SetParent(registry->transform(), false);
        T* e = go->AddComponent<T>();
        slot = dg::Ref<EnvHitEff>(e);
        return e;
    }
    // A wall of the kind standing across the aim line at z, half a metre thick, on the layer bullets stop at.
    ControlEffectObject* Surface(ControlEffectObject::EffectType kind, float z) {
        dg::GameObject* go = dg::GameObject::Create("Surface");
        go->set_layer(dg::LayerMask::NameToLayer("Ground"));
        go->transform()->set_position(dg::Vector3(0, 1.5f, z));
        go->transform()->set_localScale(dg::Vector3(10, 6, 0.5f));
        go->AddComponent<dg::BoxCollider>();
        auto* surface = go->AddComponent<ControlEffectObject>();
        surface->effectType = kind;
        dg::Engine::Step();
        return surface;
    }
    static int Count(const ParticleRef& r) { return r ? r->particleCount() : 0; }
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

TEST_F(ShotEffectsTest, AFarZombieBleedsTheFarBurstInFrontOfTheWoundAndScaledToItsDistance) {
    Stand(24.f);
    Hold(101);
    Fire();
    dg::Engine::Step(2);
    EXPECT_EQ(Drops(registry->effBeShot_02), 5);
    EXPECT_EQ(Drops(registry->effBeShot_01), 0);
    // The head it hit would hide a burst at the wound; at 24 m one of the near limit's size is a few pixels.
    const dg::Transform* burst = registry->effBeShot_02->transform();
    EXPECT_LT(burst->position().z, 24.f - 0.1f) << "on the shooter's side of the zombie";
    EXPECT_NEAR(burst->localScale().x, burst->position().magnitude() / ShotEffects::NEAR_BLOOD, 0.2f);
    EXPECT_GT(burst->localScale().x, 1.4f);

    // A near burst afterwards is drawn as authored.
    dg::Engine::Step(60);
    Stand(8.f, 1000, 0.f);
    Fire();
    dg::Engine::Step(2);
    EXPECT_EQ(Drops(registry->effBeShot_01), 5);
    EXPECT_EQ(registry->effBeShot_01->transform()->localScale(), dg::Vector3::one());
}

TEST_F(ShotEffectsTest, ABulletOnASurfaceShowsItsFarImpactOffTheStruckFace) {
    // A rifle bullet's impact counts the whole shot's length, so it is always the far kind.
    struct Case {
        const char* name;
        ControlEffectObject::EffectType kind;
        ParticleRef (*system)(ParticleEffects&);
        dg::Ref<EnvHitEff> ParticleEffects::*emitter;
    } cases[] = {
        {"wall", ControlEffectObject::EffectType::Wall,
         [](ParticleEffects& r) { return static_cast<Eff_BulletHitWall_Far*>(r.effBulletHitWall_Far.get())->sflash; },
         &ParticleEffects::effBulletHitWall_Far},
        {"ground", ControlEffectObject::EffectType::Ground,
         [](ParticleEffects& r) { return static_cast<Eff_BulletHitGround_02*>(r.effBulletHitGround_02.get())->spawn; },
         &ParticleEffects::effBulletHitGround_02},
        {"iron", ControlEffectObject::EffectType::Iron,
         [](ParticleEffects& r) {
             return static_cast<Eff_BulletHitWall_Metal_Far*>(r.effBulletHitWall_Metal_Far.get())->sflash;
         },
         &ParticleEffects::effBulletHitWall_Metal_Far},
    };
    Hold(101);
    for (const Case& c : cases) {
        ControlEffectObject* surface = Surface(c.kind, 20.f);
        Fire();
        dg::Engine::Step();
        EXPECT_EQ(surface->farImpacts, 1) << c.name;
        EXPECT_GT(Count(c.system(*registry)), 0) << c.name << ": its far emitter bursts";
        const dg::Transform* at = (registry->*c.emitter)->transform();
        EXPECT_NEAR(at->position().z, 20.f - 0.25f - ShotEffects::IMPACT_LIFT, 0.01f) << c.name << ": off the near face";
        EXPECT_LT(at->forward().z, -0.99f) << c.name << ": opening back towards the shooter";
        dg::DestroyImmediate(surface->gameObject());
        dg::Engine::Step(60); // the burst dies away
    }
    EXPECT_EQ(ShotEffects::Get()->impactsShown, 3);
}

TEST_F(ShotEffectsTest, ASurfaceOfNoKindShowsNothingAndOneSurfaceAtMostFiveImpactsAFrame) {
    Hold(101);
    ControlEffectObject* none = Surface(ControlEffectObject::EffectType::None, 20.f);
    Fire();
    dg::Engine::Step();
    EXPECT_EQ(ShotEffects::Get()->impactsShown, 0);
    dg::DestroyImmediate(none->gameObject());

    ControlEffectObject* wall = Surface(ControlEffectObject::EffectType::Wall, 20.f);
    for (int i = 0; i < 7; ++i) wall->BeHit(dg::Vector3(0, 1.5f, 19.75f), GunType::Normal, 100.f);
    EXPECT_EQ(ShotEffects::Get()->impactsShown, 5);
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
