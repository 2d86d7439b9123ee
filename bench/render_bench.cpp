// Drawing cost of a busy scene: 2,000 primitives and 500 particles at 1280x720. The data-model walk alone runs
// against a back end that draws nothing (the headless walk, with none attached, collects nothing); the full
// frame draws through the GL back end (Mesa's software renderer under Xvfb in CI) and reports frames per second.
// Run under a display: xvfb-run -a build/release/bench/render_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

namespace {

// Shares of boxes, cylinders, spheres and capsules among the 2,000 props.
struct Mix {
    int cubes, cylinders, spheres, capsules;
};
// A street as the battle scenes build it: mostly boxes (crates, walls, steps), some barrels and posts, a few
// round things.
constexpr Mix kStreet{1400, 300, 150, 150};
// Every primitive kind alike (a harder case: round shapes carry 25 times the triangles of a box).
constexpr Mix kEven{500, 500, 500, 500};

// 2,000 props in rows in front of the camera, five smoke plumes of 100 particles, a sun and fog.
void BuildScene(const Mix& mix) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Screen::SetResolution(1280, 720);
    auto* cam = dg::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 6, -12});
    cam->transform()->set_rotation(dg::Quaternion::Euler(20, 0, 0));
    auto* c = cam->AddComponent<dg::Camera>();
    c->clearFlags = dg::CameraClearFlags::SolidColor;
    dg::GameObject::Create("Sun")->AddComponent<dg::Light>()->transform()->set_rotation(dg::Quaternion::Euler(50, 30, 0));
    dg::RenderSettings::fog = true;
    dg::RenderSettings::fogDensity = 0.02f;

    std::vector<dg::PrimitiveType> kinds;
    kinds.insert(kinds.end(), static_cast<std::size_t>(mix.cubes), dg::PrimitiveType::Cube);
    kinds.insert(kinds.end(), static_cast<std::size_t>(mix.cylinders), dg::PrimitiveType::Cylinder);
    kinds.insert(kinds.end(), static_cast<std::size_t>(mix.spheres), dg::PrimitiveType::Sphere);
    kinds.insert(kinds.end(), static_cast<std::size_t>(mix.capsules), dg::PrimitiveType::Capsule);
    // Spread the kinds over the rows (a fixed shuffle, so that every run draws the same street).
    std::uint32_t r = 12345u;
    for (std::size_t i = kinds.size(); i > 1; --i) {
        r = r * 1664525u + 1013904223u;
        std::swap(kinds[i - 1], kinds[r % i]);
    }
    std::shared_ptr<dg::Material> mats[4];
    const dg::Color colours[] = {{0.8f, 0.6f, 0.4f, 1}, {0.4f, 0.5f, 0.8f, 1}, {0.5f, 0.8f, 0.4f, 1}, {0.8f, 0.3f, 0.3f, 1}};
    for (int i = 0; i < 4; ++i) {
        mats[i] = std::make_shared<dg::Material>(i == 3 ? "Unlit/Color" : "Standard");
        mats[i]->set_color(colours[i]);
    }
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        auto* go = dg::GameObject::Create("Prop");
        float x = static_cast<float>(i % 50) - 24.5f, z = static_cast<float>(i / 50) * 1.5f;
        go->transform()->set_position({x * 1.2f, 0.5f, z});
        go->transform()->set_localScale({0.8f, 0.8f, 0.8f});
        go->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(kinds[static_cast<std::size_t>(i)]));
        go->AddComponent<dg::MeshRenderer>()->set_sharedMaterial(mats[(i / 4) % 4]);
    }
    for (int i = 0; i < 5; ++i) {
        auto* go = dg::GameObject::Create("Smoke");
        go->transform()->set_position({static_cast<float>(i) * 6.f - 12.f, 2.f, 8.f});
        auto* ps = go->AddComponent<dg::ParticleSystem>();
        ps->main.startLifetime = 1000.f;
        ps->main.startSpeed = 0.f;
        ps->main.startSize = 0.6f;
        ps->main.playOnAwake = false;
        ps->shape.shapeType = dg::ParticleSystemShapeType::Sphere;
        ps->shape.radius = 2.f;
        ps->emission.rateOverTime = 0.f;
        ps->Play();
        ps->Emit(100);
    }
}

// The walk with a back end attached that draws nothing itself: culling, collection and sorting in full.
void BM_DataModelWalk(benchmark::State& state) {
    BuildScene(kStreet);
    dg::Graphics::SetBackend(std::make_shared<dg::RenderBackend>());
    for (auto _ : state) dg::Graphics::RenderFrame();
    state.counters["items"] = dg::Graphics::lastFrameStats().items;
    state.counters["particles"] = dg::Graphics::lastFrameStats().particles;
    dg::Graphics::SetBackend(nullptr);
    dg::Engine::Reset();
}
BENCHMARK(BM_DataModelWalk)->Unit(benchmark::kMillisecond);

// Headless (no back end): the particles still advance, nothing is collected.
void BM_HeadlessWalk(benchmark::State& state) {
    BuildScene(kStreet);
    dg::Graphics::SetBackend(nullptr);
    for (auto _ : state) dg::Graphics::RenderFrame();
    state.counters["items"] = dg::Graphics::lastFrameStats().items;
    dg::Engine::Reset();
}
BENCHMARK(BM_HeadlessWalk)->Unit(benchmark::kMicrosecond);

void GLFrame(benchmark::State& state, const Mix& mix, int lamps = 0, int quality = 1) {
    dg::QualitySettings::vSyncCount = 0; // measure the renderer, not the display's refresh
    dg::Window window;
    if (!window.Open("render_bench", 1280, 720)) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    {
        auto gl = std::make_shared<dg::GLRenderer>();
        dg::Graphics::SetBackend(gl);
        BuildScene(mix);
        dg::QualitySettings::SetQualityLevel(quality);
        // Ceiling lamps over the rows, as the hospital ward hangs them: point lights the scene is lit by.
        for (int i = 0; i < lamps; ++i) {
            auto* lamp = dg::GameObject::Create("Lamp");
            lamp->transform()->set_position({static_cast<float>(i - 1) * 8.f, 4.f, 6.f + static_cast<float>(i) * 6.f});
            auto* l = lamp->AddComponent<dg::Light>();
            l->type = dg::LightType::Point;
            l->range = 12.f;
        }
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        dg::Engine::Step(); // first uploads
        for (auto _ : state) {
            dg::Engine::Step();
            window.Present();
        }
        window.ReadPixels(px, w, h); // waits for the last frame
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = gl->lastFrameStats().drawCalls;
        state.counters["items"] = dg::Graphics::lastFrameStats().items;
        state.counters["triangles"] = gl->lastFrameStats().triangles;
        dg::Engine::Reset();
        dg::Graphics::SetBackend(nullptr);
    }
    window.Close();
}
void BM_GLFrame1280x720_Street(benchmark::State& state) { GLFrame(state, kStreet); }
void BM_GLFrame1280x720_EvenMix(benchmark::State& state) { GLFrame(state, kEven); }
BENCHMARK(BM_GLFrame1280x720_Street)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GLFrame1280x720_EvenMix)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
// The even mix under three lamps, per pixel (the default level) and per vertex (the lowest level).
void BM_GLFrame1280x720_EvenMixLamps(benchmark::State& state) { GLFrame(state, kEven, 3, 1); }
void BM_GLFrame1280x720_EvenMixLampsFastest(benchmark::State& state) { GLFrame(state, kEven, 3, 0); }
BENCHMARK(BM_GLFrame1280x720_EvenMixLamps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GLFrame1280x720_EvenMixLampsFastest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
