/*
 * Stateless scalar math on floats, with angles in degrees. The helpers build on each other:
 * Clamp01 bounds the blend factors, Repeat wraps a value into a range, and DeltaAngle uses Repeat
 * to find the shorter way round, which LerpAngle and MoveTowardsAngle then follow. Vector.h
 * includes these helpers for its own interpolation.
 */
#pragma once
// Float helpers with the rounding and comparison rules game code relies on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dg {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Epsilon = 1.401298e-45f; // smallest positive float, as the classic engines name it
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // NaN fails both comparisons and comes back unchanged, so clamping does not remove it.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // An empty range (a == b) returns 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
    // True when a and b differ by less than a millionth of their size, or by less than 8 float epsilons.
    static bool Approximately(float a, float b) {
        float scale = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
        return std::fabs(b - a) < scale;
    }
    static float Repeat(float t, float length) {
        if (length == 0.f) return 0.f;
        // floor makes negative input wrap upwards: t = -30 with length 360 gives -30 + 360 = 330.
        // The clamp catches rounding that lands just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    static float PingPong(float t, float length) {
        // Wraps over a there-and-back period: t = 4, length = 3 stays 4 in a period of 6, then 3 -
        // |4 - 3| = 2.
        t = Repeat(t, length * 2.f);
        return length - std::fabs(t - length);
    }
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the difference -340 wraps to 20, the short way; results above 180 become
        // negative turns.
        float d = Repeat(target - current, 360.f);
        return d > 180.f ? d - 360.f : d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at current + d, not target, so the step never goes the long way; the result may
        // therefore leave 0..360.
        return MoveTowards(current, current + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }
    static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
};

} // namespace dg
