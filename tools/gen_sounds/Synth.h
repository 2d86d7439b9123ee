#pragma once
// A small deterministic synthesiser for the game's sounds: oscillators, noise, filters, envelopes and a
// formant voice, mixed into mono float buffers at 22050 Hz. Same code, same numbers: same files.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace gen {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

inline int Frames(double seconds) { return static_cast<int>(seconds * kRate); }

// xorshift: the same noise on every machine.
struct Noise {
    std::uint32_t s;
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 1) {}
    float White() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.f - 1.f;
    }
    float Uniform(float a, float b) { return a + (b - a) * (White() * 0.5f + 0.5f); }
};

// Chamberlin state-variable filter: low, band and high pass from one state.
struct Svf {
    double low = 0, band = 0;
    double high = 0;
    void Run(double in, double freq, double q) {
        double f = 2.0 * std::sin(std::numbers::pi * std::min(freq, kRate / 6.5) / kRate);
        double damp = 1.0 / std::max(q, 0.5);
        low += f * band;
        high = in - low - damp * band;
        band += f * high;
    }
};

struct OnePole {
    double y = 0;
    double Low(double in, double freq) {
        double a = 1.0 - std::exp(-kTau * freq / kRate);
        y += a * (in - y);
        return y;
    }
};

inline double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds `src` into `dst` at `at` seconds with a gain.
inline void Mix(Buffer& dst, const Buffer& src, double at, float gain = 1.f) {
    int off = Frames(at);
    if (dst.size() < src.size() + static_cast<std::size_t>(off)) dst.resize(src.size() + off, 0.f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[i + off] += src[i] * gain;
}

inline void Normalize(Buffer& b, float peak = 0.89f) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 0) for (float& v : b) v *= peak / m;
}

inline void FadeEdges(Buffer& b, double seconds = 0.004) {
    int n = std::min<int>(Frames(seconds), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / n;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Soft saturation, for growls and gun cracks.
inline float Drive(float v, float amount) { return std::tanh(v * amount) / std::tanh(amount); }

// A glottal-pulse voice through vowel formants: the body of every groan, roar and bark.
struct Voice {
    double pitch = 110;       // Hz at the start
    double pitchEnd = 90;     // Hz at the end
    double jitter = 0.03;     // random pitch wander
    double f1 = 600, f2 = 1000, f3 = 2400; // formants at the start
    double f1End = 500, f2End = 900;       // and at the end
    double breath = 0.15;     // noise in the source
    double growl = 0.0;       // depth of a 30 Hz roughness
    double drive = 1.5;
};

inline Buffer Speak(const Voice& v, double seconds, double attack, double release, std::uint32_t seed) {
    Buffer out(Frames(seconds));
    Noise n(seed);
    Svf a, b, c;
    double phase = 0, wander = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / seconds;
        wander += (n.White() * v.jitter - wander * 0.002);
        double f0 = (v.pitch + (v.pitchEnd - v.pitch) * k) * (1.0 + std::clamp(wander, -0.2, 0.2));
        phase += f0 / kRate;
        phase -= std::floor(phase);
        double src = (phase < 0.35 ? std::sin(phase / 0.35 * std::numbers::pi) : 0.0) * 1.2 - 0.25;
        src += n.White() * v.breath;
        if (v.growl > 0) src *= 1.0 - v.growl * (0.5 + 0.5 * std::sin(kTau * 31 * t + n.White() * 0.3));
        double f1 = v.f1 + (v.f1End - v.f1) * k, f2 = v.f2 + (v.f2End - v.f2) * k;
        a.Run(src, f1, 6);
        b.Run(src, f2, 8);
        c.Run(src, v.f3, 10);
        double y = a.band + 0.7 * b.band + 0.3 * c.band;
        double env = std::min(1.0, t / attack) * std::min(1.0, std::max(0.0, (seconds - t) / release));
        out[i] = Drive(static_cast<float>(y * env * 0.6), static_cast<float>(v.drive));
    }
    return out;
}

// A gunshot: a crack of bright noise, a low thump and a room tail, shaped by the gun's size.
struct Shot {
    double length = 0.5;   // seconds, tail included
    double crack = 0.012;  // crack decay
    double bright = 7000;  // crack filter start
    double thump = 90;     // body pitch
    double body = 0.08;    // body decay
    double tail = 0.18;    // tail decay
    double tailTone = 1400;
    double drive = 3.0;
};

inline Buffer Gunshot(const Shot& s, std::uint32_t seed) {
    Buffer out(Frames(s.length));
    Noise n(seed);
    Svf crack, tail;
    OnePole smooth;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double w = n.White();
        crack.Run(w, s.bright * std::exp(-t / 0.05) + 500, 0.7);
        double c = (crack.low + crack.band) * Env(t, 0.0005, s.crack);
        phase += (s.thump * (1.0 + 2.0 * std::exp(-t / 0.01))) / kRate;
        double b = std::sin(kTau * phase) * Env(t, 0.001, s.body);
        tail.Run(w, s.tailTone * std::exp(-t / 0.3) + 200, 1.2);
        double r = tail.band * Env(t - 0.01, 0.01, s.tail) * 0.3;
        double y = smooth.Low(c * 1.3 + b * 0.9 + r, 9000);
        out[i] = Drive(static_cast<float>(y), static_cast<float>(s.drive));
    }
    return out;
}

// A metallic click: a short bright tick with a ring of inharmonic partials.
inline Buffer Click(double seconds, double tone, double ring, std::uint32_t seed, double noiseGain = 0.6) {
    Buffer out(Frames(seconds));
    Noise n(seed);
    Svf f;
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        f.Run(n.White(), tone * 2, 2);
        double y = f.band * Env(t, 0.0003, 0.004) * noiseGain;
        for (int k = 0; k < 4; ++k) y += std::sin(kTau * tone * ratios[k] * t) * Env(t, 0.0005, ring / (1 + k)) * 0.25 / (1 + k);
        out[i] = static_cast<float>(y);
    }
    return out;
}

// Band-passed noise with its own envelope: thuds, whooshes, hisses, splashes.
inline Buffer NoiseBurst(double seconds, double freqStart, double freqEnd, double q, double attack, double decay,
                         std::uint32_t seed) {
    Buffer out(Frames(seconds));
    Noise n(seed);
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / seconds;
        f.Run(n.White(), freqStart * std::pow(freqEnd / freqStart, k), q);
        out[i] = static_cast<float>(f.band * Env(t, attack, decay));
    }
    return out;
}

// A tone with a pitch glide, for UI blips, stings and music.
enum class Wave { Sine, Saw, Square, Triangle };
inline double Osc(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    return 0;
}

inline Buffer Tone(Wave w, double seconds, double f0, double f1, double attack, double decay, double cutoff = 20000) {
    Buffer out(Frames(seconds));
    double phase = 0;
    OnePole lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / seconds;
        phase += (f0 * std::pow(f1 / f0, k)) / kRate;
        double y = Osc(w, phase) * Env(t, attack, decay);
        out[i] = static_cast<float>(cutoff < 20000 ? lp.Low(y, cutoff) : y);
    }
    return out;
}

inline double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

} // namespace gen
