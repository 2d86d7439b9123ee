// The mixer's cost: 64 sources playing at once, mixed in 10 ms blocks of 48 kHz stereo, the way the sound
// card's thread asks for them: the time per block over 10 ms is the share of one core. Half the sources are stereo, half are pitched (resampled), all loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

std::shared_ptr<dg::AudioClip> Tone(int channels, int rate, double hz) {
    std::vector<float> data(static_cast<std::size_t>(rate) * channels * 2);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(0.1 * std::sin(6.283185307179586 * hz * static_cast<double>(i / channels) / rate));
    return dg::AudioClip::Create("tone", std::move(data), channels, rate);
}

void BM_Mix64Sources10ms(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::AudioMixer& m = dg::AudioMixer::Get();
    auto mono = Tone(1, 22050, 220), stereo = Tone(2, 48000, 330);
    for (int i = 0; i < 64; ++i) {
        dg::VoiceParams p;
        p.loop = true;
        p.gainLeft = 0.3f;
        p.gainRight = 0.2f;
        p.pitch = i % 2 ? 1.0f + 0.01f * i : 1.f;
        m.Start(i % 2 ? mono : stereo, p);
    }
    std::vector<float> block(static_cast<std::size_t>(dg::AudioMixer::kBlockFrames) * dg::AudioMixer::kChannels);
    for (auto _ : state) {
        m.Mix(block.data(), dg::AudioMixer::kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    dg::Engine::Reset();
}
BENCHMARK(BM_Mix64Sources10ms)->Unit(benchmark::kMicrosecond);

// The null device of a headless frame (20 ms) with the same 64 sources and nobody capturing: the voices and the
// limiter move on as a mix would move them, without the sum nobody hears. Quiet sources (the sum stays under the
// limiter's ceiling) and loud ones (it could reach it, so the blocks are mixed).
void BM_NullDevice64Sources20ms(benchmark::State& state) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::AudioMixer& m = dg::AudioMixer::Get();
    auto mono = Tone(1, 22050, 220), stereo = Tone(2, 48000, 330);
    const float gain = state.range(0) ? 0.3f : 0.1f;
    for (int i = 0; i < 64; ++i) {
        dg::VoiceParams p;
        p.loop = true;
        p.gainLeft = gain;
        p.gainRight = gain * 0.6f;
        p.pitch = i % 2 ? 1.0f + 0.01f * i : 1.f;
        m.Start(i % 2 ? mono : stereo, p);
    }
    for (auto _ : state) m.AdvanceNull(0.02);
    state.SetLabel(state.range(0) ? "loud" : "quiet");
    dg::Engine::Reset();
}
BENCHMARK(BM_NullDevice64Sources20ms)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
