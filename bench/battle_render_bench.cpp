// Drawing a real battle: the game started as `deadgaze --dev-battle <location>` starts it, 30 zombies that
// cannot die walking in on the player, the whole frame (the game's logic, skinning and the GL back end on Mesa's
// software renderer) at 1280x720, at each graphics quality level. The hospital ward and the street corner (the
// place with the most props) are measured.
// The CPU column is the whole process's (Mesa's raster threads included): the work a frame costs, which moves less
// with the load of a shared machine than the wall-clock time.
// Run under a display: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/battle_render_bench
// BATTLE_RENDER_SHOTS=<folder> keeps the last frame of each run as <location>-<level>.png, to look at.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "HospitalBattle.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

namespace {

void BattleFrame(benchmark::State& state, int location) {
    const int quality = static_cast<int>(state.range(0));
    dg::QualitySettings::vSyncCount = 0; // measure the renderer, not the display's refresh
    dg::Window window;
    if (!window.Open("battle_render_bench", 1280, 720)) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    {
        auto gl = std::make_shared<dg::GLRenderer>();
        dg::Graphics::SetBackend(gl);
        dg::Screen::SetResolution(1280, 720);
        hospital_bench::Battle b;
        if (!hospital_bench::StartBattle(b, location) || !hospital_bench::Populate(b, 30)) {
            state.SkipWithError(b.error.c_str());
        } else {
            dg::QualitySettings::SetQualityLevel(quality);
            // The crowd comes into view before the timing.
            for (int i = 0; i < 240; ++i) {
                dg::Engine::Step();
                window.Present();
            }
            for (auto _ : state) {
                dg::Engine::Step();
                window.Present();
            }
            std::vector<std::uint8_t> px;
            int w = 0, h = 0;
            window.ReadPixels(px, w, h); // waits for the last frame
            if (const char* dir = std::getenv("BATTLE_RENDER_SHOTS"); dir && *dir) {
                dg::Engine::Step();
                window.Screenshot(std::string(dir) + "/" + std::to_string(location) + "-" + std::to_string(quality) + ".png");
                window.Present();
            }
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["drawCalls"] = gl->lastFrameStats().drawCalls;
            state.counters["triangles"] = gl->lastFrameStats().triangles;
            state.counters["clears"] = gl->lastFrameStats().clears;
            state.counters["meshUploads"] = gl->lastFrameStats().meshUploads;
            state.counters["indexUploads"] = gl->lastFrameStats().indexUploads;
            state.SetLabel(dg::QualitySettings::names()[static_cast<std::size_t>(quality)]);
        }
        hospital_bench::EndBattle(b);
        dg::Graphics::SetBackend(nullptr);
    }
    window.Close();
}

void BM_GLBattleHospital30(benchmark::State& state) { BattleFrame(state, 1); }
void BM_GLBattleStreetCorner30(benchmark::State& state) { BattleFrame(state, 22); }
BENCHMARK(BM_GLBattleHospital30)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
BENCHMARK(BM_GLBattleStreetCorner30)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);

} // namespace
