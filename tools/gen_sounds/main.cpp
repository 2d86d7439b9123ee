// gen_sounds OUTDIR: writes every sound the game names as 16-bit mono WAV files under OUTDIR, by resource
// path (OUTDIR/Sounds/Sfx/s_zb_attack01.wav ...). tools/gen_sounds/make_sounds.sh turns them into the Ogg files
// committed under assets/. Every sound is synthesised here from noise, oscillators, filters and a formant
// voice, with fixed seeds, so the same program always writes the same files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "Synth.h"

namespace fs = std::filesystem;
using namespace gen;

namespace {

// Takes the buffer by value because the fade and the clamp change the sound only on its way to
// disk. FadeEdges ramps the first and last 88 samples (4 ms), so the file starts and ends at zero
// and does not click. Parent folders are created first, since opening an ofstream does not make
// them.
void WriteWav(const fs::path& file, Buffer b) {
    FadeEdges(b);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory, so the header and samples
    // match the WAV layout on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    // The RIFF size counts what follows its own eight bytes: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36, plus the samples. One second of sound gives 44100 data bytes
    // and a RIFF size of 44136.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8);
    // In order: fmt chunk size, PCM format, one channel, sample rate, bytes a second, bytes a
    // frame, bits a sample. Going to stereo or another depth means changing the rate, frame and
    // data sizes together.
    u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (float v : b) {
        // The clamp has to come before the cast, because a value beyond 16 bits would wrap to the
        // opposite sign and crackle. Full scale maps to 32767 and -32767, so -32768 is not
        // produced.
        float c = std::clamp(v, -1.f, 1.f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.f))));
    }
}

// ---- guns ----
Shot Pistol() { return {0.45, 0.008, 6500, 110, 0.05, 0.10, 1600, 1.6}; }
// The values are positional and follow the field order of Shot, so reordering that struct silently
// changes the guns. Against the pistol, the rifle rings longer (0.7 s), has a deeper thump (80 Hz)
// and is driven harder (2.0).
Shot Rifle() { return {0.7, 0.012, 8000, 80, 0.07, 0.16, 1300, 2.0}; }

// Layers five parts at fixed times on a one second bed. Each part gets its own seed, from seed to
// seed + 4, because equal seeds would repeat the same noise. The last click ends at 0.95 s, so Mix
// does not need to lengthen the buffer.
Buffer Reload(std::uint32_t seed) {
    // Magazine out, magazine in, slide racked.
    Buffer b(Frames(1.0));
    Mix(b, Click(0.15, 1800, 0.05, seed), 0.05, 0.8f);
    Mix(b, NoiseBurst(0.12, 900, 500, 1.5, 0.005, 0.03, seed + 1), 0.1, 0.5f);
    Mix(b, Click(0.15, 1500, 0.06, seed + 2), 0.45, 1.f);
    Mix(b, Click(0.2, 2300, 0.08, seed + 3), 0.72, 0.9f);
    Mix(b, Click(0.15, 1900, 0.05, seed + 4), 0.8, 1.f);
    return b;
}

Buffer Empty(std::uint32_t seed) { return Click(0.12, 2600, 0.03, seed, 1.0); }

// One control value k drives the click rate, the noise filter, the whine and the loudness. It
// climbs from 0 to 1 when spinning up and falls from 1 to 0 when spinning down, so both directions
// share the code.
Buffer MiniGunSpin(bool up, std::uint32_t seed) {
    double len = 0.9;
    Buffer b(Frames(len));
    Noise n(seed);
    double phase = 0;
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = up ? t / len : 1.0 - t / len;
        double rate = 8 + 42 * k; // barrel clicks a second
        // The phase is accumulated rather than computed as rate times t, so the ticks stay evenly
        // spaced while the rate changes. It runs from 8 clicks a second at k = 0 to 50 at k = 1.
        phase += rate / kRate;
        // The fractional phase restarts at 0 on each click, where the tick is 1. A tenth of the
        // way to the next click it is already exp(-3), about 0.05, so ticks get shorter as they
        // come faster.
        double tick = std::exp(-(phase - std::floor(phase)) * 30);
        f.Run(n.White(), 300 + 1800 * k, 3);
        double whine = std::sin(kTau * (200 + 600 * k) * t) * 0.2;
        b[i] = static_cast<float>((f.band * 0.6 + whine) * (0.3 + 0.7 * k) + tick * 0.3 * k);
    }
    return b;
}

