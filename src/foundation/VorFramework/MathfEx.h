#pragma once
// Vector tests and squared distances between points and segments. The capsule hit tests, the hit queries, the
// boss area and the zombie throws rest on these, so they are inline and branch exactly as the game's did.
#include <cmath>

#include "engine/math/Vector.h"

namespace VorFramework {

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
    static float SqrDistanceSegmentToSegment(dg::Vector3 start1, dg::Vector3 end1, dg::Vector3 start2, dg::Vector3 end2,
                                             dg::Vector3& closestPt1, dg::Vector3& closestPt2) {
        const dg::Vector3 u = end1 - start1;
        const dg::Vector3 v = end2 - start2;
        const dg::Vector3 w = start1 - start2;
        const float a = dg::Vector3::Dot(u, u);
        const float b = dg::Vector3::Dot(u, v);
        const float c = dg::Vector3::Dot(v, v);
        const float d = dg::Vector3::Dot(u, w);
        const float e = dg::Vector3::Dot(v, w);
        const float ac = a * c;
        const float den = ac - b * b;
        // The clamps are written as selects rather than branches: shots hit capsules from every side, so the
        // branches would be mispredicted half the time.
        // Parallel also when den is lost in the rounding of a * c: a long shot along a bone (an arm reaching for
        // the camera) leaves den as noise a few units in the last place of a * c, and the inner solution it gave
        // paired points of the two segments that are not nearest, so the shot missed a capsule it ran through.
        const bool parallel = den < SMALL_NUM || den < kParallel * ac;
        float sN = parallel ? 0.f : b * e - c * d;
        float sD = parallel ? 1.f : den;
        float tN = parallel ? e : a * e - b * d;
        float tD = parallel ? c : den;
        const bool sLow = !parallel && sN < 0.f;
        const bool sHigh = !parallel && !sLow && sN > sD;
        sN = sLow ? 0.f : sN;
        sN = sHigh ? sD : sN;
        tN = sLow ? e : tN;
        tN = sHigh ? e + b : tN;
        tD = (sLow | sHigh) ? c : tD;
        // A second segment of no length is a point: its t is 0 and the first segment's s the one nearest to it
        // (read as parallel, it would otherwise be measured from start1 only).
        const bool tLow = tN < 0.f || c <= 0.f;
        const bool tHigh = !tLow && tN > tD;
        const float q = tLow ? -d : b - d;
        const bool qLow = q < 0.f;
        const bool qHigh = !qLow && q > a;
        float sNt = qLow ? 0.f : q;
        sNt = qHigh ? sD : sNt;
        const float sDt = (qLow | qHigh) ? sD : a;
        sN = (tLow | tHigh) ? sNt : sN;
        sD = (tLow | tHigh) ? sDt : sD;
        tN = tLow ? 0.f : tN;
        tN = tHigh ? tD : tN;
        const float sc = std::fabs(sN) < SMALL_NUM ? 0.f : sN / sD;
        const float tc = std::fabs(tN) < SMALL_NUM ? 0.f : tN / tD;
        closestPt1 = start1 + u * sc;
        closestPt2 = start2 + v * tc;
        // From the points themselves: six products fewer than w + u sc - v tc, and the rounding stays within a
        // few units in the last place of the coordinates, which the capsule screens allow for.
        return (closestPt1 - closestPt2).sqrMagnitude();
    }
};

} // namespace VorFramework
