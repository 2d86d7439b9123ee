// Exact hit tests through a battle-sized crowd: 30 zombies of 14 capsules each, shot from the player's head.
// The capsule tests are set against Bullet's own ray test of the same capsules as Bullet shapes, capsule by
// capsule; then whole queries: the shape-list query of the auto-aim gun and a full bullet resolution.
// Targets: the capsule tests at least 5 times faster per capsule than Bullet's, GetColForGun at most 10 us.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "battle/BulletHit.h"
#include "battle/FastCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/resources/Resources.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "zombies/ZombieBase.h"

namespace {

using dg::Vector3;
using KelProject::FastCollider;
using KelProject::KelUtil;

constexpr int kZombies = 30;
constexpr int kCapsules = 14;
constexpr int kShots = 64;
constexpr float kRadius = 0.05f; // a rifle bullet's cast radius

struct Capsule {
    btCapsuleShape shape;
    btCollisionObject object;
    Capsule(float radius, float height) : shape(radius, height) { object.setCollisionShape(&shape); }
};

struct Crowd {
    std::vector<dg::Ref<FastCollider>> shapes;
    std::vector<std::unique_ptr<Capsule>> bullet; // the same capsules, in world space
    std::vector<Vector3> from, to;
};

// Head, chest, belly, hips, upper and lower arms, thighs, shins and feet, each on its own bone: 14 capsules.
void AddBody(dg::GameObject* root, Crowd& crowd) {
    struct Part { Vector3 pos, a, b; float radius; };
    const Part parts[kCapsules] = {
        {{0, 1.65f, 0}, {0, 0.05f, 0}, {0, -0.05f, 0}, 0.11f},      {{0, 1.35f, 0}, {0, 0.1f, 0}, {0, -0.1f, 0}, 0.16f},
        {{0, 1.1f, 0}, {0, 0.08f, 0}, {0, -0.08f, 0}, 0.15f},       {{0, 0.9f, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, 0.15f},
        {{-0.3f, 1.35f, 0}, {0, 0, 0}, {-0.2f, 0, 0}, 0.05f},       {{0.3f, 1.35f, 0}, {0, 0, 0}, {0.2f, 0, 0}, 0.05f},
        {{-0.5f, 1.35f, 0}, {0, 0, 0}, {-0.2f, 0, 0}, 0.05f},       {{0.5f, 1.35f, 0}, {0, 0, 0}, {0.2f, 0, 0}, 0.05f},
        {{-0.12f, 0.85f, 0}, {0, 0, 0}, {0, -0.4f, 0}, 0.07f},      {{0.12f, 0.85f, 0}, {0, 0, 0}, {0, -0.4f, 0}, 0.07f},
        {{-0.12f, 0.45f, 0}, {0, 0, 0}, {0, -0.4f, 0}, 0.06f},      {{0.12f, 0.45f, 0}, {0, 0, 0}, {0, -0.4f, 0}, 0.06f},
        {{-0.12f, 0.04f, 0}, {0, 0, 0.05f}, {0, 0, 0.15f}, 0.04f},  {{0.12f, 0.04f, 0}, {0, 0, 0.05f}, {0, 0, 0.15f}, 0.04f},
    };
    for (const Part& p : parts) {
        dg::GameObject* bone = dg::GameObject::Create("bone");
        bone->transform()->SetParent(root->transform(), false);
        bone->transform()->set_localPosition(p.pos);
        auto* shape = bone->AddComponent<FastCollider>();
        KelProject::FastColliderNode node;
        node.Init("Node 0", bone->transform());
        node.firstPt = p.a;
        node.lastPt = p.b;
        node.radius = p.radius;
        shape->colliderNodes.push_back(node);
        crowd.shapes.emplace_back(shape);

        // Bullet's capsule stands along its local y axis, centred between the two ends.
        const Vector3 a = node.GetWorldFirstPt(), b = node.GetWorldLastPt(), mid = (a + b) * 0.5f;
        const Vector3 axis = b - a;
        auto capsule = std::make_unique<Capsule>(node.GetWorldRadius(), axis.magnitude());
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(mid.x, mid.y, mid.z));
        const btVector3 y(0, 1, 0), d = btVector3(axis.x, axis.y, axis.z).normalized();
        const btVector3 c = y.cross(d);
        if (c.length2() > 1e-12f) t.setRotation(btQuaternion(c.normalized(), std::acos(std::fmax(-1.f, std::fmin(1.f, y.dot(d))))));
        capsule->object.setWorldTransform(t);
        crowd.bullet.push_back(std::move(capsule));
    }
}

Crowd& Build() {
    static Crowd crowd;
    static bool built = false;
    if (built) return crowd;
    built = true;
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Engine::Reset();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    std::vector<dg::GameObject*> zombies;
    for (int z = 0; z < kZombies; ++z) {
        dg::GameObject* root = dg::GameObject::Create("zombie");
        root->set_layer(KelProject::KelLayer::Zombie);
        root->transform()->set_position({u(rng) * 12, 0, 6 + std::fabs(u(rng)) * 24});
        auto* box = root->AddComponent<dg::BoxCollider>();
        box->set_center({0, 0.9f, 0});
        box->set_size({1.2f, 1.9f, 0.5f});
        auto* zombie = root->AddComponent<KelProject::ZombieBase>();
        zombie->totalHP = zombie->curTotalHP = 100;
        AddBody(root, crowd);
        zombie->Register();
        zombies.push_back(root);
    }
    // Shots from the player's head toward a point on or near a zombie, 30 units long, as the battle fires them.
    for (int i = 0; i < kShots; ++i) {
        const Vector3 from(u(rng) * 0.5f, 1.6f, 0);
        const Vector3 target = zombies[i % kZombies]->transform()->position() + Vector3(u(rng) * 0.6f, 1.f + u(rng) * 0.8f, 0);
        crowd.from.push_back(from);
        crowd.to.push_back(from + Vector3::Normalize(target - from) * 30.f);
    }
    dg::Engine::Step();
    return crowd;
}

// Runs one shot a pass, cycling through the shots; test answers how many capsules the shot hit. Reports the
// time per capsule tested.
template <class Test>
void ShotsThroughCrowd(benchmark::State& state, std::size_t capsules, Test test) {
    Crowd& c = Build();
    std::size_t hits = 0, shot = 0;
    for (auto _ : state) {
        hits += test(c.from[shot % kShots], c.to[shot % kShots]);
        ++shot;
    }
    const double tests = static_cast<double>(state.iterations()) * static_cast<double>(capsules);
    state.counters["per_capsule"] =
        benchmark::Counter(tests, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// One shot tested against every capsule of the crowd with the thin test (world ends computed on each call).
void BM_ThinTestCrowd(benchmark::State& state) {
    Crowd& c = Build();
    ShotsThroughCrowd(state, c.shapes.size(), [&c](Vector3 from, Vector3 to) {
        std::size_t hits = 0;
        for (const auto& s : c.shapes) {
            Vector3 p;
            hits += s->IsLineSegmentIntersect(from, to, p);
            benchmark::DoNotOptimize(p);
        }
        return hits;
    });
}
BENCHMARK(BM_ThinTestCrowd)->Unit(benchmark::kMicrosecond);

// The swept test on the frame's cache: every shot of a frame after the first.
void BM_ThickTestCrowd(benchmark::State& state) {
    Crowd& c = Build();
    ShotsThroughCrowd(state, c.shapes.size(), [&c](Vector3 from, Vector3 to) {
        std::size_t hits = 0;
        for (const auto& s : c.shapes) {
            Vector3 p, q;
            hits += s->IsCylindricalIntersect(from, to, kRadius, p, q);
            benchmark::DoNotOptimize(p);
        }
        return hits;
    });
}
BENCHMARK(BM_ThickTestCrowd)->Unit(benchmark::kMicrosecond);

// The swept test refilling the world ends on every call: the first shot of a frame.
void BM_ThickTestCrowdUncached(benchmark::State& state) {
    Crowd& c = Build();
    ShotsThroughCrowd(state, c.shapes.size(), [&c](Vector3 from, Vector3 to) {
        std::size_t hits = 0;
        for (const auto& s : c.shapes) {
            for (auto& n : s->colliderNodes) {
                Vector3 p, q;
                hits += n.SimulateIsCylindricalIntersect(from, to, kRadius, p, q);
                benchmark::DoNotOptimize(p);
            }
        }
        return hits;
    });
}
BENCHMARK(BM_ThickTestCrowdUncached)->Unit(benchmark::kMicrosecond);

// Bullet's ray test of the same shot against each capsule, one collision object at a time.
void BM_BulletRayTestCrowd(benchmark::State& state) {
    Crowd& c = Build();
    ShotsThroughCrowd(state, c.bullet.size(), [&c](Vector3 from, Vector3 to) {
        btTransform rayFrom, rayTo;
        rayFrom.setIdentity();
        rayTo.setIdentity();
        rayFrom.setOrigin(btVector3(from.x, from.y, from.z));
        rayTo.setOrigin(btVector3(to.x, to.y, to.z));
        std::size_t hits = 0;
        for (const auto& cap : c.bullet) {
            btCollisionWorld::ClosestRayResultCallback result(rayFrom.getOrigin(), rayTo.getOrigin());
            btCollisionWorld::rayTestSingle(rayFrom, rayTo, &cap->object, &cap->shape, cap->object.getWorldTransform(),
                                            result);
            hits += result.hasHit();
            benchmark::DoNotOptimize(result.m_closestHitFraction);
        }
        return hits;
    });
}
BENCHMARK(BM_BulletRayTestCrowd)->Unit(benchmark::kMicrosecond);

// The auto-aim gun's query: one shot against every shape of the crowd, thin and swept. The bones stand still
// between shots, as within one frame: the swept test answers from its frame cache, the thin test from the world
// values it last read from each bone (the first shot after the bones moved is measured below).
void BM_GetColForGun(benchmark::State& state) {
    Crowd& c = Build();
    const float radius = state.range(0) == 0 ? 0.f : kRadius;
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> touched;
    std::size_t hits = 0, shot = 0;
    for (auto _ : state) {
        points.clear();
        touched.clear();
        KelUtil::GetColForGun(c.from[shot % kShots], c.to[shot % kShots], c.shapes, radius, points, touched);
        ++shot;
        hits += touched.size();
    }
    state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetColForGun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One thin query, timed alone by the wall clock (seconds): pausing the benchmark's timers reads the thread's
// CPU clock, a system call whose cost fell partly inside the timed query.
double TimedQuery(Crowd& c, std::size_t shot, std::vector<Vector3>& points, std::vector<dg::Ref<FastCollider>>& touched) {
    const auto start = std::chrono::steady_clock::now();
    KelUtil::GetColForGun(c.from[shot % kShots], c.to[shot % kShots], c.shapes, 0.f, points, touched);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The thin query as the first shot after the crowd moved: every bone's world pose has changed since the last
// shot (an animation step, outside the timing), so each capsule is read from its bone afresh, world matrices
// rebuilt on the way.
void BM_GetColForGunThinAfterMove(benchmark::State& state) {
    Crowd& c = Build();
    std::vector<dg::Transform*> roots;
    for (const auto& s : c.shapes) {
        dg::Transform* root = s->transform()->parent();
        if (roots.empty() || roots.back() != root) roots.push_back(root);
    }
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> touched;
    std::size_t hits = 0, shot = 0;
    for (auto _ : state) {
        for (dg::Transform* root : roots) root->set_localPosition(root->localPosition());
        points.clear();
        touched.clear();
        state.SetIterationTime(TimedQuery(c, shot, points, touched));
        ++shot;
        hits += touched.size();
    }
    state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetColForGunThinAfterMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same after an animation step proper: every bone takes a new local turn as well (a different one each
// pass), so each rebuild composes a turned pose. The crowd's own turns come back afterwards.
void BM_GetColForGunThinAfterAnimation(benchmark::State& state) {
    Crowd& c = Build();
    std::vector<dg::Transform*> bones;
    std::vector<dg::Quaternion> kept;
    for (const auto& s : c.shapes) {
        bones.push_back(s->transform());
        kept.push_back(s->transform()->localRotation());
    }
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> touched;
    std::size_t hits = 0, shot = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(shot % 16);
        for (std::size_t i = 0; i < bones.size(); ++i)
            bones[i]->set_localRotation(dg::Quaternion::Euler(a, 2.f * a + static_cast<float>(i % 7), -a));
        points.clear();
        touched.clear();
        state.SetIterationTime(TimedQuery(c, shot, points, touched));
        ++shot;
        hits += touched.size();
    }
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i]->set_localRotation(kept[i]);
    state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetColForGunThinAfterAnimation)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole bullet: the candidate cast against the coarse colliders, then the zombies' own capsule tests.
void BM_BulletResolution(benchmark::State& state) {
    Crowd& c = Build();
    std::vector<dg::RaycastHit> candidates;
    std::vector<KelProject::BulletHit> hits;
    std::size_t kept = 0, shot = 0;
    for (auto _ : state) {
        const Vector3 from = c.from[shot % kShots], to = c.to[shot % kShots];
        ++shot;
        KelUtil::GetZombieColForGun(from, to, kRadius, candidates);
        KelUtil::GetZombiePartColForGun(from, to, candidates, kRadius, 3, false, hits);
        kept += hits.size();
    }
    state.counters["hits_per_shot"] = static_cast<double>(kept) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletResolution)->Unit(benchmark::kMicrosecond);

} // namespace
