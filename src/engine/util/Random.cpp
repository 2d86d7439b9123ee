/*
 * Draws integers, floats and points from one generator state shared by the whole program. Each
 * drawn number advances that state through NextUInt, so the count and order of draws decide what
 * every later caller receives. Nothing locks the state, so concurrent calls would race.
 */
#include "engine/util/Random.h"

#include <cmath>

namespace dg {

namespace {

// The + 1 steps keep the four words from all being zero, a state xorshift could never leave: seed
// 0 gives y = 1.
RandomState Seeded(std::uint32_t seed) {
    RandomState s;
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

RandomState g_state = Seeded(0);

constexpr double kTwoPi = 6.283185307179586476925286766559;

} // namespace

void Random::InitState(std::uint32_t seed) { g_state = Seeded(seed); }
RandomState Random::State() { return g_state; }
void Random::SetState(const RandomState& s) { g_state = s; }

std::uint32_t Random::NextUInt() {
    RandomState& s = g_state;
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The span can reach 2^32 - 1 (INT_MIN to INT_MAX), so work in 64 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Range(-3, 4) has span 7, so an output of 9 gives -3 + 2 = -1.
    return static_cast<int>(static_cast<std::int64_t>(a) + NextUInt() % span);
}

float Random::Value() {
    return static_cast<float>(NextUInt() & 0x007FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const double t = Value();
    // In double so that a span like -FLT_MAX..FLT_MAX does not overflow; the clamp keeps the
    // rounded result inside the ends.
    float r = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

std::array<float, 3> Random::insideUnitSphere() {
    const double z = 2.0 * Value() - 1.0;
    const double angle = kTwoPi * Value();
    // Volume grows with the cube of the radius, so the cube root evens out the density: a draw
    // near 0.125 gives radius 0.5, which encloses one eighth of the volume.
    const double radius = std::cbrt(static_cast<double>(Value()));
    const double ring = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return {static_cast<float>(radius * ring * std::cos(angle)), static_cast<float>(radius * ring * std::sin(angle)),
            static_cast<float>(radius * z)};
}

std::array<float, 2> Random::insideUnitCircle() {
    const double angle = kTwoPi * Value();
    // Area grows with the square of the radius, hence the square root here.
    const double radius = std::sqrt(static_cast<double>(Value()));
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

} // namespace dg
