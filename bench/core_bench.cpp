// The engine core's hot paths: a frame of many objects, resuming routines, instantiating a large template.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"

namespace {

// Times the engine core on synthetic scenes: stepping many objects, resuming many coroutines, and
// building a large hierarchy from a template or from a live copy. The two components are cheap
// payloads, so the cost measured is mostly the engine's own. Engine state is static and shared by
// the benchmarks, so each one resets it before building its scene and again after its loop. Setup
// runs ahead of the timed loop.
struct Ticker : dg::Component {
    int ticks = 0;
    // BigTemplate writes this same key for its parts, so renaming it here means renaming it there.
    static void Describe(dg::Fields& f) { f.Field("ticks", &Ticker::ticks); }
    void Update() override { ++ticks; }
};
DG_REGISTER_COMPONENT(Ticker);

struct Idle : dg::Component {
    float value = 0;
    static void Describe(dg::Fields& f) { f.Field("value", &Idle::value); }
};
DG_REGISTER_COMPONENT(Idle);

// 10,000 objects, of which 1,000 have an Update hook.
void BM_FrameTenThousandObjects(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    for (int i = 0; i < 10000; ++i) {
        auto* go = dg::GameObject::Create("o");
        if (i % 10 == 0) go->AddComponent<Ticker>();
        else go->AddComponent<Idle>();
    }
    dg::Engine::Step(); // starts
    for (auto _ : state) dg::Engine::Step();
    dg::Engine::Reset();
}
BENCHMARK(BM_FrameTenThousandObjects)->Unit(benchmark::kMicrosecond);

// Never returns, so the number of waiting routines stays constant however many frames are timed.
dg::Routine Waiter() {
    for (;;) co_await dg::NextFrame{};
}

// One frame in which 10,000 routines resume (the frame's other work is negligible).
void BM_ResumeTenThousandRoutines(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    auto* host = dg::GameObject::Create("host")->AddComponent<Idle>();
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(Waiter());
    // An untimed frame first, so one-off startup work stays out of the measurement.
    dg::Engine::Step();
    for (auto _ : state) dg::Engine::Step();
    dg::Engine::Reset();
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

nlohmann::json BigTemplate() {
    // A root with 999 descendants: 33 limbs of 30 parts each (plus 9 loose), each with a component and a reference.
    nlohmann::json root = {{"name", "Crowd"}, {"children", nlohmann::json::array()}};
    int made = 1;
    for (int limb = 0; limb < 33 && made < 1000; ++limb) {
        // The extra braces matter: the inner pairs form one object, and the layer around them
        // makes "components" an array holding it.
        nlohmann::json l = {{"name", "L" + std::to_string(limb)}, {"children", nlohmann::json::array()},
                            {"components", {{{"type", "Idle"}, {"value", 1.5}}}}};
        ++made;
        // The limb plus 29 parts adds 30, so 33 limbs bring made from 1 to 991, and the loop below
        // adds X991 to X999.
        for (int p = 0; p < 29 && made < 1000; ++p, ++made) {
            l["children"].push_back({{"name", "P" + std::to_string(p)},
                                     {"transform", {{"position", {p, 0, 0}}}},
                                     {"components", {{{"type", "Ticker"}, {"ticks", p}}}}});
        }
        // Copies the limb, so its parts must already be in place.
        root["children"].push_back(l);
    }
    while (made < 1000) root["children"].push_back({{"name", "X" + std::to_string(made++)}});
    return root;
}

void BM_InstantiateThousandObjectTemplate(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    auto t = dg::Template::FromJson(BigTemplate(), "Prefab/Crowd");
    for (auto _ : state) {
        dg::GameObject* g = dg::Instantiate(t);
        benchmark::DoNotOptimize(g);
        // Cleanup is untimed, and destroying each instance keeps the scene from growing between
        // passes.
        state.PauseTiming();
        dg::DestroyImmediate(g);
        dg::Engine::Step();
        state.ResumeTiming();
    }
    dg::Engine::Reset();
}
BENCHMARK(BM_InstantiateThousandObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_CloneThousandObjectHierarchy(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    auto t = dg::Template::FromJson(BigTemplate(), "Prefab/Crowd");
    // The source stays alive throughout, so the untimed steps below also update its 957 Tickers.
    dg::GameObject* original = dg::Instantiate(t);
    for (auto _ : state) {
        dg::GameObject* g = dg::Instantiate(original);
        benchmark::DoNotOptimize(g);
        state.PauseTiming();
        dg::DestroyImmediate(g);
        dg::Engine::Step();
        state.ResumeTiming();
    }
    dg::Engine::Reset();
}
BENCHMARK(BM_CloneThousandObjectHierarchy)->Unit(benchmark::kMillisecond);

} // namespace
