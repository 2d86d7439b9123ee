// A crowd of 50 agents crossing a walled arena, stepped one fixed step at a time. Target: at most 0.5 ms a step.
// The crowd's per-agent passes run on the worker pool: threads by the CPUs the process may use (taskset), or
// DEADGAZE_THREADS; the "threads" counter says which.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Jobs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"

namespace {

using dg::Vector3;

// The generator is kept with the agents so that placing them and later sending them on draw from
// one sequence. The fixed seed makes each build start that sequence afresh.
struct Arena {
    std::vector<dg::NavMeshAgent*> agents;
    std::mt19937 rng{11};
};

// Layer 14 has to match the surface's layerMask in Build, or the blocks drop out of the layers it
// selects.
void Block(Vector3 p, Vector3 size) {
    dg::GameObject* g = dg::GameObject::Create("block");
    g->set_layer(14);
    g->transform()->set_position(p);
    g->AddComponent<dg::BoxCollider>()->set_size(size);
}

// Points stay 5 units inside the edge of the 60 by 60 ground. Nothing keeps them out of the walls.
// The braces fix the order of the draws: x first, then z.
Vector3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-25.f, 25.f);
    return {u(rng), 0, u(rng)};
}

Arena Build(int agents, int priorities, int obstacles) {
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Engine::Reset();
    Arena a;
    Block({0, -0.5f, 0}, {60, 1, 60});
    // The remainder keeps the sign of i, so the walls at x = -20, -10, 0, 10, 20 get z = 0, -8, 0,
    // 8, 0. The one at x = -10 thus spans z from -15 to -1, and the one at x = 10 from 1 to 15.
    for (int i = -2; i <= 2; ++i) Block({i * 10.f, 1, (i % 2) * 8.f}, {1, 2, 14});
    auto* surface = dg::GameObject::Create("nav")->AddComponent<dg::NavMeshSurface>();
    surface->layerMask = 1 << 14;
    surface->agentRadius = 0.3f;
    surface->cellSize = 0.2f;
    dg::NavMesh::HasMesh();
    // Obstacles draw from the generator before the agents do, so changing their number also moves
    // every agent's start and destination.
    for (int i = 0; i < obstacles; ++i) {
        dg::GameObject* g = dg::GameObject::Create("standing");
        g->transform()->set_position(RandomPoint(a.rng));
        g->AddComponent<dg::NavMeshObstacle>()->radius = 0.3f;
    }
    for (int i = 0; i < agents; ++i) {
        dg::GameObject* g = dg::GameObject::Create("explorer");
        g->transform()->set_position(RandomPoint(a.rng));
        auto* agent = g->AddComponent<dg::NavMeshAgent>();
        agent->set_radius(0.3f);
        agent->set_speed(1.5f);
        agent->set_acceleration(3.f);
        // With three priorities the agents get 40, 50, 60, 40 and so on; with one, all get 40.
        // Zero would divide by zero as soon as there is an agent.
        agent->set_avoidancePriority(40 + (i % priorities) * 10);
        agent->SetDestination(RandomPoint(a.rng));
        a.agents.push_back(agent);
    }
    for (int i = 0; i < 25; ++i) dg::nav::NavWorld::Get().Step(0.02f); // paths found, everyone walking
    return a;
}

void Crowd(benchmark::State& state, int priorities, int obstacles) {
    Arena a = Build(static_cast<int>(state.range(0)), priorities, obstacles);
    int n = 0;
    for (auto _ : state) {
        dg::nav::NavWorld::Get().Step(0.02f);
        if (++n % 100 == 0) {
            state.PauseTiming();
            for (auto* agent : a.agents) if (!agent->hasPath() && !agent->pathPending()) agent->SetDestination(RandomPoint(a.rng));
            state.ResumeTiming();
        }
    }
    state.counters["threads"] = dg::Jobs::Shared().threads();
}

void BM_CrowdStep(benchmark::State& state) { Crowd(state, 1, 0); }
BENCHMARK(BM_CrowdStep)->Arg(50)->Unit(benchmark::kMicrosecond);

// Three priorities and ten standing zombies: the stand-ins cost extra crowd members.
void BM_CrowdStepPrioritiesAndObstacles(benchmark::State& state) { Crowd(state, 3, 10); }
BENCHMARK(BM_CrowdStepPrioritiesAndObstacles)->Arg(50)->Unit(benchmark::kMicrosecond);

// The battle's jam: agents of the walkers' size and speed start in a ring 15 to 25 units out and all walk to the
// middle (where the player stands), so that after the warm-up most of them press round it, steering round each
// other every step without ever arriving.
void BM_CrowdConverge(benchmark::State& state) {
    Arena a = Build(0, 1, 0);
    std::uniform_real_distribution<float> angle(0.f, 6.2831853f), reach(15.f, 25.f);
    for (int i = 0; i < state.range(0); ++i) {
        dg::GameObject* g = dg::GameObject::Create("explorer");
        const float t = angle(a.rng), r = reach(a.rng);
        g->transform()->set_position({r * std::cos(t), 0, r * std::sin(t)});
        auto* agent = g->AddComponent<dg::NavMeshAgent>();
        agent->set_radius(0.35f);
        agent->set_speed(1.f);
        agent->set_acceleration(2.f);
        agent->set_stoppingDistance(0.01f);
        agent->set_obstacleAvoidanceType(dg::ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
        agent->SetDestination({5, 0, 0});
    }
    for (int i = 0; i < 1000; ++i) dg::nav::NavWorld::Get().Step(0.02f);
    for (auto _ : state) dg::nav::NavWorld::Get().Step(0.02f);
    state.counters["threads"] = dg::Jobs::Shared().threads();
}
BENCHMARK(BM_CrowdConverge)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    Arena a = Build(0, 1, 0);
    std::vector<Vector3> points;
    // The points are drawn before timing, half a unit above the ground and so within the search
    // distance of 1.
    for (int i = 0; i < 256; ++i) points.push_back(RandomPoint(a.rng) + Vector3(0, 0.5f, 0));
    std::size_t i = 0;
    for (auto _ : state) {
        dg::NavMeshHit hit;
        // The mask wraps the index from 255 back to 0. It works because 256 is a power of two, so
        // the count and the mask must change together.
        benchmark::DoNotOptimize(dg::NavMesh::SamplePosition(points[i++ & 255], hit, 1.f));
    }
}
BENCHMARK(BM_SamplePosition);

} // namespace
