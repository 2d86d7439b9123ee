// A heavy fire fight's effects, simulated without drawing: 500 live effects out of the effect pool, shaped like
// the game's templates (impact bursts of sparks, smoke and a flash that return themselves to the pool, tracers
// with a trail, lightning bolts refired along a line with glows on their joints, and a few muzzle lights). Each
// frame the fight tops the count up again as effects go back, so spawns and returns run as in play.
// Target: at most 0.5 ms a frame in a Release build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/LighttingEffect.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

namespace {

using namespace KelProject;

// One particle system child, as the effect content writes them: a burst at its start, world space.
nlohmann::json System(const char* name, int burst, float lifetime, float speed, float size, const char* shader,
                      const char* mode = "Billboard") {
    return {{"name", name},
            {"components",
             {{{"type", "ParticleSystem"},
               {"main",
                {{"duration", 0.3}, {"loop", false}, {"startLifetime", {lifetime * 0.6f, lifetime}},
                 {"startSpeed", {speed * 0.5f, speed}}, {"startSize", {size * 0.5f, size}},
                 {"gravityModifier", 0.4}, {"simulationSpace", "World"}, {"maxParticles", 64}}},
               {"emission", {{"rateOverTime", 0}, {"bursts", {{{"time", 0}, {"count", burst}}}}}},
               {"shape", {{"shapeType", "Cone"}, {"angle", 30}, {"radius", 0.05}}},
               {"colorOverLifetime",
                {{"enabled", true}, {"color", {{{"time", 0}, {"color", "#FFFFFFFF"}}, {{"time", 1}, {"color", "#FFFFFF00"}}}}}},
               {"sizeOverLifetime", {{"enabled", true}, {"size", {{{"time", 0}, {"value", 1}}, {{"time", 1}, {"value", 0.3}}}}}}},
              {{"type", "ParticleSystemRenderer"}, {"renderMode", mode}, {"material", {{"shader", shader}}}}}}};
}

std::shared_ptr<dg::Template> Impact() {
    nlohmann::json root = {{"name", "GunHitWall"},
                           {"components", {{{"type", "DestroyThisTimed"}, {"destroyTime", 0.6}}}},
                           {"children",
                            {System("sflash", 1, 0.08f, 0.f, 0.4f, "Particles/Additive"),
                             System("spawn", 8, 0.35f, 6.f, 0.03f, "Particles/Additive", "Stretch"),
                             System("smoke", 3, 0.6f, 0.6f, 0.3f, "Particles/Alpha Blended")}}};
    return dg::Template::FromJson(root, "Effects/Bench/GunHitWall");
}

std::shared_ptr<dg::Template> Tracer() {
    nlohmann::json root = {
        {"name", "Tracer"},
        {"components",
         {{{"type", "DestroyThisTimed"}, {"destroyTime", 0.3}},
          {{"type", "TrailRenderer"}, {"time", 0.1}, {"minVertexDistance", 0.2}, {"startWidth", 0.02}, {"endWidth", 0},
           {"material", {{"shader", "Particles/Additive"}}}}}}};
    return dg::Template::FromJson(root, "Effects/Bench/Tracer");
}

std::shared_ptr<dg::Template> Bolt() {
    nlohmann::json glow = System("Glow", 0, 0.18f, 0.f, 1.f, "Particles/Additive");
    nlohmann::json root = {
        {"name", "Lightning"},
        {"components",
         {{{"type", "DestroyThisTimed"}, {"destroyTime", 0.4}},
          {{"type", "LineRenderer"}, {"startWidth", 0.05}, {"endWidth", 0.02}, {"material", {{"shader", "Particles/Additive"}}}},
          {{"type", "LighttingEffect"}, {"LightingMesh", {{"ref", "."}, {"component", "LineRenderer"}}},
           {"Glow", {{"ref", "Glow"}, {"component", "ParticleSystem"}}}, {"TotalDisplace", 16}}}},
        {"children", {glow}}};
    return dg::Template::FromJson(root, "Effects/Bench/Lightning");
}

std::shared_ptr<dg::Template> MuzzleLight() {
    nlohmann::json root = {{"name", "MuzzleLight"},
                           {"components",
                            {{{"type", "DestroyThisTimed"}, {"destroyTime", 0.1}},
                             {{"type", "Light"}, {"lightType", "Point"}, {"range", 4}, {"intensity", 2}}}},
                           {"children", {System("flash", 2, 0.06f, 0.f, 0.3f, "Particles/Additive")}}};
    return dg::Template::FromJson(root, "Effects/Bench/MuzzleLight");
}

// Keeps the fight at its count of live effects, in the shares of a fire fight, moving the tracers along.
class FireFight : public dg::Component {
public:
    static void Describe(dg::Fields&) {}
    void Update() override {
        SpawnPool* pool = SpawnPool::Find(EffectPoolManager::POOL_NAME);
        for (auto& t : tracers_)
            if (t && t->activeSelf()) t->transform()->Translate(dg::Vector3(0.f, 0.f, 300.f * dg::Time::deltaTime()));
        while (pool && pool->SpawnedCount() < live) {
            const int k = next_++ % 20;
            const float x = dg::Random::Range(-20.f, 20.f), z = dg::Random::Range(5.f, 40.f);
            if (k < 12) Show(pool, 0, dg::Vector3(x, 1.f, z));
            else if (k < 17) tracers_.emplace_back(Show(pool, 1, dg::Vector3(x, 1.5f, 0.f)));
            else if (k < 19) {
                dg::GameObject* go = Show(pool, 2, dg::Vector3(0.f, 1.5f, 0.f));
                if (auto* bolt = go ? go->GetComponent<LighttingEffect>() : nullptr)
                    bolt->StartAction(dg::Vector3(0.f, 1.5f, 0.f), dg::Vector3(x, 1.f, z));
            } else Show(pool, 3, dg::Vector3(0.f, 1.5f, 0.5f));
        }
        std::erase_if(tracers_, [](const dg::Ref<dg::GameObject>& t) { return !t || !t->activeSelf(); });
    }
    dg::GameObject* Show(SpawnPool*, int kind, dg::Vector3 at) {
        dg::GameObject* go = EffectPoolManager::instance()->SpawnEff(paths[kind]);
        if (go) go->transform()->set_position(at);
        return go;
    }
    int live = 500;
    std::vector<std::string> paths;

private:
    int next_ = 0;
    std::vector<dg::Ref<dg::GameObject>> tracers_;
};
DG_REGISTER_COMPONENT(FireFight);

void BM_FireFight(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Template::ClearCache();
    dg::Random::InitState(3);
    auto* cam = dg::GameObject::Create("Main Camera");
    cam->AddComponent<dg::Camera>();
    auto* manager = dg::GameObject::Create("EffectPoolManager")->AddComponent<EffectPoolManager>();
    dg::Engine::Step();
    const std::pair<const char*, std::shared_ptr<dg::Template>> templates[] = {
        {"Effects/Bench/GunHitWall", Impact()}, {"Effects/Bench/Tracer", Tracer()},
        {"Effects/Bench/Lightning", Bolt()}, {"Effects/Bench/MuzzleLight", MuzzleLight()}};
    auto* fight = dg::GameObject::Create("Fight")->AddComponent<FireFight>();
    for (const auto& [path, t] : templates) {
        // Made in code, cached as the pool caches a loaded template; prewarmed as the loading sequence does.
        manager->poolPathResource[path] = t;
        fight->paths.emplace_back(path);
    }
    const int prewarm[] = {320, 140, 60, 40};
    for (int i = 0; i < 4; ++i) manager->InitEff(fight->paths[static_cast<std::size_t>(i)], prewarm[i]);
    fight->live = static_cast<int>(state.range(0));
    dg::Engine::Step(60); // into the steady state: every kind out, returning and coming back
    SpawnPool* pool = SpawnPool::Find(EffectPoolManager::POOL_NAME);
    const std::int64_t madeBefore = pool->instancesMade();
    for (auto _ : state) dg::Engine::Step();
    state.counters["live"] = static_cast<double>(pool->SpawnedCount());
    state.counters["particles"] = static_cast<double>(dg::Graphics::lastFrameStats().particles);
    state.counters["built_in_loop"] = static_cast<double>(pool->instancesMade() - madeBefore);
}
BENCHMARK(BM_FireFight)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
