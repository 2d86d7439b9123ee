/*
 * Does colour arithmetic in floats and converts to bytes and back. The operators do not clamp, so
 * a sum or product can leave [0, 1] until Color32's constructor clamps each channel. Both
 * conversions are implicit, so either type can be given where the other is expected.
 */
#pragma once
// Linear RGBA colour in [0, 1] and its 8-bit form.
#include <cstdint>

#include "engine/math/Mathf.h"

namespace dg {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    // Only t is clamped, so the result stays between a and b; alpha is blended like the colour
    // channels.
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const = default;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c)
        : r(To8(c.r)), g(To8(c.g)), b(To8(c.b)), a(To8(c.a)) {}
    operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool operator==(const Color32& o) const = default;

private:
    // A channel that is not a number becomes 0: converting NaN to an integer is undefined.
    static std::uint8_t To8(float v) {
        // v == v fails only for NaN. Adding 0.5 makes the truncating cast round to nearest: 0.5
        // becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, which still fits as 255.
        return v == v ? static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f) : std::uint8_t{0};
    }
};

} // namespace dg
