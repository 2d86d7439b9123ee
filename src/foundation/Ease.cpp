/*
 * Computes easing values as pure functions of time with no stored state. Sixteen members are
 * one-line calls of TwoHalf, which finds the half that t lies in, turns it into a progress s for
 * the direction and lets Shape bend s before scaling by c and adding b. The rest have closed
 * formulas of their own. Every function taking a duration divides by it, so it must not be zero.
 */
#include "foundation/Ease.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace KelProject {

namespace {

constexpr float kPi = 3.14159274f; // the float nearest pi, as the engine's maths uses

// The engine's float maths: computed in double, rounded to float.
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Pow(float a, float e) { return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(e))); }

enum class Direction { Up, Down, UpDown, DownUp };
enum class Kind { Linear, Sine, Cubic, Expo };

float Shape(Kind kind, float s) {
    switch (kind) {
    case Kind::Linear: return s;
    case Kind::Sine: return (1.f - Cos(kPi * s)) / 2.f;
    case Kind::Cubic: {
        const float v = 2.f * s;
        if (v < 1.f) return v * v * v / 2.f;
        const float w = v - 2.f;
        return (w * w * w + 2.f) / 2.f;
    }
    case Kind::Expo: {
        const float v = 2.f * s;
        if (v < 1.f) return Pow(2.f, 10.f * (v - 1.f)) / 2.f;
        return (2.f - Pow(2.f, -10.f * (v - 1.f))) / 2.f;
    }
    }
    return s;
}

// With t = 14 and dur = 16, u is 1.75, in the second half: Up and DownUp get s = 0.75, Down and
// UpDown 0.25. The exact middle counts as second half, so Up and Down jump back to their start
// there, while UpDown and DownUp join smoothly.
float TwoHalf(Direction d, Kind kind, float t, float b, float c, float dur) {
    const float u = t / (dur / 2.f);
    const bool first = u < 1.f;
    float s = 0.f;
    switch (d) {
    case Direction::Up: s = first ? u : u - 1.f; break;
    case Direction::Down: s = first ? 1.f - u : 2.f - u; break;
    case Direction::UpDown: s = first ? u : 2.f - u; break;
    case Direction::DownUp: s = first ? 1.f - u : u - 1.f; break;
    }
    return b + c * Shape(kind, s);
}

} // namespace

float Ease::easeUpSine(float t, float b, float c, float d) { return TwoHalf(Direction::Up, Kind::Sine, t, b, c, d); }
// Down and DownUp begin at s = 1, so at t = 0 the value is b + c, not b.
float Ease::easeDownSine(float t, float b, float c, float d) { return TwoHalf(Direction::Down, Kind::Sine, t, b, c, d); }
float Ease::easeUpDownSine(float t, float b, float c, float d) { return TwoHalf(Direction::UpDown, Kind::Sine, t, b, c, d); }
float Ease::easeDownUpSine(float t, float b, float c, float d) { return TwoHalf(Direction::DownUp, Kind::Sine, t, b, c, d); }
float Ease::easeUpCubic(float t, float b, float c, float d) { return TwoHalf(Direction::Up, Kind::Cubic, t, b, c, d); }
float Ease::easeDownCubic(float t, float b, float c, float d) { return TwoHalf(Direction::Down, Kind::Cubic, t, b, c, d); }
float Ease::easeUpDownCubic(float t, float b, float c, float d) { return TwoHalf(Direction::UpDown, Kind::Cubic, t, b, c, d); }
float Ease::easeDownUpCubic(float t, float b, float c, float d) { return TwoHalf(Direction::DownUp, Kind::Cubic, t, b, c, d); }
float Ease::easeUpExpo(float t, float b, float c, float d) { return TwoHalf(Direction::Up, Kind::Expo, t, b, c, d); }
float Ease::easeDownExpo(float t, float b, float c, float d) { return TwoHalf(Direction::Down, Kind::Expo, t, b, c, d); }
float Ease::easeUpDownExpo(float t, float b, float c, float d) { return TwoHalf(Direction::UpDown, Kind::Expo, t, b, c, d); }
float Ease::easeDownUpExpo(float t, float b, float c, float d) { return TwoHalf(Direction::DownUp, Kind::Expo, t, b, c, d); }
float Ease::upLinear(float t, float b, float c, float d) { return TwoHalf(Direction::Up, Kind::Linear, t, b, c, d); }
float Ease::downLinear(float t, float b, float c, float d) { return TwoHalf(Direction::Down, Kind::Linear, t, b, c, d); }
float Ease::easeUpDownLinear(float t, float b, float c, float d) { return TwoHalf(Direction::UpDown, Kind::Linear, t, b, c, d); }
float Ease::easeDownUpLinear(float t, float b, float c, float d) { return TwoHalf(Direction::DownUp, Kind::Linear, t, b, c, d); }

