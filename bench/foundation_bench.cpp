// The foundation's hot paths: the distances under every capsule hit test, and a bus post.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/util/SystemRandom.h"
#include "foundation/VorFramework/MathfEx.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/SimpleEventBus.h"

namespace {

using dg::Vector3;
using VorFramework::MathfEx;

// Two patterns: segments anywhere in a 4 m box (every branch equally likely, the worst case for prediction),
// and the game's own case, a 30 m shot from the eye at a zombie 5 to 20 m away against one of its bone capsules.
enum class Pattern { Random, Shots };

struct Segments {
    std::vector<Vector3> a, b, c, d;
    Segments(std::size_t n, Pattern pattern) {
        dg::SystemRandom rng(42);
        auto unit = [&] { return static_cast<float>(rng.NextDouble() * 2 - 1); };
        for (std::size_t i = 0; i < n; ++i) {
            if (pattern == Pattern::Random) {
                auto v = [&] { return Vector3(unit(), unit(), unit()) * 2.f; };
                a.push_back(v());
                b.push_back(v());
                c.push_back(v());
                d.push_back(v());
            } else {
                const float z = 12.5f + 7.5f * unit();
                const Vector3 eye(0, 1.6f, 0);
                const Vector3 aim(unit() * 0.5f, 1.f + unit() * 0.8f, z);
                a.push_back(eye);
                b.push_back(eye + (aim - eye).normalized() * 30.f);
                const Vector3 bone(unit() * 0.3f, 1.f + unit() * 0.6f, z + unit() * 0.3f);
                c.push_back(bone);
                d.push_back(bone + Vector3(unit(), unit(), unit()).normalized() * 0.35f);
            }
        }
    }
};

constexpr std::size_t kSegments = 1024; // fits in the first-level cache, as a zombie's few capsules do

// One call a pass with its three answers forced out to memory and a compiler barrier after it. No answer feeds
// the next call, so this is not a latency chain; but each call is fenced off from the next, and the processor can
// overlap only as much of the following call as its window holds. Kept for comparison with earlier figures.
void BM_SqrDistanceSegmentToSegment(benchmark::State& state, Pattern pattern) {
    const Segments s(kSegments, pattern);
    std::size_t i = 0;
    for (auto _ : state) {
        Vector3 p1, p2;
        float r = MathfEx::SqrDistanceSegmentToSegment(s.a[i], s.b[i], s.c[i], s.d[i], p1, p2);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
        i = (i + 1) & (kSegments - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegment, random, Pattern::Random);
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegment, shots, Pattern::Shots);

// Calls as the capsule tests make them: one after another over a list of segments, every answer kept, none
// waiting for the one before. Reported per call.
void BM_SqrDistanceSegmentToSegmentList(benchmark::State& state, Pattern pattern) {
    const Segments s(kSegments, pattern);
    std::vector<float> r(kSegments);
    std::vector<Vector3> p1(kSegments), p2(kSegments);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSegments; ++i)
            r[i] = MathfEx::SqrDistanceSegmentToSegment(s.a[i], s.b[i], s.c[i], s.d[i], p1[i], p2[i]);
        benchmark::DoNotOptimize(r.data());
        benchmark::DoNotOptimize(p1.data());
        benchmark::DoNotOptimize(p2.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSegments));
}
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentList, random, Pattern::Random);
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentList, shots, Pattern::Shots);

// One segment against a list, as a shot is tested against a zombie's capsules: the first pair's segment against
// every other pair's second one, by single calls and by the lanes (eight pairs a step on AVX2). Reported per pair,
// for a zombie's 14 capsules and for a long list.
struct OneAgainstMany {
    Vector3 start1, end1;
    std::vector<float> x0, y0, z0, x1, y1, z1;
    std::vector<Vector3> starts, ends;
    OneAgainstMany(std::size_t n, Pattern pattern) {
        const Segments s(n, pattern);
        start1 = s.a[0];
        end1 = s.b[0];
        for (std::size_t i = 0; i < n; ++i) {
            starts.push_back(s.c[i]);
            ends.push_back(s.d[i]);
            x0.push_back(s.c[i].x), y0.push_back(s.c[i].y), z0.push_back(s.c[i].z);
            x1.push_back(s.d[i].x), y1.push_back(s.d[i].y), z1.push_back(s.d[i].z);
        }
    }
};

