#pragma once
// A rectangle from its lower-left corner: camera viewports (fractions of the screen) and sprite areas (pixels).
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace dg {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const = default;
};

// Authored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(const nlohmann::json& v, Rect& o, FieldReader& r) { ReadVector(v, &o.x, 4, r); }
    static void Copy(const Rect& s, Rect& d, const CloneMap&) { d = s; }
};

} // namespace dg
