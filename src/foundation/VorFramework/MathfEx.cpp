// One segment against many in lanes. Built without contracting a product and a sum into one fused step (see the
// build file), so every lane rounds as the single call does, whichever processor runs it.
#include "foundation/VorFramework/MathfEx.h"

namespace VorFramework {

namespace {

// The lane helpers are always inlined, so the register a plain x86-64 build would pass eight lanes in never
// crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr int kLanes = 8;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using Mask = int __attribute__((vector_size(kLanes * sizeof(int))));

[[gnu::always_inline]] inline Lanes Read(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline Lanes Splat(float f) { return Lanes{} + f; }

// The single call's method lane by lane: its selects in the order it makes them, each on whole lanes.
[[gnu::always_inline]] inline void EightPairs(dg::Vector3 start1, dg::Vector3 u, float a, const MathfEx::SegmentLanes& o,
                                              std::size_t i, float* sqrDistance, dg::Vector3* closestPt1,
                                              dg::Vector3* closestPt2) {
    constexpr float kSmall = MathfEx::SMALL_NUM;
    const Lanes zero{};
    const Lanes s2x = Read(o.x0 + i), s2y = Read(o.y0 + i), s2z = Read(o.z0 + i);
    const Lanes vx = Read(o.x1 + i) - s2x, vy = Read(o.y1 + i) - s2y, vz = Read(o.z1 + i) - s2z;
    const Lanes wx = start1.x - s2x, wy = start1.y - s2y, wz = start1.z - s2z;
    const Lanes b = (u.x * vx + u.y * vy) + u.z * vz;
    const Lanes c = (vx * vx + vy * vy) + vz * vz;
    const Lanes d = (u.x * wx + u.y * wy) + u.z * wz;
    const Lanes e = (vx * wx + vy * wy) + vz * wz;
    const Lanes ac = a * c;
    const Lanes den = ac - b * b;
    const Mask parallel = (den < kSmall) | (den < MathfEx::kParallel * ac);
    const Lanes sN0 = b * e - c * d;
    const Lanes tN0 = a * e - b * d;
    const Mask sLow = ~parallel & (sN0 < zero);
    const Mask sHigh = ~parallel & ~sLow & (sN0 > den);
    const Mask sClamped = parallel | sLow | sHigh;
    const Lanes sN1 = sHigh ? den : (sClamped ? zero : sN0);
    const Lanes sD1 = parallel ? Splat(1.f) : den;
    const Lanes tN1 = sHigh ? e + b : (sClamped ? e : tN0);
    const Lanes tD1 = sClamped ? c : den;
    const Mask tLow = (tN1 < zero) | (c <= zero);
    const Mask tHigh = ~tLow & (tN1 > tD1);
    const Mask tClamped = tLow | tHigh;
    const Lanes q = tLow ? -d : b - d;
    const Mask qLow = q < zero;
    const Mask qHigh = ~qLow & (q > a);
    const Lanes sN2 = tClamped ? (qLow ? zero : (qHigh ? sD1 : q)) : sN1;
    const Lanes sD2 = tClamped ? (qLow | qHigh ? sD1 : Splat(a)) : sD1;
    const Lanes tN2 = tLow ? zero : (tHigh ? tD1 : tN1);
    // |n| < small, as -small < n < small: the same for every value, NaN included.
    const Lanes sc = (sN2 < kSmall) & (sN2 > -kSmall) ? zero : sN2 / sD2;
    const Lanes tc = (tN2 < kSmall) & (tN2 > -kSmall) ? zero : tN2 / tD1;
    const Lanes p1x = start1.x + u.x * sc, p1y = start1.y + u.y * sc, p1z = start1.z + u.z * sc;
    const Lanes p2x = s2x + vx * tc, p2y = s2y + vy * tc, p2z = s2z + vz * tc;
    const Lanes gx = p1x - p2x, gy = p1y - p2y, gz = p1z - p2z;
    const Lanes r = (gx * gx + gy * gy) + gz * gz;
    std::memcpy(sqrDistance + i, &r, sizeof r);
    for (int k = 0; k < kLanes; ++k) {
        closestPt1[i + k] = dg::Vector3(p1x[k], p1y[k], p1z[k]);
        closestPt2[i + k] = dg::Vector3(p2x[k], p2y[k], p2z[k]);
    }
}

[[gnu::always_inline]] inline void AllPairs(dg::Vector3 start1, dg::Vector3 end1, const MathfEx::SegmentLanes& others,
                                            std::size_t count, float* sqrDistance, dg::Vector3* closestPt1,
                                            dg::Vector3* closestPt2) {
    const dg::Vector3 u = end1 - start1;
    const float a = dg::Vector3::Dot(u, u);
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) EightPairs(start1, u, a, others, i, sqrDistance, closestPt1, closestPt2);
    const std::size_t left = count - i;
    if (left == 0) return;
    if (left == 1) {
        sqrDistance[i] = MathfEx::SqrDistanceSegmentToSegment(
            start1, end1, dg::Vector3(others.x0[i], others.y0[i], others.z0[i]),
            dg::Vector3(others.x1[i], others.y1[i], others.z1[i]), closestPt1[i], closestPt2[i]);
        return;
    }
    // The last few as one more step over copies, the spare lanes repeating the last pair (a zombie's 14 capsules
    // are two steps, not one and six single calls).
    float x0[kLanes], y0[kLanes], z0[kLanes], x1[kLanes], y1[kLanes], z1[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k) {
        const std::size_t from = i + (k < left ? k : left - 1);
        x0[k] = others.x0[from], y0[k] = others.y0[from], z0[k] = others.z0[from];
        x1[k] = others.x1[from], y1[k] = others.y1[from], z1[k] = others.z1[from];
    }
    float r[kLanes];
    dg::Vector3 p1[kLanes], p2[kLanes];
    EightPairs(start1, u, a, MathfEx::SegmentLanes{x0, y0, z0, x1, y1, z1}, 0, r, p1, p2);
    for (std::size_t k = 0; k < left; ++k) {
        sqrDistance[i + k] = r[k];
        closestPt1[i + k] = p1[k];
        closestPt2[i + k] = p2[k];
    }
}

// The plain x86-64 copy takes the eight lanes as two halves of four; the AVX2 one in one register, its scalar
// steps in the three-operand forms.
void PairsPlain(dg::Vector3 start1, dg::Vector3 end1, const MathfEx::SegmentLanes& others, std::size_t count,
                float* sqrDistance, dg::Vector3* closestPt1, dg::Vector3* closestPt2) {
    AllPairs(start1, end1, others, count, sqrDistance, closestPt1, closestPt2);
}

__attribute__((target("avx2"))) void PairsAvx2(dg::Vector3 start1, dg::Vector3 end1,
                                               const MathfEx::SegmentLanes& others, std::size_t count,
                                               float* sqrDistance, dg::Vector3* closestPt1, dg::Vector3* closestPt2) {
    AllPairs(start1, end1, others, count, sqrDistance, closestPt1, closestPt2);
}

using PairsFn = void (*)(dg::Vector3, dg::Vector3, const MathfEx::SegmentLanes&, std::size_t, float*, dg::Vector3*,
                         dg::Vector3*);

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

} // namespace

void MathfEx::SqrDistanceSegmentToSegments(dg::Vector3 start1, dg::Vector3 end1, const SegmentLanes& others,
                                           std::size_t count, float* sqrDistance, dg::Vector3* closestPt1,
                                           dg::Vector3* closestPt2) {
    // Picked on the first call, so a static initialiser elsewhere may call it too.
    static const PairsFn pairs = HasAvx2() ? PairsAvx2 : PairsPlain;
    pairs(start1, end1, others, count, sqrDistance, closestPt1, closestPt2);
}

bool MathfEx::SqrDistanceSegmentToSegmentsOn(LanePath path, dg::Vector3 start1, dg::Vector3 end1,
                                             const SegmentLanes& others, std::size_t count, float* sqrDistance,
                                             dg::Vector3* closestPt1, dg::Vector3* closestPt2) {
    if (path == LanePath::Avx2 && !HasAvx2()) return false;
    (path == LanePath::Avx2 ? PairsAvx2 : PairsPlain)(start1, end1, others, count, sqrDistance, closestPt1,
                                                      closestPt2);
    return true;
}

} // namespace VorFramework