enum class Way { SingleCalls, Lanes };

void OneAgainstManyBy(benchmark::State& state, Pattern pattern, Way way) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const OneAgainstMany m(n, pattern);
    const MathfEx::SegmentLanes lanes{m.x0.data(), m.y0.data(), m.z0.data(), m.x1.data(), m.y1.data(), m.z1.data()};
    std::vector<float> r(n);
    std::vector<Vector3> p1(n), p2(n);
    for (auto _ : state) {
        if (way == Way::Lanes) {
            MathfEx::SqrDistanceSegmentToSegments(m.start1, m.end1, lanes, n, r.data(), p1.data(), p2.data());
        } else {
            for (std::size_t i = 0; i < n; ++i)
                r[i] = MathfEx::SqrDistanceSegmentToSegment(m.start1, m.end1, m.starts[i], m.ends[i], p1[i], p2[i]);
        }
        benchmark::DoNotOptimize(r.data());
        benchmark::DoNotOptimize(p1.data());
        benchmark::DoNotOptimize(p2.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void BM_SqrDistanceSegmentToSegmentOneAgainstMany(benchmark::State& state, Pattern pattern) {
    OneAgainstManyBy(state, pattern, Way::SingleCalls);
}
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentOneAgainstMany, random, Pattern::Random)->Arg(14)->Arg(1024);
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentOneAgainstMany, shots, Pattern::Shots)->Arg(14)->Arg(1024);

// Pairs a second, not calls: one call measures the whole list.
void BM_SqrDistanceSegmentToSegmentsLanes(benchmark::State& state, Pattern pattern) {
    OneAgainstManyBy(state, pattern, Way::Lanes);
}
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentsLanes, random, Pattern::Random)->Arg(14)->Arg(1024);
BENCHMARK_CAPTURE(BM_SqrDistanceSegmentToSegmentsLanes, shots, Pattern::Shots)->Arg(14)->Arg(1024);

void BM_SqrDistancePointToSegment(benchmark::State& state, Pattern pattern) {
    const Segments s(kSegments, pattern);
    std::size_t i = 0;
    for (auto _ : state) {
        int where = 0;
        float r = MathfEx::SqrDistancePointToSegment(s.b[i], s.c[i], s.d[i], where);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(where);
        i = (i + 1) & (kSegments - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SqrDistancePointToSegment, random, Pattern::Random);
BENCHMARK_CAPTURE(BM_SqrDistancePointToSegment, shots, Pattern::Shots);

using KelProject::EventBus::GunEvent;
using KelProject::EventBus::SimpleEventBus;

struct PlainListener {
    int heard = 0;
    void OnGun(GunEvent& e) { heard += e.gunId; }
};

// A post of one shot to ten handlers, as the HUD, counters and trackers listen for it.
void BM_BusPostTenHandlers(benchmark::State& state) {
    SimpleEventBus bus;
    std::vector<PlainListener> listeners(10);
    for (auto& l : listeners) bus.Register(&l, &PlainListener::OnGun);
    GunEvent shot(GunEvent::State::Shoot, 1);
    for (auto _ : state) bus.Post(shot);
    benchmark::DoNotOptimize(listeners[9].heard);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusPostTenHandlers);

struct ListeningComponent : dg::Component {
    int heard = 0;
    void OnGun(GunEvent& e) { heard += e.gunId; }
};

// The same with scene components, whose handlers check that their owner lives before each call.
void BM_BusPostTenComponentHandlers(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    SimpleEventBus bus;
    for (int i = 0; i < 10; ++i) {
        bus.Register(dg::GameObject::Create("view")->AddComponent<ListeningComponent>(), &ListeningComponent::OnGun);
    }
    GunEvent shot(GunEvent::State::Shoot, 1);
    for (auto _ : state) bus.Post(shot);
    state.SetItemsProcessed(state.iterations());
    dg::Engine::Reset();
}
BENCHMARK(BM_BusPostTenComponentHandlers);

} // namespace
