#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dg {
namespace {

// The limiter keeps the sum under this level: instant attack, a 50 ms release back to unity gain.
constexpr float kCeiling = 0.98f;
// The share of the gap to unity closed per frame; after 50 ms about 63% of the gap is gone.
const float kRelease = static_cast<float>(1.0 - std::exp(-1.0 / (0.05 * AudioMixer::kRate)));

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

AudioMixer& AudioMixer::Get() {
    static AudioMixer* mixer = [] {
        auto* m = new AudioMixer();
        Engine::AddSystem(Phase::Reset, [m] { m->Reset(); });
        return m;
    }();
    return *mixer;
}

AudioMixer::AudioMixer() : voices_(kMaxVoices), scratch_(static_cast<std::size_t>(kBlockFrames) * kChannels) {}

// Callers hold mutex_. The generation check turns away an id whose slot has since been given to
// another voice; a stopped voice is still found, so callers test `active` where it matters.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (!id || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.generation == id.generation ? &v : nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, std::int64_t delayFrames) {
    if (!clip || clip->samples() <= 0) return {};
    std::lock_guard lock(mutex_);
    // The search for a free slot starts after the last one given: the slots before it are mostly still sounding,
    // and a frame of many starts would walk them again for each.
    const auto n = static_cast<std::uint32_t>(voices_.size());
    for (std::uint32_t k = busy_ < n ? 0 : n; k < n; ++k) {
        const std::uint32_t i = (nextSlot_ + k) % n;
        Voice& v = voices_[i];
        if (v.active || v.release) continue;
        nextSlot_ = (i + 1) % n;
        v.data = clip->data();
        v.frames = clip->samples();
        v.channels = clip->channels();
        v.step = static_cast<double>(clip->frequency()) / kRate;
        v.peak = clip->peak();
        v.clip = std::move(clip);
        v.pos = 0.0;
        v.delay = std::max<std::int64_t>(0, delayFrames);
        v.params = params;
        v.params.pitch = std::clamp(Finite(params.pitch, 1.f), 0.f, 16.f);
        v.generation = nextGeneration_++;
        if (nextGeneration_ == 0) nextGeneration_ = 1;
        v.active = true;
        v.release = false;
        ++busy_;
        started_.fetch_add(1);
        return {i, v.generation};
    }
    if (!fullLogged_) {
        fullLogged_ = true;
        Debug::LogWarning("Audio: all " + std::to_string(kMaxVoices) + " voices are busy; a sound was dropped");
    }
    return {};
}

void AudioMixer::Set(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->params = params;
        v->params.gainLeft = Finite(params.gainLeft, 0.f);
        v->params.gainRight = Finite(params.gainRight, 0.f);
        // NaN gives 1, a negative pitch 0, and 20 gives 16; at 0 the voice stands still but stays
        // active.
        v->params.pitch = std::clamp(Finite(params.pitch, 1.f), 0.f, 16.f);
    }
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id); v && v->active) {
        v->active = false;
        v->release = true;
    }
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->active;
}

// Counted in clip frames, not output frames; -1 tells a voice that is over from one still at its
// start.
double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->active ? v->pos : -1.0;
}

void AudioMixer::SetPosition(VoiceId id, double frame) {
    std::lock_guard lock(mutex_);
    // Stopping at the last frame keeps MixVoice's reads inside the clip.
    if (Voice* v = Find(id); v && v->active && std::isfinite(frame))
        v->pos = std::clamp(frame, 0.0, static_cast<double>(v->frames > 0 ? v->frames - 1 : 0));
}

std::int64_t AudioMixer::DelayLeft(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->active ? v->delay : 0;
}

void AudioMixer::SetMasterVolume(float volume) { master_.store(std::clamp(Finite(volume, 1.f), 0.f, 1.f)); }

int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_) n += v.active ? 1 : 0;
    return n;
}

namespace {
// The frames of a block a voice still waits through before it sounds (taken off its delay).
template <class V>
int WaitIn(V& v, int frames) {
    if (v.delay <= 0) return 0;
    std::int64_t wait = std::min<std::int64_t>(v.delay, frames);
    v.delay -= wait;
    return static_cast<int>(wait);
}
// One output frame on: false when a one-shot has just ended.
template <class V>
bool StepOn(V& v, double step, double end) {
    v.pos += step;
    if (!(v.pos >= end)) return true;
    if (v.params.loop) {
        v.pos = std::fmod(v.pos, end);
        return true;
    }
    v.active = false;
    v.release = true;
    return false;
}
} // namespace

