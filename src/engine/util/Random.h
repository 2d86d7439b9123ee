#pragma once
// The engine's global random generator (the game's "Random.Range" and friends).
//
// Algorithm: Marsaglia's xorshift128 on four 32-bit words,
//     t = x ^ (x << 11); x = y; y = z; z = w; w = w ^ (w >> 19) ^ t ^ (t >> 8); output w.
// InitState(seed) fills the words with the Mersenne-Twister initialiser (uint32 wraparound):
//     x = seed; y = x * 1812433253 + 1; z = y * 1812433253 + 1; w = z * 1812433253 + 1.
// Float mapping: Value() takes the low 23 bits of one output and divides by 2^23 - 1, so both 0 and
// 1 come out (8,388,608 evenly spaced values). Range(int) takes one output modulo the span.
//
// Until InitState is called the state is that of seed 0, so a headless run is reproducible even
// when nobody seeds; the program seeds from --seed or the clock. One shared state, meant for the
// main thread (as in the engine the game was written for); use SystemRandom on other threads.
#include <array>
#include <cstdint>

namespace dg {

struct RandomState {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    static void InitState(std::uint32_t seed); // reseed; the same seed gives the same sequence
    static RandomState State();                // the current state, to save
    static void SetState(const RandomState& s); // restore a saved state (continues its sequence)

    static std::uint32_t NextUInt(); // the next raw 32-bit output
    // An integer in [a, b): b is excluded. If b <= a the answer is a and no number is drawn.
    static int Range(int a, int b);
    // A float between a and b with both ends included; Range(a, b) and Range(b, a) agree.
    static float Range(float a, float b);
    static float Value(); // a float in [0, 1], both ends included

    // A point inside or on the unit sphere, uniform by volume (three draws: height, angle, radius).
    static std::array<float, 3> insideUnitSphere();
    // A point inside or on the unit circle, uniform by area (two draws: angle, radius).
    static std::array<float, 2> insideUnitCircle();
};

} // namespace dg
