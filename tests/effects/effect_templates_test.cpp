// The authored effect templates, through the game's own tables and the real resource path: every effect the
// effect table and the skill effect table name, and the others the game spawns by path, loads without an error
// line, shows something on the frames after it is switched on, is over by the time the pool takes it back, and
// shows again when the pool hands the same instance out once more.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "foundation/config/ConfigManager.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::ConfigManager;

// Effects that stay on while their owner lives (a ball in flight, holy ground under the player): the code that
// spawns them takes them back.
const std::set<std::string> kLasting = {"Effects/acidBallBase", "Effects/sacredGround",
                                        "Effects/Skill/Fire/Fire_Bullet", "Effects/Guns/ShockWave",
                                        "Effects/Guns/Flame"};

class EffectTemplatesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        token = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            if (t == dg::LogType::Error || t == dg::LogType::Exception) errors.emplace_back(m);
        });
        ConfigManager::instance().Init();
        dg::Engine::SetFrameTime(0.02f);
        manager = dg::GameObject::Create("EffectPoolManager")->AddComponent<KelProject::EffectPoolManager>();
        dg::Engine::Step();
    }
    void TearDown() override {
        dg::Debug::RemoveCallback(token);
        EngineTest::TearDown();
    }

    // Every path of the two effect tables, in table order.
    std::vector<std::string> TablePaths() const {
        std::vector<std::string> paths;
        const ConfigManager& c = ConfigManager::instance();
        if (c.configEff) {
            for (const auto& row : c.configEff->GetAllConfig()) if (row->type == "eff") paths.push_back(row->path);
        }
        if (c.configSkillSpAbEff) {
            for (const auto& row : c.configSkillSpAbEff->GetAllConfig()) {
                for (const std::string* step : {&row->Step1, &row->Step2, &row->Step3, &row->Step4, &row->Step5,
                                                &row->Step6}) {
                    if (!step->empty()) paths.push_back(row->Folder + *step);
                }
            }
        }
        return paths;
    }

    // Live particles and drawn lines under the instance.
    static int Shown(dg::GameObject* o) {
        int n = 0;
        for (auto* ps : o->GetComponentsInChildren<dg::ParticleSystem>(false)) n += ps->particleCount();
        for (auto* line : o->GetComponentsInChildren<dg::LineRenderer>(false)) n += line->positionCount() > 1;
        return n;
    }
    static int Particles(dg::GameObject* o) {
        int n = 0;
        for (auto* ps : o->GetComponentsInChildren<dg::ParticleSystem>(false)) n += ps->particleCount();
        return n;
    }

    // Spawns the effect from the game's effect pool, plays it out (a one-shot effect goes back to the pool by its
    // own timer), and has the pool hand it out once more.
    void PlayAsPooled(const std::string& path) {
        SCOPED_TRACE(path);
        errors.clear();
        dg::GameObject* fx = manager->SpawnEff(path);
        ASSERT_TRUE(fx) << "no template";
        int most = 0;
        for (int i = 0; i < 15; ++i) {
            dg::Engine::Step();
            most = std::max(most, Shown(fx));
        }
        EXPECT_GT(most, 0) << "nothing shows in the first 0.3 s";
        KelProject::SpawnPool* pool = KelProject::SpawnPool::Find(KelProject::EffectPoolManager::POOL_NAME);
        ASSERT_TRUE(pool);
        if (!kLasting.contains(path)) {
            dg::Engine::Step(300); // 6 s: longer than any one-shot effect stays out of the pool
            EXPECT_EQ(Particles(fx), 0) << "still emitting after 6 s";
            EXPECT_FALSE(pool->IsSpawned(fx->transform())) << "not back in the pool after 6 s";
        }
        if (pool->IsSpawned(fx->transform())) manager->DeSpawnEff(fx->transform());
        dg::GameObject* again = manager->SpawnEff(path);
        ASSERT_TRUE(again);
        int shown = 0;
        for (int i = 0; i < 15; ++i) {
            dg::Engine::Step();
            shown = std::max(shown, Shown(again));
        }
        EXPECT_GT(shown, 0) << "nothing shows when handed out again";
        EXPECT_TRUE(errors.empty()) << errors.front();
        manager->DeSpawnEff(again->transform());
    }

    KelProject::EffectPoolManager* manager = nullptr;
    int token = 0;
    std::vector<std::string> errors;
};

TEST_F(EffectTemplatesTest, EveryEffectOfTheEffectTablesPlaysAndReplays) {
    std::vector<std::string> paths = TablePaths();
    // 27 effect rows of the effect table (6 of them the far bullet impacts), 20 named steps of the skill table.
    ASSERT_EQ(paths.size(), 47u);
    for (const std::string& path : paths) PlayAsPooled(path);
}