Buffer FlameShot(std::uint32_t seed) {
    Buffer b = NoiseBurst(0.8, 400, 1200, 0.8, 0.05, 0.5, seed);
    Buffer roar = NoiseBurst(0.8, 120, 200, 1.0, 0.02, 0.6, seed + 1);
    Mix(b, roar, 0, 1.2f);
    // Saturation is not linear, so it runs on the finished mix, where the loud layers squash each
    // other. At amount 2 an input of 1 stays 1, while 0.5 rises to about 0.79.
    for (float& v : b) v = Drive(v, 2.f);
    return b;
}

Buffer Zap(double len, std::uint32_t seed) {
    Buffer b(Frames(len));
    Noise n(seed);
    double phase = 0, f0 = 600;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Picks a new buzz pitch every 300 samples, about 13.6 ms. Sample 0 also draws one, so the
        // starting value of f0 is replaced before it is used. The running phase is kept, so a
        // pitch change does not restart the square wave.
        if (i % 300 == 0) f0 = n.Uniform(200, 1600);
        phase += f0 / kRate;
        double buzz = Osc(Wave::Square, phase);
        // The second random value works as a gate: White is spread over -1 to 1, so about 15
        // percent of samples pass at full level and the rest at a tenth. That gives scattered
        // spikes instead of a steady hiss.
        double crackle = n.White() * (n.White() > 0.7f ? 1.0 : 0.1);
        b[i] = static_cast<float>((buzz * 0.5 + crackle * 0.6) * Env(t, 0.002, len * 0.35));
    }
    return b;
}

Buffer SonicBoom(std::uint32_t seed) {
    // Tone glides by a constant ratio, not by a constant number of hertz: halfway through, the
    // pitch is sqrt(180 * 35), about 79 Hz, so most of the fall is heard early.
    Buffer b = Tone(Wave::Sine, 1.0, 180, 35, 0.005, 0.35);
    Mix(b, NoiseBurst(1.0, 2000, 200, 0.8, 0.002, 0.25, seed), 0, 0.8f);
    for (float& v : b) v = Drive(v, 3.f);
    return b;
}

// ---- hits ----
Buffer Flesh(std::uint32_t seed, float far = 1.f) {
    Buffer b = Tone(Wave::Sine, 0.3, 140, 60, 0.002, 0.05);
    Mix(b, NoiseBurst(0.3, 900, 300, 2.5, 0.003, 0.06, seed), 0, 0.9f);
    for (float& v : b) v *= far;
    return b;
}
Buffer Metal(std::uint32_t seed, double tone = 1300) { return Click(0.7, tone, 0.35, seed, 1.0); }
Buffer Wood(std::uint32_t seed) {
    Buffer b = NoiseBurst(0.25, 700, 400, 4, 0.001, 0.035, seed);
    Mix(b, Tone(Wave::Triangle, 0.2, 260, 200, 0.001, 0.04), 0, 0.5f);
    return b;
}
Buffer Ground(std::uint32_t seed) {
    Buffer b = NoiseBurst(0.35, 400, 150, 1.2, 0.002, 0.06, seed);
    Mix(b, NoiseBurst(0.35, 3000, 2000, 1.0, 0.01, 0.05, seed + 1), 0.01, 0.3f); // grit
    return b;
}
// Works on its own copy, passing it through one low-pass at 1200 Hz whose state carries from
// sample to sample. This dulls the hit in the way distance does.
Buffer Far(Buffer b) {
    OnePole lp;
    for (float& v : b) v = static_cast<float>(lp.Low(v, 1200)) * 0.6f;
    return b;
}

// ---- explosions ----
Buffer Explosion(std::uint32_t seed, double length = 2.0) {
    Buffer b = NoiseBurst(length, 1500, 60, 0.7, 0.004, length * 0.3, seed);
    Mix(b, Tone(Wave::Sine, length, 70, 30, 0.003, 0.4), 0, 1.2f);
    // Starts 50 ms late yet lasts the full length, so Mix grows the buffer and a 2.0 s explosion
    // comes out as 2.05 s.
    Mix(b, NoiseBurst(length, 300, 80, 1.0, 0.1, length * 0.4, seed + 7), 0.05, 0.8f); // rumble
    for (float& v : b) v = Drive(v, 2.5f);
    return b;
}
Buffer Ice(std::uint32_t seed, double length) {
    Buffer b = NoiseBurst(length, 6000, 3000, 2, 0.01, length * 0.4, seed);
    // Five sine partials enter 30 ms apart, three semitones above one another, and each sinks by
    // two semitones. The first goes from 1760 Hz to about 1568 Hz.
    for (int k = 0; k < 5; ++k)
        Mix(b, Tone(Wave::Sine, length * 0.8, Note(24 + 3 * k), Note(22 + 3 * k), 0.002, 0.25), 0.03 * k, 0.25f);
    return b;
}

