#pragma once
// Vector tests and squared distances between points and segments. The capsule hit tests, the hit queries, the
// boss area and the zombie throws rest on these, so they are inline and branch exactly as the game's did.
#include <smmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/math/Vector.h"

namespace VorFramework {

// A vector as the four lanes [x, y, z, 0] of an SSE register (SSE2 is part of every x86-64 processor).
namespace lanes {
// x and y in one 8-byte load; z inserted from memory where the build has SSE4.1 (an x86-64-v2 or v3 build), two
// instructions instead of three.
[[gnu::always_inline]] inline __m128 Load(const dg::Vector3& p) {
    double xy;
    std::memcpy(&xy, &p.x, sizeof xy);
#ifdef __SSE4_1__
    int z;
    std::memcpy(&z, &p.z, sizeof z);
    return _mm_castsi128_ps(_mm_insert_epi32(_mm_castpd_si128(_mm_set_sd(xy)), z, 2));
#else
    return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_set_ss(p.z));
#endif
}
[[gnu::always_inline]] inline void Store(__m128 v, dg::Vector3& p) {
    const double xy = _mm_cvtsd_f64(_mm_castps_pd(v));
    std::memcpy(&p.x, &xy, sizeof xy);
    p.z = _mm_cvtss_f32(_mm_movehl_ps(v, v));
}
template <int i> [[gnu::always_inline]] inline __m128 Lane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i)); }
// (x + y) + z, the order of Vector3::Dot and sqrMagnitude.
[[gnu::always_inline]] inline float Sum3(__m128 p) {
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, Lane<1>(p)), _mm_movehl_ps(p, p)));
}
} // namespace lanes

class MathfEx {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float DEGREE_PER_PI = 57.29578f;
    static constexpr float SMALL_NUM = 1e-6f;
    // Segments count as parallel when a * c - b * b is below this share of a * c (the sine of their angle below
    // about 0.002): well above the rounding of the difference, and a nearly parallel pair measured along its
    // ends is off by at most the shorter length times that sine.
    static constexpr float kParallel = 4e-6f;

    // Where the nearest point of a segment lies.
    static constexpr int kAtStart = 1;   // lineP1
    static constexpr int kAtEnd = 2;     // lineP2
    static constexpr int kInBetween = 4; // strictly between

    // True when val is strictly closer to about than range.
    static bool Approx(dg::Vector3 val, dg::Vector3 about, float range) {
        return (val - about).sqrMagnitude() < range * range;
    }

    // Squared distance from a point to the segment P1-P2; closestPoint says where the nearest point lies.
    static float SqrDistancePointToSegment(dg::Vector3 point, dg::Vector3 lineP1, dg::Vector3 lineP2, int& closestPoint) {
        const dg::Vector3 v = lineP2 - lineP1;
        const dg::Vector3 w = point - lineP1;
        const float c1 = dg::Vector3::Dot(w, v);
        if (c1 <= 0.f) {
            closestPoint = kAtStart;
            return (point - lineP1).sqrMagnitude();
        }
        const float c2 = dg::Vector3::Dot(v, v);
        if (c2 <= c1) {
            closestPoint = kAtEnd;
            return (point - lineP2).sqrMagnitude();
        }
        closestPoint = kInBetween;
        const dg::Vector3 pb = lineP1 + v * (c1 / c2);
        return (point - pb).sqrMagnitude();
    }