TEST_F(EffectTemplatesTest, TheEffectsTheGameSpawnsByPathPlayAndReplay) {
    const char* paths[] = {
        // The start-up prewarm and the grenades' blasts.
        "Effects/sacredGround", "Effects/FX Explosion Fireball Upward Small Ver 2", "Effects/EF_ExplosionStone_01",
        "Effects/acidBallBase", "Effects/FX Explosion MiniGrenades",
        // The projectile guns, the bosses' deaths and a muzzle flash of every gun kind.
        "Effects/Guns/Lightning", "Effects/Guns/ShockWave", "Effects/Guns/Flame", "Effects/Boss/BossDeath_Blast",
        "Effects/Boss/BossDeath_Smoke", "Effects/Muzzle/MuzzleFlash_Pistol", "Effects/Muzzle/MuzzleFlash_Revolver",
        "Effects/Muzzle/MuzzleFlash_Smg", "Effects/Muzzle/MuzzleFlash_Rifle", "Effects/Muzzle/MuzzleFlash_Mg",
        "Effects/Muzzle/MuzzleFlash_Shotgun", "Effects/Muzzle/MuzzleFlash_Sniper",
        "Effects/Muzzle/MuzzleFlash_Minigun", "Effects/Muzzle/MuzzleFlash_Flame",
        "Effects/Muzzle/MuzzleFlash_Launcher", "Effects/Muzzle/MuzzleFlash_Energy",
    };
    for (const char* path : paths) PlayAsPooled(path);
}

TEST_F(EffectTemplatesTest, TheSceneHitEmittersHoldEveryReadSystemAndKeepWhatTheyEmit) {
    auto t = dg::Template::Load("Effects/Env/ParticleEffects");
    ASSERT_TRUE(t);
    dg::GameObject* registry = dg::Instantiate(t);
    dg::Engine::Step();
    // The systems each hit script reads by name, and the count it emits of the first one.
    struct Case {
        const char* emitter;
        std::vector<const char*> systems;
    };
    const Case cases[] = {
        {"effBulletHitWall", {"bulletHole", "sflash", "smoke", "spawn", "spawn_b"}},
        {"effBulletHitWall_Far", {"bulletHole", "sflash", "smoke", "spawm", "spawm_b", "spawm_c"}},
        {"effBulletHitWall_Metal_Far", {"sflash", "smoke", "spawm", "spawm_wall"}},
        {"effBulletHitWall_01", {"sflash", "smoke", "spawn", "spawn_b"}},
        {"effBulletHitWall_02", {"sflash", "smoke", "spawn", "spawn_wall"}},
        {"effBulletHitGround_01",
         {"bulletHole", "sflash", "smoke", "smoke1", "smoke2", "smoke3", "smoke_v", "spawn", "spawn_b", "spawn_b2"}},
        {"effBulletHitGround_02", {"bulletHole", "smoke", "smoke1", "smoke2", "spawn"}},
        {"effBeShot_01", {"bloodSplatPlacer", "splashyBloodDrops", "splash"}},
        {"effBeShot_02", {"bloodSplatPlacer", "splashyBloodDrops", "splash"}},
        {"effBulletHitShield", {"sflash", "smoke", "spawm", "spawm_b"}},
        {"effWindowBroken", {"WindowBroken1", "WindowBroken2", "WindowBroken3", "WindowBroken4"}},
        {"Eff_BulletTrail", {"trail", "minigunTrail"}},
    };
    for (const Case& c : cases) {
        for (const char* name : c.systems) {
            SCOPED_TRACE(std::string(c.emitter) + "/" + name);
            dg::Transform* child = registry->transform()->Find(std::string(c.emitter) + "/" + name);
            ASSERT_TRUE(child);
            auto* ps = child->GetComponent<dg::ParticleSystem>();
            ASSERT_TRUE(ps);
            // A hit moves the emitter to the next impact: what it emitted stays where it was (a tracer flies on
            // along its own line, here +z), and lives on.
            EXPECT_EQ(ps->main.simulationSpace, dg::ParticleSystemSimulationSpace::World);
            ps->Emit(2);
            dg::Vector3 before = ps->particles().at(0).position;
            registry->transform()->set_position(dg::Vector3(5, 0, 0));
            dg::Engine::Step();
            ASSERT_GT(ps->particleCount(), 0) << "an emitted burst dies at once";
            EXPECT_LT(std::fabs(ps->particles().at(0).position.x - before.x), 1.f) << "the burst follows the emitter";
            registry->transform()->set_position(dg::Vector3(0, 0, 0));
            ps->Clear();
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