// ---- zombies ----
Buffer Groan(std::uint32_t seed, double pitch, double length, double growl = 0.3) {
    Noise n(seed);
    Voice v;
    // The draws come from one generator in sequence, so adding, removing or swapping one changes
    // the values after it for the same seed. A pitch of 95 starts between 85.5 and 104.5 Hz and
    // ends at 70 to 90 percent of that.
    v.pitch = pitch * n.Uniform(0.9f, 1.1f);
    v.pitchEnd = v.pitch * n.Uniform(0.7f, 0.9f);
    v.f1 = n.Uniform(500, 750); v.f1End = n.Uniform(350, 550);
    v.f2 = n.Uniform(900, 1200); v.f2End = n.Uniform(700, 1000);
    v.growl = growl;
    v.breath = 0.25;
    return Speak(v, length, length * 0.3, length * 0.3, seed);
}
Buffer Attack(std::uint32_t seed) {
    Noise n(seed);
    Voice v;
    v.pitch = n.Uniform(150, 190); v.pitchEnd = v.pitch * 0.8;
    v.f1 = 800; v.f1End = 650; v.f2 = 1300; v.f2End = 1100;
    v.growl = 0.6; v.drive = 3.0; v.breath = 0.3;
    return Speak(v, n.Uniform(0.5f, 0.8f), 0.05, 0.2, seed);
}
Buffer Death(std::uint32_t seed) {
    Noise n(seed);
    Voice v;
    v.pitch = n.Uniform(130, 160); v.pitchEnd = 55;
    v.f1 = 700; v.f1End = 350; v.f2 = 1100; v.f2End = 700;
    v.growl = 0.5; v.breath = 0.35;
    Buffer b = Speak(v, 1.3, 0.05, 0.6, seed);
    // Speak begins its release at 0.7 s (1.3 minus 0.6), so this layer, running from 0.6 to 1.2 s,
    // fills in under the fading voice.
    Mix(b, NoiseBurst(0.6, 500, 200, 3, 0.05, 0.2, seed + 3), 0.6, 0.4f); // gurgle
    return b;
}
Buffer Grunt(std::uint32_t seed) {
    Noise n(seed);
    Voice v;
    v.pitch = n.Uniform(120, 170); v.pitchEnd = v.pitch * 0.75;
    v.f1 = 650; v.f1End = 500; v.f2 = 1100; v.f2End = 950;
    v.growl = 0.4; v.drive = 2.5;
    return Speak(v, 0.35, 0.02, 0.15, seed);
}
// Draws no random voice settings: pitch and length fix the contour, and the seed changes only the
// breath, roughness and pitch wander. Callers vary the creature through pitch and length.
Buffer Roar(std::uint32_t seed, double pitch, double length) {
    Voice v;
    v.pitch = pitch; v.pitchEnd = pitch * 0.7;
    v.f1 = 500; v.f1End = 420; v.f2 = 850; v.f2End = 750; v.f3 = 2000;
    v.growl = 0.8; v.drive = 4.0; v.breath = 0.4; v.jitter = 0.05;
    Buffer b = Speak(v, length, 0.15, length * 0.4, seed);
    Mix(b, NoiseBurst(length, 250, 120, 1, 0.1, length * 0.5, seed + 1), 0, 0.5f);
    return b;
}
Buffer Bark(std::uint32_t seed) {
    Buffer b(Frames(0.8));
    // Two barks start at 0.05 and 0.35 s, the second 40 Hz lower at its start, so the pair does
    // not sound like one sample repeated.
    for (int k = 0; k < 2; ++k) {
        Voice v;
        v.pitch = 420 - 40 * k; v.pitchEnd = 300; v.f1 = 900; v.f1End = 700; v.f2 = 1700; v.f2End = 1400;
        v.growl = 0.3; v.drive = 3.5;
        Mix(b, Speak(v, 0.18, 0.01, 0.08, seed + k), 0.05 + 0.3 * k);
    }
    return b;
}
Buffer Screech(std::uint32_t seed) {
    Buffer b(Frames(0.7));
    Noise n(seed);
    for (int k = 0; k < 4; ++k)
        Mix(b, Tone(Wave::Triangle, 0.12, n.Uniform(4000, 6000), n.Uniform(2500, 3500), 0.005, 0.05), 0.15 * k, 0.6f);
    return b;
}
Buffer Hiss(std::uint32_t seed) {
    Buffer b = NoiseBurst(0.9, 5000, 7000, 1.5, 0.1, 0.5, seed);
    for (int k = 0; k < 8; ++k) Mix(b, Click(0.05, 3000 + 200 * k, 0.01, seed + k, 0.8), 0.08 * k, 0.4f);
    return b;
}
Buffer Croak(std::uint32_t seed) {
    Voice v;
    v.pitch = 55; v.pitchEnd = 45; v.f1 = 450; v.f1End = 400; v.f2 = 900; v.f2End = 800;
    v.growl = 0.9; v.drive = 2.5;
    Buffer b = Speak(v, 0.45, 0.02, 0.1, seed);
    // The first croak ends at 0.45 s and this one starts at 0.5 s. Mix extends the buffer with
    // zeros, which leaves a 50 ms pause between them.
    Mix(b, Speak(v, 0.4, 0.02, 0.1, seed + 1), 0.5, 0.9f);
    return b;
}

