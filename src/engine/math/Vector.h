/*
 * Defines the two, three and four component float vectors passed by value through the math and
 * navigation code. Normalising, comparing and measuring all go through sqrMagnitude, and the
 * clamped interpolations take their factor from Mathf::Clamp01. Vector2 and Vector3 compare with a
 * tolerance while Vector4 compares exactly, so the same operator means different things across the
 * types.
 */
#pragma once
// Small vector types with the game's exact rules (normalising below 1e-5 gives zero, angles guard tiny lengths).
#include <cmath>

#include "engine/math/Mathf.h"

namespace dg {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Testing m > 1e-5 also sends a NaN length to the zero vector, and it keeps the division away
    // from tiny lengths.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? Vector2(x / m, y / m) : Vector2(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t is clamped first, so the result cannot run past either end by extrapolation: t = 1.5 gives
    // the same as t = 1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static float Angle(Vector2 a, Vector2 b);

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Equal when the difference is shorter than 1e-5, as the classic engines compare vectors.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
    // Defined through ==, so the tolerance applies here too, and a vector holding NaN is unequal
    // even to itself.
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    // The order and packing matter: navigation code passes &v.x to Detour as an array of three
    // floats, and SameBits copies the 12 bytes directly. Reordering the members or adding one
    // would break both.
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, landing on z = 0. The way
    // back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const { return Normalize(*this); }
    // Changes this vector in place, whereas normalized() returns a copy; both share the static
    // overload and its cutoff.
    void Normalize() { *this = Normalize(*this); }
    // Any index other than 0 or 1 selects z, so an out-of-range index is not detected.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    // (3, 4, 0) has length 5 and gives (0.6, 0.8, 0); a vector of length 0.000005 gives zero, so
    // callers that need a direction must handle a zero result.
    static Vector3 Normalize(Vector3 v) { float m = v.magnitude(); return m > 1e-5f ? v / m : Vector3(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: right × up gives forward, (0, 0, 1), and swapping
    // them gives back. Parallel inputs give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Skips the square root, so compare the result with a squared distance: within 3 units means
    // at most 9.
    static float SqrDistance(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t outside 0..1 extrapolates along the line: from 0 to 10 with t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // fmin and fmax return the other operand when one is NaN, so a NaN component does not spread
    // into the bounds.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    // Degrees between two directions; 0 when either is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // normal must have unit length, or the reflection is scaled wrongly. For dir (1, -1, 0) and
    // normal (0, 1, 0) the dot is -1, so 2 × normal is added and the result is (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.f * Dot(normal, dir)); }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta);
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // The limit is 1e-5 squared, which saves a square root. Such equality is not transitive: a may
    // equal b and b equal c while a differs from c, so it does not suit hashing or ordered keys.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    explicit operator Vector2() const { return {x, y}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares each component exactly, without the tolerance of the smaller vectors.
    bool operator==(const Vector4& o) const = default;
};

} // namespace dg