void AudioMixer::MixVoice(Voice& v, float* out, int frames, float master) {
    int i = WaitIn(v, frames);
    const float gl = v.params.gainLeft * master, gr = v.params.gainRight * master;
    const double step = v.step * v.params.pitch;
    const double end = static_cast<double>(v.frames);
    const float* d = v.data;
    const std::int64_t last = v.frames - 1;
    for (; i < frames; ++i) {
        std::int64_t i0 = static_cast<std::int64_t>(v.pos);
        float frac = static_cast<float>(v.pos - static_cast<double>(i0));
        std::int64_t i1 = i0 < last ? i0 + 1 : (v.params.loop ? 0 : last);
        float l, r;
        if (v.channels == 2) {
            l = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * frac;
            r = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * frac;
        } else {
            l = r = d[i0] + (d[i1] - d[i0]) * frac;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        if (!StepOn(v, step, end)) return;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kChannels);
    if (frames <= 0) return;
    // Counted before the pause check, so the frame count runs on through a pause.
    mixed_.fetch_add(frames);
    if (paused_.load()) return; // silence, and nothing moves on
    const float master = master_.load();
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.active && !v.params.paused) MixVoice(v, out, frames, master);
    }
    float g = limiterGain_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        float peak = std::max(std::fabs(l), std::fabs(r));
        // A peak of 1.96 pulls the gain down to 0.5. Both channels share it, which keeps the
        // stereo balance.
        if (peak * g > kCeiling) g = kCeiling / peak;
        l = std::clamp(l * g, -1.f, 1.f);
        r = std::clamp(r * g, -1.f, 1.f);
        g += (1.f - g) * kRelease;
    }
    limiterGain_.store(g, std::memory_order_relaxed);
}

void AudioMixer::Collect() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.release) continue;
        v.release = false;
        if (busy_ > 0) --busy_;
        v.data = nullptr;
        v.clip.reset();
    }
}

void AudioMixer::AdvanceVoice(Voice& v, int frames) {
    // MixVoice's walk with the samples left out: the same additions, so the same positions and the same end.
    const double step = v.step * v.params.pitch;
    const double end = static_cast<double>(v.frames);
    for (int i = WaitIn(v, frames); i < frames; ++i)
        if (!StepOn(v, step, end)) return;
}

bool AudioMixer::AdvanceUnheard(int frames) {
    if (paused_.load()) {
        mixed_.fetch_add(frames); // as Mix: silence, and nothing moves on
        return true;
    }
    const float master = master_.load();
    std::lock_guard lock(mutex_);
    // The loudest the sum could be: every voice at its clip's peak (an interpolated sample lies between two
    // samples). Under the ceiling with room for rounding, the limiter only releases; else the block is mixed.
    float loudest = 0.f;
    for (const Voice& v : voices_)
        if (v.active && !v.params.paused)
            loudest += std::max(std::fabs(v.params.gainLeft * master), std::fabs(v.params.gainRight * master)) * v.peak;
    if (!(loudest <= kCeiling * 0.99f)) return false;
    mixed_.fetch_add(frames);
    for (Voice& v : voices_)
        if (v.active && !v.params.paused) AdvanceVoice(v, frames);
    // Mix's release, frame by frame, up to where it no longer moves the gain (a hair under unity).
    float g = limiterGain_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        float before = g;
        g += (1.f - g) * kRelease;
        if (g == before) break;
    }
    limiterGain_.store(g, std::memory_order_relaxed);
    return true;
}

void AudioMixer::AdvanceNull(double seconds) {
    if (device_.load() || !(seconds > 0.0) || !std::isfinite(seconds)) return;
    // At most a second a frame: a stalled frame must not make the mixer run for minutes.
    // Frame times are floats (0.02f is a hair under 0.02): counted in 1/1024 of a frame, 50 frames of 0.02 s
    // mix exactly one second rather than one sample less, and the fraction of a real frame time carries on.
    nullCarry_ += std::round(std::min(seconds, 1.0) * kRate * 1024.0) / 1024.0;
    auto frames = static_cast<std::int64_t>(nullCarry_);
    nullCarry_ -= static_cast<double>(frames);
    if (ActiveVoices() == 0 && !capture_) {
        mixed_.fetch_add(frames); // nothing sounds: the clock moves, the work is skipped
        return;
    }
    while (frames > 0) {
        int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        if (capture_ || !AdvanceUnheard(n)) Mix(scratch_.data(), n);
        if (capture_) capture_->insert(capture_->end(), scratch_.begin(), scratch_.begin() + n * kChannels);
        frames -= n;
    }
}

// nextGeneration_ is left alone, so ids from before the reset do not match voices started after
// it.
void AudioMixer::Reset() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.active = false;
        v.release = false;
        v.data = nullptr;
        v.clip.reset();
    }
    busy_ = 0;
    paused_.store(false);
    master_.store(1.f);
    nullCarry_ = 0.0;
    limiterGain_.store(1.f);
    fullLogged_ = false;
    nextSlot_ = 0;
}

} // namespace dg