// ---- player ----
Buffer PlayerHurt(std::uint32_t seed) {
    Noise n(seed);
    Voice v;
    v.pitch = n.Uniform(180, 230); v.pitchEnd = v.pitch * 0.85;
    v.f1 = 750; v.f1End = 650; v.f2 = 1250; v.f2End = 1150;
    v.breath = 0.2; v.drive = 2.0;
    Buffer b = Speak(v, 0.35, 0.01, 0.15, seed);
    Mix(b, NoiseBurst(0.2, 400, 150, 1.5, 0.001, 0.05, seed + 1), 0, 0.8f); // the blow
    return b;
}
Buffer Heartbeat(double bpm, int beats) {
    double period = 60.0 / bpm;
    Buffer b(Frames(period * beats));
    for (int k = 0; k < beats; ++k) {
        Mix(b, Tone(Wave::Sine, 0.25, 70, 45, 0.005, 0.06), k * period, 1.f);
        Mix(b, Tone(Wave::Sine, 0.25, 60, 40, 0.005, 0.07), k * period + 0.22, 0.7f);
    }
    // Cuts back to whole beats so that a repeat keeps the rhythm. The second thump ends 0.47 s
    // after its beat, but at 130 bpm a beat lasts only 0.46 s, so Mix has grown the buffer by
    // about 8 ms. At 75 or 80 bpm nothing is cut.
    b.resize(Frames(period * beats));
    return b;
}

// ---- UI and stings ----
Buffer Blip(double f, double len = 0.08) { return Tone(Wave::Sine, len, f, f * 1.02, 0.002, len * 0.3); }
// Notes are semitones from A4 and each lasts two steps, so it overlaps the next. The last one
// rings for 1.2 s: four notes at a step of 0.15 give 0.45 + 1.2 = 1.65 s. An empty list returns an
// empty buffer.
Buffer Arpeggio(const std::vector<int>& notes, double step, Wave w, double cutoff) {
    Buffer b;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double len = i + 1 == notes.size() ? 1.2 : step * 2;
        Mix(b, Tone(w, len, Note(notes[i]), Note(notes[i]), 0.01, len * 0.5, cutoff), step * i, 0.5f);
        // A quieter layer an octave up starts 0.3 percent sharp and settles to pitch, which
        // thickens the note. For note 3 it slides from about 1050 Hz to 1046.5 Hz.
        Mix(b, Tone(w, len, Note(notes[i] + 12) * 1.003, Note(notes[i] + 12), 0.01, len * 0.4, cutoff), step * i, 0.2f);
    }
    return b;
}
Buffer Coins(std::uint32_t seed) {
    Buffer b;
    Noise n(seed);
    // The random delay is at most 30 ms against a spacing of 60 ms, so the coins vary in rhythm
    // but keep their order.
    for (int k = 0; k < 7; ++k) Mix(b, Click(0.3, n.Uniform(2500, 4200), 0.12, seed + k, 0.4), 0.06 * k + n.Uniform(0, 0.03f), 0.7f);
    return b;
}
Buffer Chime(int root) {
    Buffer b;
    for (int k = 0; k < 3; ++k) Mix(b, Tone(Wave::Sine, 0.9, Note(root + 4 * k), Note(root + 4 * k), 0.005, 0.3), 0.07 * k, 0.4f);
    return b;
}
// The envelope scales with the length: it peaks at 40 percent and has fallen to about 0.14 by the
// end. A sound mixed on top should be timed against that peak.
Buffer Whoosh(std::uint32_t seed, double len) { return NoiseBurst(len, 300, 2500, 1.5, len * 0.4, len * 0.3, seed); }
Buffer Step(std::uint32_t seed, double pitch) {
    Buffer b = Tone(Wave::Sine, 0.5, pitch, pitch * 0.6, 0.002, 0.12);
    Mix(b, NoiseBurst(0.5, 500, 200, 1, 0.002, 0.08, seed), 0, 0.7f);
    for (float& v : b) v = Drive(v, 2.f);
    return b;
}
Buffer Glass(std::uint32_t seed) {
    Buffer b = NoiseBurst(1.0, 5000, 3000, 1.2, 0.001, 0.15, seed);
    Noise n(seed);
    for (int k = 0; k < 14; ++k) Mix(b, Click(0.2, n.Uniform(3000, 7000), 0.08, seed + k, 0.5), n.Uniform(0, 0.6f), 0.35f);
    return b;
}