    // Squared distance between two segments and the nearest point on each (the classic closest-points method;
    // nearly parallel segments measure from start1, so closestPt1 is start1 unless start1's nearest point on the
    // other segment lies beyond one of its ends).
    //
    // The vectors are held as four-lane registers [x, y, z, 0]: the three differences, the five dot products (four
    // of them as the lanes of one transposed sum), the nearest points and their difference take a packed operation
    // each. Every lane does the scalar operations of the method in their order ((x + y) + z for a dot product), so
    // the answers are the same to the bit as the method written out per coordinate. The clamps stay branches: a
    // branch the shot pattern predicts lets the processor run on before the comparison is known, while masked
    // selects lengthen the one chain a call is and measured slower.
    //
    // The scalars of the method (the dot products, the numerators and denominators) are kept in every lane of a
    // register, and the branches compare their first lane. The quotients then come out of the division already
    // spread over the lanes the nearest points are built from, with no shuffle between the division and the
    // points, and a quotient near zero is told by two comparisons instead of an absolute value: the call is a
    // chain the processor holds about two of at once, so a step or a register write fewer in it is time.
    static float SqrDistanceSegmentToSegment(dg::Vector3 start1, dg::Vector3 end1, dg::Vector3 start2, dg::Vector3 end2,
                                             dg::Vector3& closestPt1, dg::Vector3& closestPt2) {
        using namespace lanes;
        const __m128 s1 = Load(start1), s2 = Load(start2);
        const __m128 u = _mm_sub_ps(Load(end1), s1);
        const __m128 v = _mm_sub_ps(Load(end2), s2);
        const __m128 w = _mm_sub_ps(s1, s2);
        // [u.u, u.v, v.v, u.w] from the products transposed into x, y and z lanes; v.w on its own.
        const __m128 uu = _mm_mul_ps(u, u), uv = _mm_mul_ps(u, v), vv = _mm_mul_ps(v, v), uw = _mm_mul_ps(u, w);
        const __m128 lo1 = _mm_unpacklo_ps(uu, uv), lo2 = _mm_unpacklo_ps(vv, uw);
        const __m128 hi1 = _mm_unpackhi_ps(uu, uv), hi2 = _mm_unpackhi_ps(vv, uw);
        const __m128 dots = _mm_add_ps(_mm_add_ps(_mm_movelh_ps(lo1, lo2), _mm_movehl_ps(lo2, lo1)),
                                       _mm_movelh_ps(hi1, hi2));
        const __m128 vw = _mm_mul_ps(v, w);
        // Each scalar in all four lanes; First reads the one the branches compare.
        const __m128 a = Lane<0>(dots), b = Lane<1>(dots), c = Lane<2>(dots), d = Lane<3>(dots);
        const __m128 e = _mm_add_ps(_mm_add_ps(Lane<0>(vw), Lane<1>(vw)), Lane<2>(vw));
        const auto First = [](__m128 x) { return _mm_cvtss_f32(x); };
        const __m128 zero = _mm_setzero_ps();
        const __m128 ac = _mm_mul_ps(a, c);
        const __m128 den = _mm_sub_ps(ac, _mm_mul_ps(b, b));
        // Parallel also when den is lost in the rounding of a * c: a long shot along a bone (an arm reaching for
        // the camera) leaves den as noise a few units in the last place of a * c, and the inner solution it gave
        // paired points of the two segments that are not nearest, so the shot missed a capsule it ran through.
        const bool parallel = First(den) < SMALL_NUM || First(den) < kParallel * First(ac);
        __m128 sN = parallel ? zero : _mm_sub_ps(_mm_mul_ps(b, e), _mm_mul_ps(c, d));
        __m128 sD = parallel ? _mm_set1_ps(1.f) : den;
        __m128 tN = parallel ? e : _mm_sub_ps(_mm_mul_ps(a, e), _mm_mul_ps(b, d));
        __m128 tD = parallel ? c : den;
        const bool sLow = !parallel && First(sN) < 0.f;
        const bool sHigh = !parallel && !sLow && First(sN) > First(sD);
        sN = sLow ? zero : sN;
        sN = sHigh ? sD : sN;
        tN = sLow ? e : tN;
        tN = sHigh ? _mm_add_ps(e, b) : tN;
        tD = (sLow | sHigh) ? c : tD;
        // A second segment of no length is a point: its t is 0 and the first segment's s the one nearest to it
        // (read as parallel, it would otherwise be measured from start1 only).
        const bool tLow = First(tN) < 0.f || First(c) <= 0.f;
        const bool tHigh = !tLow && First(tN) > First(tD);
        const __m128 q = tLow ? _mm_xor_ps(d, _mm_set1_ps(-0.f)) : _mm_sub_ps(b, d);
        const bool qLow = First(q) < 0.f;
        const bool qHigh = !qLow && First(q) > First(a);
        __m128 sNt = qLow ? zero : q;
        sNt = qHigh ? sD : sNt;
        const __m128 sDt = (qLow | qHigh) ? sD : a;
        sN = (tLow | tHigh) ? sNt : sN;
        sD = (tLow | tHigh) ? sDt : sD;
        tN = tLow ? zero : tN;
        tN = tHigh ? tD : tN;
        // |n| < SMALL_NUM as -SMALL_NUM < n < SMALL_NUM: the same answer for every value, NaN included.
        const auto Tiny = [&](__m128 n) { return First(n) < SMALL_NUM && First(n) > -SMALL_NUM; };
        const __m128 sc = Tiny(sN) ? zero : _mm_div_ps(sN, sD);
        const __m128 tc = Tiny(tN) ? zero : _mm_div_ps(tN, tD);
        const __m128 p1 = _mm_add_ps(s1, _mm_mul_ps(u, sc));
        const __m128 p2 = _mm_add_ps(s2, _mm_mul_ps(v, tc));
        Store(p1, closestPt1);
        Store(p2, closestPt2);
        // From the points themselves: six products fewer than w + u sc - v tc, and the rounding stays within a
        // few units in the last place of the coordinates, which the capsule screens allow for.
        const __m128 g = _mm_sub_ps(p1, p2);
        return Sum3(_mm_mul_ps(g, g));
    }

    // One segment against many, the others' ends given as coordinate lanes (others.x0[i] .. others.z1[i] for
    // segment i): sqrDistance[i], closestPt1[i] and closestPt2[i] are what SqrDistanceSegmentToSegment(start1,
    // end1, others' start i, others' end i) gives, to the bit. Eight pairs a step where the processor has AVX2
    // (picked on the first call), four where it has only SSE2; the last few as one more step. The clamps are lane masks here:
    // the pairs are independent, so the chain of selects is spread over eight lanes instead of waiting in one.
    struct SegmentLanes {
        const float* x0;
        const float* y0;
        const float* z0;
        const float* x1;
        const float* y1;
        const float* z1;
    };
    static void SqrDistanceSegmentToSegments(dg::Vector3 start1, dg::Vector3 end1, const SegmentLanes& others,
                                             std::size_t count, float* sqrDistance, dg::Vector3* closestPt1,
                                             dg::Vector3* closestPt2);
    // The same on a path named, whatever the processor would pick; false (and nothing written) when this
    // processor cannot take it. For the tests, which hold both paths to the single call.
    enum class LanePath { Plain, Avx2 };
    static bool SqrDistanceSegmentToSegmentsOn(LanePath path, dg::Vector3 start1, dg::Vector3 end1,
                                               const SegmentLanes& others, std::size_t count, float* sqrDistance,
                                               dg::Vector3* closestPt1, dg::Vector3* closestPt2);
};

} // namespace VorFramework
