// Templates as the effect content writes them (copies in fixtures/, made by tools/gen_effects for a tree with the
// effect scripts): they load without an error line, the scene registry binds its hit scripts, and the pooled
// bolt and impact play through the real pool. The shipped registry draws every gun's tracer as a streak a player
// sees.
#include <gtest/gtest.h>

#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/HitEffects.h"
#include "battle_view/LighttingEffect.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;

class ContentTemplatesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/tests/effects/fixtures");
        manager = dg::GameObject::Create("EffectPoolManager")->AddComponent<EffectPoolManager>();
        dg::Engine::Step();
    }
    void ExpectNoErrors() {
        for (const std::string& line : log.lines()) ADD_FAILURE() << line;
    }
    EffectPoolManager* manager = nullptr;
};

TEST_F(ContentTemplatesTest, TheSceneRegistryBindsEveryHitScript) {
    dg::GameObject* root = dg::Instantiate(dg::Template::Load(ShotEffects::REGISTRY_TEMPLATE));
    ASSERT_NE(root, nullptr);
    ExpectNoErrors();
    ParticleEffects* registry = ParticleEffects::instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->effBulletTrail);
    for (const dg::Ref<EnvHitEff>* e : {&registry->effBulletHitWall, &registry->effBulletHitWall_Far,
                                        &registry->effBulletHitWall_Metal_Far, &registry->effBulletHitGround_01,
                                        &registry->effBeShot_01, &registry->effBeShot_02, &registry->effBulletHitShield})
        EXPECT_TRUE(*e);
    dg::Engine::Step();
    registry->effBeShot_01->Emit();
    registry->effBulletHitWall->Emit();
    registry->effBulletTrail->Emit(dg::Vector3(0, 0, 30), 30.f, ShotEffects::TRACER_SPEED, 0.01f, false);
    int particles = 0;
    for (auto* ps : root->GetComponentsInChildren<dg::ParticleSystem>(true)) particles += ps->particleCount();
    EXPECT_GE(particles, 1 + 1 + 5 + 1 + 5 + 3) << "blood, wall chips and the tracer";
    ExpectNoErrors();
}

TEST_F(ContentTemplatesTest, ThePooledBoltAndImpactPlayAndGoBack) {
    dg::GameObject* bolt = manager->SpawnEff(ShotEffects::LIGHTNING_TEMPLATE);
    ASSERT_NE(bolt, nullptr);
    auto* lightning = bolt->GetComponentInChildren<LighttingEffect>();
    ASSERT_NE(lightning, nullptr);
    lightning->StartAction(dg::Vector3(0, 1.5f, 0), dg::Vector3(0, 1, 12));
    ASSERT_TRUE(lightning->LightingMesh);
    EXPECT_GT(lightning->LightingMesh->positionCount(), 2);
    EXPECT_EQ(lightning->LightingMesh->GetPosition(lightning->LightingMesh->positionCount() - 1), dg::Vector3(0, 1, 12));

    dg::GameObject* impact = manager->SpawnEff("Effects/Hit/GunHitWall");
    ASSERT_NE(impact, nullptr);
    dg::Engine::Step(2);
    int particles = 0;
    for (auto* ps : impact->GetComponentsInChildren<dg::ParticleSystem>()) particles += ps->particleCount();
    EXPECT_GT(particles, 0) << "a pooled impact plays when it is switched on";
    SpawnPool* pool = SpawnPool::Find(EffectPoolManager::POOL_NAME);
    dg::Engine::Step(170); // its DestroyThisTimed time, 3.2 s
    EXPECT_FALSE(pool->IsSpawned(impact->transform()));
    EXPECT_FALSE(pool->IsSpawned(bolt->transform()));
    ExpectNoErrors();
}

class ShippedEffectsTest : public testing_support::EngineTest {};

TEST_F(ShippedEffectsTest, EveryGunsTracerIsAThinStreakReachingBackToTheMuzzleAFrameAfterTheShot) {
    // The tracer is drawn from the frame after the shot, when the bullet has flown a frame (5 m at 60 frames a
    // second): a streak shorter than twice that starts ahead of the gun, one near the aim line's end is a dot, and
    // one a metre wide (the table's width of 1 read by the tracer rule) was a faint haze across the view.
    auto& guns = ConfigManager::instance().configUpgradeItem;
    VorFramework::ConfigLoader::LoadDataConfig(guns, {"Config/AllItem/ConfigUpgradeWeaponVR"});
    ASSERT_TRUE(guns);
    dg::GameObject* root = dg::Instantiate(dg::Template::Load(ShotEffects::REGISTRY_TEMPLATE));
    ASSERT_NE(root, nullptr);
    Eff_BulletTrail* tracer = ParticleEffects::instance() ? ParticleEffects::instance()->effBulletTrail.get() : nullptr;
    ASSERT_NE(tracer, nullptr);
    dg::Engine::Step();
    const float frameFlight = ShotEffects::TRACER_SPEED / 60.f;
    int checked = 0;
    for (const auto& row : guns->records()) {
        if (row->trailSize == 0.f || row->gunType == static_cast<std::uint8_t>(GunType::AutoAim)) continue;
        dg::ParticleSystem* trail = tracer->trail.get();
        trail->Clear();
        tracer->Emit(dg::Vector3(0, 0, 30), 30.f, ShotEffects::TRACER_SPEED, row->trailSize, false);
        ASSERT_EQ(trail->particleCount(), 1);
        const auto* renderer = trail->GetComponent<dg::ParticleSystemRenderer>();
        ASSERT_NE(renderer, nullptr);
        const float width = trail->particles().back().startSize;
        const float length = width * (renderer->lengthScale + renderer->velocityScale * ShotEffects::TRACER_SPEED);
        EXPECT_LE(width, 0.1f) << row->name << " level " << row->level;
        EXPECT_GE(length, 2.f * frameFlight) << row->name << " level " << row->level;
        EXPECT_LE(length, 30.f) << row->name << " level " << row->level;
        ++checked;
    }
    EXPECT_GT(checked, 50);
    guns.reset();
}

} // namespace