// ---- music: a loop of whole bars, so it repeats without a seam ----
struct Song {
    double bpm = 100;
    int root = -21;                 // semitones from A4 (C3 = -21)
    // Neither this list nor a chord in it may be empty: Music takes the bar number modulo the list
    // size, and reads and divides by the size of each chord.
    std::vector<std::vector<int>> chords; // one chord a bar, degrees from the root
    int bars = 8;
    bool drums = true;
    bool pulse = true;              // an eighth-note ostinato
    double pad = 0.35;
};

// Renders bar by bar, adding pad, bass, ostinato and drums into one buffer sized to the whole
// loop. Notes may ring past its end, and Mix then lengthens it for the fold at the bottom. At 120
// bpm a bar is 2 s and eight bars are 16 s.
Buffer Music(const Song& s, std::uint32_t seed) {
    double beat = 60.0 / s.bpm, bar = beat * 4;
    Buffer b(Frames(bar * s.bars), 0.f);
    Noise n(seed);
    for (int i = 0; i < s.bars; ++i) {
        // Chords repeat when there are more bars than chords: four chords over eight bars play
        // twice.
        const auto& chord = s.chords[static_cast<std::size_t>(i) % s.chords.size()];
        double t0 = i * bar;
        for (int degree : chord) {
            Buffer pad = Tone(Wave::Saw, bar + 0.3, Note(s.root + 12 + degree), Note(s.root + 12 + degree) * 1.001, 0.4, 2.0, 900);
            // The pad level is shared among the notes, so larger chords are not louder: 0.3 over
            // three notes is 0.1 each.
            Mix(b, pad, t0, static_cast<float>(s.pad / chord.size()));
        }
        Mix(b, Tone(Wave::Triangle, bar, Note(s.root + chord[0] - 12), Note(s.root + chord[0] - 12), 0.02, 1.5), t0, 0.45f);
        if (s.pulse)
            for (int e = 0; e < 8; ++e) {
                // Walks through the chord in eighths and lifts every fourth one by an octave. For
                // {0, 3, 7} the bar plays 0, 3, 7, 12, 3, 7, 0, 15.
                int degree = chord[static_cast<std::size_t>(e) % chord.size()] + (e % 4 == 3 ? 12 : 0);
                Mix(b, Tone(Wave::Square, beat / 2, Note(s.root + 24 + degree), Note(s.root + 24 + degree), 0.005, 0.08, 2500), t0 + e * beat / 2, 0.09f);
            }
        if (s.drums)
            for (int q = 0; q < 4; ++q) {
                double t = t0 + q * beat;
                Mix(b, Tone(Wave::Sine, 0.3, 120, 45, 0.001, 0.09), t, q % 2 == 0 ? 0.8f : 0.35f);             // kick
                // Each beat has its own seed so the hits differ slightly. The hats start 100
                // higher, which keeps the two seed ranges apart for songs of up to 25 bars.
                if (q % 2 == 1) Mix(b, NoiseBurst(0.25, 2500, 1800, 0.8, 0.001, 0.06, seed + i * 4 + q), t, 0.5f); // snare
                Mix(b, NoiseBurst(0.05, 8000, 8000, 1, 0.001, 0.012, seed + 100 + i * 4 + q), t + beat / 2, 0.2f);  // hat
            }
    }
    // Fold what rings past the last bar back onto the start: the loop joins smoothly.
    std::size_t loop = static_cast<std::size_t>(Frames(bar * s.bars));
    // Must run before the resize, which would otherwise throw the tail away. The last pad rings
    // 0.3 s past the final bar, and that part is added onto the first 0.3 s.
    for (std::size_t i = loop; i < b.size(); ++i) b[i - loop] += b[i];
    b.resize(loop);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. Asking for help exits
    // with 0, a wrong number of arguments with 2.
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: gen_sounds OUTDIR   (writes OUTDIR/Sounds/.../*.wav)\n");
        return argc == 2 ? 0 : 2;
    }
    fs::path out = argv[1];
    // Maps a resource path without extension to a recipe. Nothing is synthesised until the loop at
    // the end of main. Registering the same path twice keeps only the later recipe, and files are
    // written in sorted path order, not in the order below.
    std::map<std::string, std::function<Buffer()>> sounds;
    auto sfx = [&](const std::string& name, std::function<Buffer()> make) { sounds["Sounds/Sfx/" + name] = std::move(make); };

    sfx("s_gun_gunshot_01", [] { return Gunshot(Rifle(), 8); });
    sfx("s_gun_m1911_1", [] { return Gunshot(Pistol(), 34); });
    sfx("s_gun_m1911_2", [] { Shot s = Pistol(); s.thump = 120; return Gunshot(s, 35); });
    sfx("s_gun_1911_reload_1", [] { return Reload(36); });
    sfx("GunBulletEmpty", [] { return Empty(76); });
    sfx("GunEmptyReload", [] { // a pump or bolt: two heavy clacks
        Buffer b(Frames(0.9));
        Mix(b, Click(0.2, 900, 0.08, 77, 1.0), 0.05);
        Mix(b, NoiseBurst(0.2, 600, 400, 2, 0.005, 0.05, 78), 0.1, 0.6f);
        Mix(b, Click(0.25, 1100, 0.1, 79, 1.0), 0.5);
        return b;
    });
    sfx("MiniGunShootStart", [] { return MiniGunSpin(true, 95); });
    sfx("MiniGunShootEnd", [] { return MiniGunSpin(false, 96); });
    sfx("fire_shot", [] { return FlameShot(41); });
    sfx("lighting_shot", [] { return Zap(0.5, 43); });
    sfx("GunSoundBreaker", [] { return SonicBoom(221); });
    sfx("blizzard_shot", [] { Buffer b = Whoosh(38, 0.6); Mix(b, Ice(138, 0.6), 0.1, 0.6f); return b; });
    sfx("blizzard_explosion", [] { Buffer b = Ice(39, 1.5); Mix(b, Explosion(139, 1.2), 0, 0.5f); return b; });
    sfx("fire_explosion", [] { Buffer b = Explosion(40, 1.8); Mix(b, FlameShot(140), 0.05, 0.5f); return b; });
    sfx("lighting_explosion", [] { Buffer b = Zap(1.0, 42); Mix(b, Explosion(142, 1.0), 0, 0.6f); return b; });
    sfx("Grenades_Explose", [] { return Explosion(75, 2.2); });

    sfx("s_BulletFreeHitWall", [] { return Wood(98); });
    sfx("s_BulletFreeHitGround", [] { return Ground(99); });
    sfx("s_BulletFreeHitIron", [] { return Metal(100); });
    sfx("BulletFreeHitWallFar", [] { return Far(Wood(101)); });
    sfx("BulletFreeHitGroundFar", [] { return Far(Ground(102)); });
    sfx("BulletFreeHitMetalFar", [] { return Far(Metal(103, 1100)); });
    // Four pellets land 20 ms apart, each with its own seed, so they are heard as a spread and not
    // as one louder hit.
    sfx("SGBulletFreeHitWallFar", [] { Buffer b; for (int k = 0; k < 4; ++k) Mix(b, Far(Wood(104 + k)), 0.02 * k, 0.6f); return b; });
    sfx("SGBulletFreeHitGroundFar", [] { Buffer b; for (int k = 0; k < 4; ++k) Mix(b, Far(Ground(110 + k)), 0.02 * k, 0.6f); return b; });
    sfx("SGBulletFreeHitMetalFar", [] { Buffer b; for (int k = 0; k < 4; ++k) Mix(b, Far(Metal(116 + k, 1000 + 150 * k)), 0.02 * k, 0.5f); return b; });

    for (int i = 1; i <= 7; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s_zb_attack%02d", i);
        // The recipe runs long after this loop has finished, so i must be captured by value. The
        // name buffer can be reused because sfx builds its own string from it.
        sfx(name, [i] { return Attack(900 + i); });
        std::snprintf(name, sizeof name, "s_zb_inj_%02d", i);
        sfx(name, [i] { return Grunt(920 + i); });
    }
    for (int i = 1; i <= 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s_zb_death_%02d", i);
        sfx(name, [i] { return Death(940 + i); });
    }
    sfx("s_zb_init_01", [] { return Groan(19, 95, 1.6); });
    sfx("VenomAttack", [] { Buffer b = Attack(960); Mix(b, NoiseBurst(0.6, 2000, 800, 2, 0.02, 0.2, 961), 0.1, 0.7f); return b; });
    sfx("Appear_Dog", [] { return Bark(241); });
    sfx("Appear_Bat", [] { return Screech(239); });
    sfx("Bat", [] { return Screech(230); });
    sfx("Appear_Spider", [] { return Hiss(242); });
    sfx("Appear_Bomber", [] { Buffer b = Groan(240, 60, 1.8, 0.7); Mix(b, NoiseBurst(1.2, 300, 150, 4, 0.2, 0.4, 1240), 0.3, 0.5f); return b; });
    sfx("Appear_Toad", [] { return Croak(236); });
    sfx("TrollHowl", [] { return Roar(211, 65, 2.5); });
    sfx("TrollIncrease", [] { // the charge: a rising growl that loops
        Voice v; v.pitch = 50; v.pitchEnd = 90; v.growl = 0.9; v.drive = 4; v.f1 = 450; v.f1End = 650;
        return Speak(v, 2.0, 0.3, 0.3, 212);
    });
    sfx("TrollAttackFinish", [] { Buffer b = Step(213, 60); Mix(b, Roar(1213, 80, 0.7), 0, 0.6f); return b; });
    sfx("TrollPowAttackFinish", [] { Buffer b = Explosion(214, 1.5); Mix(b, Roar(1214, 70, 1.0), 0, 0.6f); return b; });
    sfx("TrollBehit", [] { return Roar(215, 95, 0.8); });
    sfx("TrollProtected", [] { return Metal(216, 700); });
    sfx("TrollStep", [] { return Step(219, 55); });
    sfx("ButcherHowl", [] { return Roar(225, 80, 2.0); });
    sfx("ButcherKnifeAttack", [] { Buffer b = Whoosh(226, 0.35); Mix(b, Flesh(1226), 0.25, 0.9f); Mix(b, Metal(2226, 2200), 0.25, 0.3f); return b; });
    sfx("FootStep", [] { return Step(227, 90); });
    sfx("DoorCotket", [] { Buffer b = Wood(228); Mix(b, Wood(1228), 0.25); Mix(b, Wood(2228), 0.5); return b; });
    sfx("DoorKick", [] { Buffer b = Step(229, 70); Mix(b, Wood(1229), 0, 1.2f); Mix(b, Glass(2229), 0.05, 0.2f); return b; });
    sfx("WindowBroken", [] { return Glass(224); });

    sfx("s_player_death_01", [] { Voice v; v.pitch = 200; v.pitchEnd = 90; v.f1 = 750; v.f1End = 450; v.breath = 0.3; return Speak(v, 1.4, 0.02, 0.8, 7); });
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s_player_hit%02d", i);
        sfx(name, [i] { return PlayerHurt(26 + i); });
    }
    sfx("s_player_low_health01", [] { return Heartbeat(80, 2); });

    sfx("ClickOk", [] { Buffer b = Blip(1320); Mix(b, Blip(1760), 0.06); return b; });
    sfx("ClickNormal", [] { return Blip(1100, 0.06); });
    sfx("Process", [] { return Blip(880, 0.05); });
    sfx("TitTitTit", [] { Buffer b; for (int k = 0; k < 3; ++k) Mix(b, Blip(1500, 0.07), 0.12 * k); return b; });
    sfx("Spin", [] { return MiniGunSpin(true, 500); });
    sfx("GetGift", [] { return Chime(3); });
    sfx("GiftReiceve", [] { return Chime(8); });
    sfx("DropCash", [] { return Coins(237); });
    sfx("PlayGame", [] { return Arpeggio({-9, -5, -2, 3}, 0.13, Wave::Saw, 2500); });
    sfx("P_Winner", [] { return Arpeggio({3, 7, 10, 15}, 0.15, Wave::Saw, 3000); });
    sfx("P_Defeat", [] { return Arpeggio({3, 0, -4, -9}, 0.25, Wave::Saw, 1500); });
    // Announcements are spoken by make_sounds.sh; without a speech engine they fall back to a brass hit.
    for (const char* name : {"Headshot", "MultiKill", "MegaKill", "KillingSpree", "Unstoppable", "Rampape",
                             "Dominating", "Massacre", "Godlike"})
        sfx(name, [] { return Arpeggio({3, 10}, 0.08, Wave::Saw, 2000); });

    // Song is captured by value since the recipe outlives the call. The braces below fill it by
    // position: bpm, root, chords, bars, drums, pulse, pad.
    auto music = [&](const std::string& name, Song s, std::uint32_t seed) {
        sounds["Sounds/Music/" + name] = [s, seed] { return Music(s, seed); };
    };
    // At 72 bpm a bar lasts 3.33 s, so the eight bars run about 26.7 s. This is the one song with
    // drums off, and its pad is the loudest to fill the space.
    music("s_InMap", {72, -24, {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}}, 8, false, true, 0.45}, 605);
    music("s_InBattle_Hospital", {104, -21, {{0, 3, 7}, {0, 3, 8}, {-4, 0, 3}, {-2, 2, 5}}, 8, true, true, 0.3}, 602);
    music("s_InBattle_Prison", {110, -19, {{0, 3, 7}, {1, 5, 8}, {0, 3, 7}, {-2, 1, 5}}, 8, true, true, 0.3}, 603);
    music("s_InBattle_Train", {120, -16, {{0, 3, 7}, {-2, 2, 5}, {-4, 0, 3}, {-5, -2, 2}}, 8, true, true, 0.3}, 604);
    music("s_InBattle_Boss", {132, -23, {{0, 3, 6}, {1, 4, 7}, {0, 3, 6}, {-1, 3, 6}}, 8, true, true, 0.35}, 601);

    // The clip sets of the sound channels (VRSoundManager in the splash scene).
    auto vr = [&](const std::string& name, std::function<Buffer()> make) { sounds["Sounds/VR/" + name] = std::move(make); };
    for (int k = 0; k < 3; ++k) vr("Flesh" + std::to_string(k + 1), [k] { return Flesh(3000 + k); });
    for (int k = 0; k < 2; ++k) vr("HeadShot" + std::to_string(k + 1), [k] { Buffer b = Flesh(3100 + k); Mix(b, Click(0.2, 800, 0.05, 3110 + k), 0, 0.5f); return b; });
    for (int k = 0; k < 2; ++k) vr("HeadExplode" + std::to_string(k + 1), [k] { Buffer b = NoiseBurst(0.7, 1200, 300, 1.5, 0.002, 0.15, 3200 + k); Mix(b, Flesh(3210 + k), 0, 1.f); return b; });
    // Each combo level moves the same two-note figure up by two semitones: {3, 10}, {5, 12}, {7,
    // 14}.
    for (int k = 0; k < 3; ++k) vr("Combo" + std::to_string(k + 1), [k] { return Arpeggio({3 + 2 * k, 10 + 2 * k}, 0.07, Wave::Saw, 2500); });
    vr("DropPart", [] { Buffer b = Flesh(3300); Mix(b, Ground(3301), 0.3, 0.6f); return b; });
    vr("Gift", [] { return Chime(5); });
    vr("MultiKill", [] { return Arpeggio({3, 7, 10, 15, 19}, 0.06, Wave::Saw, 3000); });
    for (int k = 0; k < 3; ++k) vr("PlayerHurt" + std::to_string(k + 1), [k] { return PlayerHurt(3400 + k); });
    vr("ResultLose", [] { return Arpeggio({3, 0, -4, -9}, 0.3, Wave::Saw, 1400); });
    vr("ResultWin", [] { return Arpeggio({3, 7, 10, 15, 22}, 0.14, Wave::Saw, 3000); });
    vr("HeartLow", [] { return Heartbeat(75, 2); });
    vr("HeartCritical", [] { return Heartbeat(130, 4); });
    vr("EnterGame", [] { Buffer b = Whoosh(3500, 0.8); Mix(b, Arpeggio({-9, -2, 3}, 0.1, Wave::Saw, 2000), 0.4, 0.7f); return b; });
    vr("GunReceived", [] { return Chime(10); });
    vr("ZombieLand", [] { return Step(3600, 65); });
    vr("Dialog", [] { Buffer b = Blip(990, 0.05); Mix(b, Blip(1320, 0.05), 0.06); return b; });
    vr("Closing", [] { Buffer b; for (int k = 0; k < 3; ++k) Mix(b, Blip(1760, 0.12), 0.3 * k); return b; });
    vr("MenuAccept", [] { Buffer b = Blip(1200, 0.06); Mix(b, Click(0.05, 2400, 0.01, 3700, 0.5), 0, 0.4f); return b; });
    // Gun presentation: a cock and a rack for each kind of gun.
    vr("GunCockLight", [] { return Click(0.3, 2200, 0.1, 3800, 1.0); });
    vr("GunRackLight", [] { return Reload(3810); });
    vr("GunCockHeavy", [] { return Click(0.35, 1100, 0.15, 3820, 1.0); });
    vr("GunRackHeavy", [] { Buffer b = Click(0.3, 900, 0.12, 3830, 1.0); Mix(b, Click(0.3, 1200, 0.12, 3831, 1.0), 0.3); return b; });
    vr("GunHum", [] { return Zap(0.6, 3840); });

    for (auto& [path, make] : sounds) {
        Buffer b = make();
        // Peaks are levelled here, so a gain applied to a whole finished recipe cancels out and
        // only the balance between its layers survives. The test looks at the entire path, so an
        // effect with Music in its name would also get the lower music peak.
        Normalize(b, path.find("Music") != std::string::npos ? 0.8f : 0.89f);
        WriteWav(out / (path + ".wav"), std::move(b));
    }
    std::printf("%zu sounds written under %s\n", sounds.size(), out.string().c_str());
    return 0;
}
