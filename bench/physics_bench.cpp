// Sphere casts through a battle-sized scene: 30 zombies of 14 capsules each on kinematic bodies, plus a static
// world of ground, walls and crates. Target: one SphereCastAll at most 5 microseconds.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"

namespace {

using dg::Vector3;

constexpr int kZombies = 30;
constexpr int kCapsules = 14;
constexpr int kCasts = 1000;
constexpr int kShotMask = 33608704; // the shot candidates' layers: 10, 12, 14, 15, 25

struct Scene {
    std::vector<dg::GameObject*> zombies;
    std::vector<Vector3> origins, directions;
};

dg::GameObject* Box(Vector3 p, Vector3 size, int layer) {
    dg::GameObject* g = dg::GameObject::Create("static");
    g->set_layer(layer);
    g->transform()->set_position(p);
    g->AddComponent<dg::BoxCollider>()->set_size(size);
    return g;
}

// Head, chest, belly, hips, two upper and lower arms, two thighs and shins, and two feet: 14 capsules.
void AddBody(dg::GameObject* root) {
    struct Part { Vector3 pos; float radius, height; int dir; };
    const Part parts[kCapsules] = {
        {{0, 1.65f, 0}, 0.11f, 0.22f, 1},  {{0, 1.35f, 0}, 0.16f, 0.4f, 1},   {{0, 1.1f, 0}, 0.15f, 0.3f, 1},
        {{0, 0.9f, 0}, 0.15f, 0.3f, 0},    {{-0.3f, 1.35f, 0}, 0.05f, 0.3f, 0}, {{0.3f, 1.35f, 0}, 0.05f, 0.3f, 0},
        {{-0.55f, 1.35f, 0}, 0.05f, 0.3f, 0}, {{0.55f, 1.35f, 0}, 0.05f, 0.3f, 0}, {{-0.12f, 0.65f, 0}, 0.07f, 0.45f, 1},
        {{0.12f, 0.65f, 0}, 0.07f, 0.45f, 1}, {{-0.12f, 0.25f, 0}, 0.06f, 0.4f, 1}, {{0.12f, 0.25f, 0}, 0.06f, 0.4f, 1},
        {{-0.12f, 0.04f, 0.08f}, 0.04f, 0.2f, 2}, {{0.12f, 0.04f, 0.08f}, 0.04f, 0.2f, 2},
    };
    for (const Part& p : parts) {
        dg::GameObject* bone = dg::GameObject::Create("bone");
        bone->set_layer(12);
        bone->transform()->SetParent(root->transform(), false);
        bone->transform()->set_localPosition(p.pos);
        auto* c = bone->AddComponent<dg::CapsuleCollider>();
        c->set_radius(p.radius);
        c->set_height(p.height);
        c->set_direction(p.dir);
    }
}

// A fresh scene for each benchmark: some of them move the zombies, and the others must not measure a scene
// another has moved.
Scene Build() {
    Scene scene;
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Engine::Reset();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    Box({0, -0.5f, 0}, {120, 1, 120}, 14);
    for (int i = 0; i < 24; ++i) Box({u(rng) * 40, 1.5f, 10 + std::fabs(u(rng)) * 40}, {4, 3, 0.5f}, 9);
    for (int i = 0; i < 16; ++i) Box({u(rng) * 30, 0.5f, 5 + std::fabs(u(rng)) * 30}, {1, 1, 1}, 10);
    for (int z = 0; z < kZombies; ++z) {
        dg::GameObject* root = dg::GameObject::Create("zombie");
        root->set_layer(12);
        root->transform()->set_position({u(rng) * 12, 0, 6 + std::fabs(u(rng)) * 24});
        root->AddComponent<dg::Rigidbody>()->set_isKinematic(true);
        AddBody(root);
        scene.zombies.push_back(root);
    }
    // Shots from the player's head toward a point on or near a zombie, as the battle fires them.
    for (int i = 0; i < kCasts; ++i) {
        Vector3 from(u(rng) * 0.5f, 1.6f, 0);
        Vector3 target = scene.zombies[i % kZombies]->transform()->position() + Vector3(u(rng) * 0.6f, 1.f + u(rng) * 0.8f, 0);
        scene.origins.push_back(from);
        scene.directions.push_back(Vector3::Normalize(target - from));
    }
    dg::Engine::Step(); // bodies built, shapes synced
    return scene;
}

void BM_SphereCastAll(benchmark::State& state) {
    Scene s = Build();
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCasts; ++i) {
            auto h = dg::Physics::SphereCastAll(s.origins[i], 0.1f, s.directions[i], 100.f, kShotMask);
            hits += h.size();
            benchmark::DoNotOptimize(h.data());
        }
    }
    state.counters["casts"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCasts, benchmark::Counter::kIsRate);
    state.counters["hits_per_cast"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kCasts);
}
BENCHMARK(BM_SphereCastAll)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    Scene s = Build();
    for (auto _ : state) {
        for (int i = 0; i < kCasts; ++i) {
            auto h = dg::Physics::RaycastAll(s.origins[i], s.directions[i], 100.f, kShotMask);
            benchmark::DoNotOptimize(h.data());
        }
    }
    state.counters["casts"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCasts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

// The zombies walk between batches: each batch first syncs 420 moved capsules.
void BM_SphereCastAllAfterZombiesMoved(benchmark::State& state) {
    Scene s = Build();
    float t = 0.f;
    for (auto _ : state) {
        t += 0.02f;
        for (auto* z : s.zombies) z->transform()->set_position(z->transform()->position() + Vector3(0, 0, std::sin(t) * 0.01f));
        for (int i = 0; i < kCasts; ++i) {
            auto h = dg::Physics::SphereCastAll(s.origins[i], 0.1f, s.directions[i], 100.f, kShotMask);
            benchmark::DoNotOptimize(h.data());
        }
    }
    state.counters["casts"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCasts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SphereCastAllAfterZombiesMoved)->Unit(benchmark::kMicrosecond);

// One physics step of the same scene with every zombie moved by its transform.
void BM_PhysicsStep(benchmark::State& state) {
    Scene s = Build();
    float t = 0.f;
    for (auto _ : state) {
        t += 0.02f;
        for (auto* z : s.zombies) z->transform()->set_position(z->transform()->position() + Vector3(std::sin(t) * 0.01f, 0, 0));
        dg::phys::PhysicsWorld::Get().Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
