/*
 * Maps a time fraction to an eased fraction. EaseCurve settles both ends first, so its switch only
 * sees t strictly between 0 and 1, and the bounce cases all build on EaseOutBounce.
 */
#pragma once
// Internal to the tween library: the easing curves, inline so the tween step can evaluate them without a call.
// Easing::Evaluate is the public way in.
#include <cmath>

#include "engine/tween/Ease.h"

namespace dg::detail {

inline constexpr float kEasePi = 3.14159265f;

// Four parabolas of equal steepness, each shifted and raised so that neighbours meet at 1. For t =
// 0.5 the second applies: t becomes about -0.04545, and 0.015625 + 0.75 gives 0.765625.
inline float EaseOutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float EaseCube(float v) { return v * v * v; }

inline float EaseCurve(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f; // NaN too
    // Needed for an exact end: the OutElastic formula alone would give about 1.0005 at t = 1.
    if (t >= 1.f) return 1.f;
    constexpr float c1 = Easing::kBackOvershoot;
    // InOutBack halves the height of each half, so the larger factor keeps its dip near 10%.
    constexpr float c2 = c1 * 1.525f;
    // With c3 - c1 = 1, InBack reaches 1 at t = 1.
    constexpr float c3 = c1 + 1.f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return EaseCube(t);
    case Ease::OutCubic: return 1.f - EaseCube(1.f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * EaseCube(t) : 1.f - 4.f * EaseCube(1.f - t);
    case Ease::InSine: return 1.f - std::cos(t * kEasePi / 2.f);
    case Ease::OutSine: return std::sin(t * kEasePi / 2.f);
    case Ease::InOutSine: return (1.f - std::cos(kEasePi * t)) / 2.f;
    case Ease::InBack: return c3 * EaseCube(t) - c1 * t * t;
    case Ease::OutBack: { const float u = t - 1.f; return 1.f + c3 * EaseCube(u) + c1 * u * u; }
    case Ease::InOutBack: {
        if (t < 0.5f) { const float u = 2.f * t; return u * u * ((c2 + 1.f) * u - c2) / 2.f; }
        const float u = 2.f * t - 2.f;
        return (u * u * ((c2 + 1.f) * u + c2) + 2.f) / 2.f;
    }
    case Ease::InElastic:
        return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * kEasePi / 3.f));
    case Ease::OutElastic:
        return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * kEasePi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
        constexpr float c5 = 2.f * kEasePi / 4.5f;
        if (t < 0.5f) return -(std::exp2(20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f;
        return std::exp2(-20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5) / 2.f + 1.f;
    }
    // The In form is the Out form turned round: t = 0.5 gives 1 - 0.765625 = 0.234375.
    case Ease::InBounce: return 1.f - EaseOutBounce(1.f - t);
    case Ease::OutBounce: return EaseOutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.f - EaseOutBounce(1.f - 2.f * t)) / 2.f : (1.f + EaseOutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value that matches no enumerator; it is treated as linear.
    return t;
}

} // namespace dg::detail
