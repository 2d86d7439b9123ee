/*
 * Turns, blends and measures vectors and quaternions, and builds and applies 4x4 matrices. No
 * function here keeps state, so each result depends on its arguments alone. Degenerate input, such
 * as a zero axis or opposite directions, mostly takes an early branch to a plain fallback (zero,
 * identity or a linear blend) before a division could make a NaN. Products apply the right-hand
 * factor first, for quaternions and matrices alike. Matrices are stored column by column, as GLM
 * stores them, so the general matrix work is copied to GLM and back.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

// The angle in degrees, 0 to 180. The clamp matters: rounding can push the ratio for parallel
// vectors just past 1, where acos gives NaN.
float Vector2::Angle(Vector2 a, Vector2 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}

// The cross product gives the sign: from (0,0,1) to (1,0,0) it is (0,1,0), so the angle is +90
// about an upward axis and -90 about a downward one. Parallel and opposite vectors have no cross
// product and keep the unsigned 0 or 180.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    Vector3 c = Cross(from, to);
    return Dot(axis, c) < 0.f ? -angle : angle;
}

// Dividing by the squared length lets onNormal have any length; one that is nearly zero projects
// everything to zero.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon) return {};
    return onNormal * (Dot(v, onNormal) / sqr);
}

// Takes away the part of v along n. Without a usable normal there is no plane, so v comes back
// unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) {
    float sqr = n.sqrMagnitude();
    if (sqr < Mathf::Epsilon) return v;
    return v - n * (Dot(v, n) / sqr);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float sqr = d.sqrMagnitude();
    // The sign test keeps a negative maxDelta from snapping to the target, since its square is
    // positive; such a step moves away from the target instead.
    if (sqr == 0.f || (maxDelta >= 0.f && sqr <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDelta;
}

// Turns the direction by t of the angle between a and b while the length blends linearly: (2,0,0)
// to (0,4,0) at 0.5 points at 45 degrees with length 3.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // The unit direction at right angles to na in the plane of both vectors. Parallel or opposite
    // inputs leave none, and the blend then falls back to a straight line.
    Vector3 rel = Normalize(nb - na * dot);
    if (rel.sqrMagnitude() == 0.f) return LerpUnclamped(a, b, t);
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

// Direction and length step separately: at most maxRadians (radians, unlike the degrees used by
// the quaternion functions) and at most maxMag. A nearly zero vector has no direction, so it moves
// in a straight line.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMag) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < 1e-5f || lt < 1e-5f) return MoveTowards(current, target, maxMag);
    float angle = std::acos(Mathf::Clamp(Dot(current / lc, target / lt), -1.f, 1.f));
    float len = Mathf::MoveTowards(lc, lt, maxMag);
    if (angle <= maxRadians) return target / lt * len;
    Vector3 axis = Normalize(Cross(current, target));
    if (axis.sqrMagnitude() == 0.f) axis = Normalize(Cross(current, std::fabs(current.x) < 0.9f ? right() : up()));
    Quaternion q = Quaternion::AngleAxis(maxRadians * Mathf::Rad2Deg, axis);
    return Normalize(q * current) * len;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied z, then x, then y: q = qy * qx * qz. Each factor is AngleAxis about a unit axis written out
    // (the same values to the bit, without normalising axes that are unit already): tweened and animated
    // rotations call this thousands of times a frame.
    // A zero angle (most of a clip's keyed axes) takes no sine and cosine: sin(±0) is ±0 and cos(±0) is 1
    // exactly, and the half angle of ±0 degrees is ±0 (a NaN or an infinity is not 0, so goes the long way).
    auto turn = [](float deg, float& s, float& c) {
        const float half = deg * Mathf::Deg2Rad * 0.5f;
        if (half == 0.f) {
            s = half;
            c = 1.f;
            return;
        }
        s = std::sin(half);
        c = std::cos(half);
    };
    float sx, cx, sy, cy, sz, cz;
    turn(xDeg, sx, cx);
    turn(yDeg, sy, cy);
    turn(zDeg, sz, cz);
    const Quaternion qx{sx, 0.f, 0.f, cx};
    const Quaternion qy{0.f, sy, 0.f, cy};
    const Quaternion qz{0.f, 0.f, sz, cz};
    return qy * qx * qz;
}

// The axis may have any length. A quaternion holds the half angle: 90 degrees about y gives (0,
// 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = Vector3::Normalize(axis);
    if (n.sqrMagnitude() == 0.f) return identity();
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vector3::Normalize(forward);
    if (f.sqrMagnitude() == 0.f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Up parallel to forward: pick any perpendicular right vector.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    // up need be neither unit nor perpendicular to forward, so r is normalised here; u, the cross
    // product of two perpendicular unit vectors, is then a unit already.
    r = Vector3::Normalize(r);
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root of a component that is large enough to divide by, as s is four
    // times that component. Always dividing by w would fail for half turns, where w is zero.
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // Looking along (0,0,-1) with y up ends here: m11 is 1, m00 and m22 are -1, so s is 4 and
        // q is (0,1,0,0), a half turn about y.
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Vector3::Normalize(from), b = Vector3::Normalize(to);
    if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    // Opposite directions give no cross product and a w near zero, so a half turn about some axis
    // perpendicular to a is used.
    if (d <= -1.f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product with 1 + dot is the half-angle quaternion before scaling: x to y gives
    // (0,0,1,1), normalised to 90 degrees about z.
    return Normalize({c.x, c.y, c.z, 1.f + d});
}

// Dividing the conjugate by the squared length also inverts a quaternion that is not unit.
Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0.f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(theta) too small to divide by, so they blend linearly.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(Mathf::Clamp(d, -1.f, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.f);
    // The dot product is the cosine of half the angle, hence the doubling. Angles below about 0.16
    // degrees read as 0, which makes RotateTowards return its target.
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // 30 degrees of a 90 degree gap is t = 1/3; the cap at 1 stops it overshooting.
    return SlerpUnclamped(from, to, std::fmin(1.f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz (YXZ order).
    Quaternion q = Normalize(*this);
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about practically the same
    // axis. The whole turn is given to y, and z is 0.
    if (std::fabs(sinx) >= 0.9999f) {
        ex = std::copysign(Mathf::PI / 2.f, sinx);
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0.f;
    } else {
        ex = std::asin(sinx);
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.f);
        if (d < 0.f) d += 360.f;
        // A tiny negative angle plus 360 can round to 360 itself, which would break the [0, 360)
        // range.
        if (d >= 360.f) d -= 360.f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

namespace {
glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m.data()); }
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    const float* p = glm::value_ptr(g);
    for (int i = 0; i < 16; ++i) r.m[i] = p[i];
    return r;
}
} // namespace

// Scales first, then rotates, then moves. The rotation terms hold only for a unit quaternion,
// hence the normalising.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    q = Quaternion::Normalize(q);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each row written here is one column of the matrix, so the translation lands in m[12] to
    // m[14].
    r.m = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0,
           2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0,
           2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0,
           t.x, t.y, t.z, 1};
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    return FromGlm(glm::perspective(fov * Mathf::Deg2Rad, aspect, n, f));
}
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) { return FromGlm(glm::ortho(l, r, b, t, n, f)); }
Matrix4x4 Matrix4x4::LookAt(Vector3 e, Vector3 t, Vector3 u) {
    return FromGlm(glm::lookAt(glm::vec3(e.x, e.y, e.z), glm::vec3(t.x, t.y, t.z), glm::vec3(u.x, u.y, u.z)));
}
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }
// With column vectors, o acts first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

// Leaves out the bottom row, so it suits matrices such as those from TRS, where w stays 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A projection needs the division by w; at w = 0 the undivided point is returned.
    return w != 0.f ? r / w : r;
}
// Leaves out the translation, but scale still changes the vector's length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z, m[2] * v.x + m[6] * v.y + m[10] * v.z};
}
Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

} // namespace dg