float Ease::linear(float t, float b, float c, float d) { return c * t / d + b; }

float Ease::easeInOutSine(float t, float b, float c, float d) { return -c / 2.f * (Cos(kPi * t / d) - 1.f) + b; }

// The curve of Shape's Cubic, run once over the whole duration instead of once per half.
float Ease::easeInOutCubic(float t, float b, float c, float d) {
    float u = t / (d / 2.f);
    if (u < 1.f) return c / 2.f * u * u * u + b;
    u -= 2.f;
    return c / 2.f * (u * u * u + 2.f) + b;
}

float Ease::easeInOutExpo(float t, float b, float c, float d) {
    const float u = t / (d / 2.f);
    if (u < 1.f) return c / 2.f * Pow(2.f, 10.f * (u - 1.f)) + b;
    return c / 2.f * (2.f - Pow(2.f, -10.f * (u - 1.f))) + b;
}

float Ease::easeOutCubic(float t, float b, float c, float d) {
    const float u = t / d - 1.f;
    return c * (u * u * u + 1.f) + b;
}

// A parabola with its top at t = d: halfway gives 0.75 c, and a t beyond d falls back, reaching b
// again at 2d.
float Ease::easeOutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return -c * u * (u - 2.f) + b;
}

float Ease::easeOutElastic(float t, float b, float c, float d) {
    // Both ends return early to be exact; at t = d the formula below would give b + c - c / 1024.
    if (t == 0.f) return b;
    const float x = t / d;
    if (x == 1.f) return b + c;
    // Twenty swings fit in the duration. The quarter-period shift s starts the sine at -1, which
    // cancels c and so begins at b.
    const float p = 0.05f * d;
    const float s = p / 4.f;
    return c * Pow(2.f, -10.f * x) * Sin((t - s) * (2.f * kPi) / p) + c + b;
}

float Ease::easeOutBounce1(float t, float b, float c, float d) {
    float x = t / d;
    // Four parabolas that meet at full height: 7.5625 is (11/4)^2, so x = 4/11 gives exactly 1.
    // Each later arc is centred on its own low point, 0.75, 0.9375 and 0.984375.
    if (x < 4.f / 11.f) return c * (7.5625f * x * x) + b;
    if (x < 8.f / 11.f) {
        x -= 6.f / 11.f;
        return c * (7.5625f * x * x + 0.75f) + b;
    }
    if (x < 10.f / 11.f) {
        x -= 9.f / 11.f;
        return c * (7.5625f * x * x + 0.9375f) + b;
    }
    x -= 10.5f / 11.f;
    return c * (7.5625f * x * x + 0.984375f) + b;
}

// Here t is already a fraction of the duration. The cosine is zero at 0.1, 0.3 and so on, where
// the value touches 1; at t = 1 it is 3^-10 short.
float Ease::easeOutBounce(float t) { return 1.f - Pow(3.f, -10.f * t) * std::fabs(Cos(5.f * kPi * t)); }

void Ease::test() {
    dg::Debug::Log(std::string(62, '#'));
    for (int i = 0; i < 20; ++i) {
        const int n = dg::FloatToIntTrunc(easeDownUpExpo(static_cast<float>(i), 0.f, 100.f, 20.f));
        // The extra star keeps a zero visible: i = 10 gives one star, i = 5 gives 51. A negative n
        // gives an empty bar instead of a huge length.
        dg::Debug::Log(std::string(static_cast<std::size_t>(n < 0 ? 0 : n + 1), '*'));
    }
}

} // namespace KelProject
