// Table sine and cosine, and the point and segment distances the capsule hit tests rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/util/SystemRandom.h"
#include "foundation/VorFramework/MathfEx.h"
#include "foundation/VorFramework/SinCosTable.h"

namespace {

using dg::Vector3;
using VorFramework::MathfEx;
using VorFramework::SinCosTable;

// Checks the sine and cosine tables and the distance functions of MathfEx, each layer resting on
// the one before. The point-to-segment distance is pinned by hand-worked cases and then serves as
// the measure in a search that checks the segment-to-segment call. That call is also held against
// a double-precision reference at realistic ranges and map positions. The versions that measure
// one segment against many must then reproduce the single call bit for bit, so a change to its
// arithmetic has to be made in them too. Random inputs come from fixed seeds, so a failing case
// number can be reproduced.
TEST(SinCosTableTest, AnglesTruncateToAnEntryBeforeTheyWrap) {
    struct Case { const char* name; float radians; int entry; };
    // A table has 3600 entries, one per tenth of a degree, so 90 degrees is entry 900 and -90
    // degrees becomes -900 and wraps to 2700. Truncation matters just below zero: rounding down
    // would give -1 and wrap to 3599. Infinity becomes the largest int, which leaves entry 847.
    const Case cases[] = {
        {"zero", 0.f, 0},
        {"a right angle", MathfEx::HALF_PI, 900},
        {"just below zero truncates toward zero", -0.00001f, 0},
        {"a full turn wraps to 0", MathfEx::TWO_PI, 0},
        {"a negative right angle", -MathfEx::HALF_PI, 2700},
        {"a tenth of a degree less than one entry", 0.0017f, 0},
        {"three half turns fall just short of entry 1800", MathfEx::TWO_PI + MathfEx::PI, 1799},
        {"not a number reads entry 0", std::numeric_limits<float>::quiet_NaN(), 0},
        {"infinity saturates before the wrap", std::numeric_limits<float>::infinity(), 2147483647 % 3600},
    };
    for (const Case& c : cases) EXPECT_EQ(SinCosTable::Index(c.radians), c.entry) << c.name;
}

TEST(SinCosTableTest, TheTablesHoldSineAndCosine) {
    EXPECT_EQ(SinCosTable::Sin(0.f), 0.f);
    EXPECT_EQ(SinCosTable::Cos(0.f), 1.f);
    // The entry next to a peak is off by about 1.5e-6 (half the square of 0.001745 radians), so
    // this tolerance also proves that the exact entry was read.
    EXPECT_NEAR(SinCosTable::Sin(MathfEx::HALF_PI), 1.f, 1e-6f);
    EXPECT_NEAR(SinCosTable::Cos(MathfEx::PI), -1.f, 1e-6f);
    // Truncation may pick the entry below, an error of up to 0.1 degree or 0.001745 radians. With
    // a slope of 0.866 here that is about 0.0015, hence the wider tolerance.
    EXPECT_NEAR(SinCosTable::Sin(MathfEx::PI / 6.f), 0.5f, 2e-3f);
    EXPECT_NEAR(SinCosTable::Cos(-MathfEx::PI / 3.f), 0.5f, 2e-3f);
}

TEST(MathfExTest, ApproxIsStrict) {
    EXPECT_FALSE(MathfEx::Approx({3, 0, 0}, {0, 0, 0}, 3.f)) << "a distance equal to the range is not near";
    EXPECT_TRUE(MathfEx::Approx({3, 0, 0}, {0, 0, 0}, 3.001f));
    EXPECT_TRUE(MathfEx::Approx({1, 1, 1}, {1, 1, 1}, 0.001f));
}

TEST(MathfExTest, PointToSegment) {
    struct Case { const char* name; Vector3 point, p1, p2; float sqrDistance; int where; };
    // A projection that falls exactly on an end is reported as that end, not as in between: (2, 1,
    // 0) projects onto p2 and gives kAtEnd. A segment of no length has no direction to project on
    // and counts as its start, so (1, 2, 2) gives 1 + 4 + 4 = 9.
    const Case cases[] = {
        {"before the start", {-1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 2, MathfEx::kAtStart},
        {"on the start", {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0, MathfEx::kAtStart},
        {"past the end", {3, 0, 2}, {0, 0, 0}, {2, 0, 0}, 5, MathfEx::kAtEnd},
        {"at the end", {2, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1, MathfEx::kAtEnd},
        {"in between", {1, 3, 4}, {0, 0, 0}, {2, 0, 0}, 25, MathfEx::kInBetween},
        {"a segment of no length", {1, 2, 2}, {0, 0, 0}, {0, 0, 0}, 9, MathfEx::kAtStart},
    };
    for (const Case& c : cases) {
        int where = 0;
        EXPECT_FLOAT_EQ(MathfEx::SqrDistancePointToSegment(c.point, c.p1, c.p2, where), c.sqrDistance) << c.name;
        EXPECT_EQ(where, c.where) << c.name;
    }
}

TEST(MathfExTest, SegmentToSegmentCases) {
    struct Case { const char* name; Vector3 s1, e1, s2, e2; float sqrDistance; Vector3 pt1, pt2; };
    // Parallel segments can have many equally near pairs, so the expected points fix which one is
    // reported. In the clamped case start1 projects to x = 0, outside the other segment's 1 to 3,
    // and is clamped to (1, 1, 0). The point on the first segment must then be found again from
    // there, giving (1, 0, 0) and a squared distance of 1; staying at start1 would give 2.
    const Case cases[] = {
        {"parallel: measured from start1", {1, 0, 0}, {3, 0, 0}, {0, 1, 0}, {4, 1, 0}, 1, {1, 0, 0}, {1, 1, 0}},
        {"parallel, start1 beyond the other: clamped", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {3, 1, 0}, 1, {1, 0, 0}, {1, 1, 0}},
        {"crossing above each other", {-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, 1, {0, 0, 0}, {0, 0, 1}},
        {"end of one to the middle of the other", {0, 0, 0}, {1, 0, 0}, {2, -1, 1}, {2, 1, 1}, 2, {1, 0, 0}, {2, 0, 1}},
        {"start of one to the end of the other", {0, 0, 0}, {0, 1, 0}, {-3, -1, 0}, {-1, -1, 0}, 2, {0, 0, 0}, {-1, -1, 0}},
        {"two points", {0, 0, 0}, {0, 0, 0}, {1, 2, 2}, {1, 2, 2}, 9, {0, 0, 0}, {1, 2, 2}},
        {"touching", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 0, {1, 1, 0}, {1, 1, 0}},
        {"a point against a segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1, {1, 1, 0}, {1, 0, 0}},
        {"a segment against a point: its nearest point", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1, 0}, 1, {1, 0, 0}, {1, 1, 0}},
        {"a segment against a point beyond its end", {0, 0, 0}, {2, 0, 0}, {3, 0, 2}, {3, 0, 2}, 5, {2, 0, 0}, {3, 0, 2}},
        {"antiparallel, overlapping: from start1", {0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {-1, 2, 0}, 4, {0, 0, 0}, {0, 2, 0}},
        {"collinear, apart", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 4, {1, 0, 0}, {3, 0, 0}},
        {"nearly parallel: from start1", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1.0001f, 0}, 1, {0, 0, 0}, {0, 1, 0}},
        {"the same segment twice", {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 p1, p2;
        EXPECT_NEAR(MathfEx::SqrDistanceSegmentToSegment(c.s1, c.e1, c.s2, c.e2, p1, p2), c.sqrDistance, 1e-5f) << c.name;
        EXPECT_TRUE(p1 == c.pt1) << c.name << ": closestPt1 (" << p1.x << ", " << p1.y << ", " << p1.z << ")";
        EXPECT_TRUE(p2 == c.pt2) << c.name << ": closestPt2 (" << p2.x << ", " << p2.y << ", " << p2.z << ")";
    }
}

// Against a search over the first segment: the distance to a segment is convex along it.
TEST(MathfExTest, SegmentToSegmentAgreesWithASearchOnRandomSegments) {
    dg::SystemRandom rng(20240601);
    auto coord = [&] { return static_cast<float>(rng.NextDouble() * 10.0 - 5.0); };
    auto point = [&] { return Vector3(coord(), coord(), coord()); };
    for (int n = 0; n < 2000; ++n) {
        const Vector3 s1 = point(), e1 = point(), s2 = point(), e2 = point();
        // Squared distance from the point at fraction s of the first segment to the whole second
        // segment, which reduces the problem to a search over one variable.
        auto along = [&](double s) {
            int where = 0;
            Vector3 p = Vector3::LerpUnclamped(s1, e1, static_cast<float>(s));
            return static_cast<double>(MathfEx::SqrDistancePointToSegment(p, s2, e2, where));
        };
        double lo = 0, hi = 1;
        // Each pass drops the third of the interval that cannot hold the minimum, which is valid
        // because the function is convex. After 100 passes the interval is about 2.5e-18 wide, far
        // finer than a float can resolve.
        for (int i = 0; i < 100; ++i) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (along(m1) < along(m2)) hi = m2;
            else lo = m1;
        }
        // The ends are measured as well because the minimum often lies exactly on one, while the
        // search merely closes in on it.
        const double best = std::min({along(0), along(1), along((lo + hi) / 2)});
        Vector3 p1, p2;
        const float got = MathfEx::SqrDistanceSegmentToSegment(s1, e1, s2, e2, p1, p2);
        // The tolerance is absolute near zero and relative for large values: 0.001 at a distance
        // of 0, 0.01 at a squared distance of 9.
        ASSERT_NEAR(got, best, 1e-3 * (1 + best)) << "case " << n;
        ASSERT_NEAR((p1 - p2).sqrMagnitude(), got, 1e-3f * (1 + got)) << "the points give the distance, case " << n;
    }
}

// The true nearest distance in double precision: the inner solution where both parameters fall inside, else the
// best of the four ends against the other segment.
double ReferenceSqrDistance(Vector3 s1f, Vector3 e1f, Vector3 s2f, Vector3 e2f) {
    struct D { double x, y, z; };
    auto d = [](Vector3 v) { return D{v.x, v.y, v.z}; };
    auto sub = [](D a, D b) { return D{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto dot = [](D a, D b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto at = [](D a, D dir, double k) { return D{a.x + dir.x * k, a.y + dir.y * k, a.z + dir.z * k}; };
    auto pointToSegment = [&](D p, D a, D b) {
        const D ab = sub(b, a);
        const double len = dot(ab, ab);
        // A segment of no length would divide by zero, so it is treated as its start point.
        const double k = len > 0 ? std::clamp(dot(sub(p, a), ab) / len, 0.0, 1.0) : 0.0;
        const D q = sub(p, at(a, ab, k));
        return dot(q, q);
    };
    const D s1 = d(s1f), e1 = d(e1f), s2 = d(s2f), e2 = d(e2f);
    // This covers parallel segments and points completely, since a nearest pair that includes an
    // end exists for them; the inner solution below can lower the result but is not needed there.
    double best = std::min({pointToSegment(s1, s2, e2), pointToSegment(e1, s2, e2), pointToSegment(s2, s1, e1),
                            pointToSegment(e2, s1, e1)});
    const D u = sub(e1, s1), v = sub(e2, s2), w = sub(s1, s2);
    const double a = dot(u, u), b = dot(u, v), c = dot(v, v), dd = dot(u, w), e = dot(v, w);
    // Equals the product of the squared lengths times the squared sine of the angle between the
    // segments, so it goes to zero as they become parallel.
    const double den = a * c - b * b;
    // Scaling the limit by a * c makes it depend on the angle and not on the lengths. With a
    // segment of no length both sides are 0, the test fails and the division is skipped.
    if (den > 1e-12 * a * c) {
        // The parameters where the connecting line is perpendicular to both segments. For (-1, 0,
        // 0) to (1, 0, 0) against (0, -1, 1) to (0, 1, 1): a = c = 4, b = 0, dd = -2, e = 2 and
        // den = 16, so s = t = 0.5, the two midpoints, at a squared distance of 1.
        const double s = (b * e - c * dd) / den, t = (a * e - b * dd) / den;
        // Strict limits are enough, because a solution at exactly 0 or 1 lies on an end and is
        // already in best.
        if (s > 0 && s < 1 && t > 0 && t < 1) {
            const D q = sub(at(s1, u, s), at(s2, v, t));
            best = std::min(best, dot(q, q));
        }
    }
    return best;
}

// The closest-points method written out coordinate by coordinate, one rounding per operation in the order of
// Vector3's own operators: what the four-lane call must give to the bit.
float SqrDistancePerCoordinate(Vector3 s1, Vector3 e1, Vector3 s2, Vector3 e2, Vector3& p1, Vector3& p2) {
    const Vector3 u = e1 - s1, v = e2 - s2, w = s1 - s2;
    const float a = Vector3::Dot(u, u), b = Vector3::Dot(u, v), c = Vector3::Dot(v, v);
    const float d = Vector3::Dot(u, w), e = Vector3::Dot(v, w);
    const float ac = a * c;
    const float den = ac - b * b;
    float sN = 0, sD = 1, tN = e, tD = c;
    if (!(den < MathfEx::SMALL_NUM || den < MathfEx::kParallel * ac)) {
        sN = b * e - c * d, sD = den, tN = a * e - b * d, tD = den;
        if (sN < 0) sN = 0, tN = e, tD = c;
        else if (sN > sD) sN = sD, tN = e + b, tD = c;
    }
    if (tN < 0 || c <= 0 || tN > tD) {
        const bool low = tN < 0 || c <= 0;
        tN = low ? 0 : tD;
        const float q = low ? -d : b - d;
        if (q < 0) sN = 0;
        else if (q > a) sN = sD;
        else sN = q, sD = a;
    }
    const float sc = std::fabs(sN) < MathfEx::SMALL_NUM ? 0.f : sN / sD;
    const float tc = std::fabs(tN) < MathfEx::SMALL_NUM ? 0.f : tN / tD;
    p1 = s1 + u * sc;
    p2 = s2 + v * tc;
    return (p1 - p2).sqrMagnitude();
}

// The bits of a float, every NaN read as one: which NaN an operation on two of them passes on is the processor's
// and the compiler's choice of operand order, not the method's.
std::uint32_t FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return std::isnan(f) ? 0x7fc00000u : u;
}

// Each mix of pairs in turn: segments in boxes from 1e-7 to 1,000 across, the shots past bone capsules, points,
// shared ends, nearly parallel and very short segments, and coordinates drawn from zeros of either sign,
// infinities, NaN, a subnormal and tiny and huge values. Whatever the build's x86-64 level, the call is the method
// per coordinate to the bit: no product and sum fused, no operation reordered.
TEST(MathfExTest, SegmentToSegmentIsTheMethodPerCoordinateToTheBit) {
    dg::SystemRandom rng(31337);
    auto unit = [&] { return static_cast<float>(rng.NextDouble() * 2 - 1); };
    const float specials[] = {0.f, -0.f, 1.f, -1.f, 1e-30f, -1e-30f, 1e30f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                              3e-39f};
    struct Four { Vector3 s1, e1, s2, e2; };
    struct Mix { const char* name; std::function<Four(float scale)> make; };
    auto box = [&](float scale) { return Vector3(unit(), unit(), unit()) * scale; };
    const Mix mixes[] = {
        {"segments in a box", [&](float k) { return Four{box(k), box(k), box(k), box(k)}; }},
        {"a shot past a bone", [&](float) {
             const float z = 12.5f + 7.5f * unit();
             const Vector3 eye(0, 1.6f, 0), aim(unit() * 0.5f, 1.f + unit() * 0.8f, z);
             const Vector3 bone(unit() * 0.3f, 1.f + unit() * 0.6f, z + unit() * 0.3f);
             return Four{eye, eye + (aim - eye).normalized() * 30.f, bone,
                         bone + Vector3(unit(), unit(), unit()).normalized() * 0.35f};
         }},
        {"points", [&](float k) {
             const Vector3 p = box(k), q = box(k);
             return rng.Next(2) ? Four{p, p, q, q} : Four{p, box(k), q, q};
         }},
        {"nearly parallel", [&](float k) {
             const Vector3 s = box(k), e = box(k), o = box(k) * 0.1f;
             return Four{s, e, s + o, e + o * (1.f + unit() * 1e-3f)};
         }},
        {"a shared end", [&](float k) {
             const Vector3 s = box(k), e = box(k);
             return Four{s, e, rng.Next(2) ? s : e, box(k)};
         }},
        {"very short", [&](float k) {
             const Vector3 s = box(k), t = box(k);
             return Four{s, s + (box(k) - s) * 1e-4f, t, t + box(k) * 1e-3f};
         }},
        {"special values", [&](float) {
             float c[12];
             for (float& x : c) x = rng.Next(3) == 0 ? specials[rng.Next(11)] : unit() * (rng.Next(2) ? 1.f : 1e-20f);
             return Four{{c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]}, {c[9], c[10], c[11]}};
         }},
    };
    for (const Mix& mix : mixes) {
        for (int n = 0; n < 30000; ++n) {
            const Four f = mix.make(std::pow(10.f, static_cast<float>(n % 11 - 7)));
            Vector3 p1, p2, q1, q2;
            const float got = MathfEx::SqrDistanceSegmentToSegment(f.s1, f.e1, f.s2, f.e2, p1, p2);
            const float want = SqrDistancePerCoordinate(f.s1, f.e1, f.s2, f.e2, q1, q2);
            const float gotAll[] = {got, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z};
            const float wantAll[] = {want, q1.x, q1.y, q1.z, q2.x, q2.y, q2.z};
            for (int k = 0; k < 7; ++k)
                ASSERT_EQ(FloatBits(gotAll[k]), FloatBits(wantAll[k]))
                    << mix.name << ", case " << n << ", " << (k == 0 ? "the distance" : k < 4 ? "closestPt1" : "closestPt2")
                    << ": " << gotAll[k] << " against " << wantAll[k];
        }
    }
}

// A parameter whose numerator is below SMALL_NUM is taken as 0, one at SMALL_NUM or above is divided out: the
// boundary a random mix never lands on. Each case puts x0 into one numerator exactly: t's, as the second
// segment's parameter along a collinear first one (its numerator is v.w = x0, over c = 1), and s's, as the
// first segment's parameter against a point x0 along it and 1 to the side (its numerator is -u.w = x0, over
// a = 1). The nearest point then sits at x0, or at 0 where x0 counts as none.
TEST(MathfExTest, SegmentToSegmentZeroesOnlyAParameterBelowTheSmallNumber) {
    const float small = MathfEx::SMALL_NUM;
    const float offsets[] = {small, std::nextafter(small, 0.f), std::nextafter(small, 1.f), 0.f, -0.f, 2 * small,
                             small / 2, std::numeric_limits<float>::denorm_min()};
    for (const float x0 : offsets) {
        const float want = x0 < small ? 0.f : x0;
        struct Setup { const char* name; Vector3 s1, e1, s2, e2; bool onFirst; };
        const Setup setups[] = {
            {"t along a collinear segment", {x0, 0, 0}, {x0 + 1, 0, 0}, {0, 0, 0}, {1, 0, 0}, false},
            {"s against a point", {0, 0, 0}, {1, 0, 0}, {x0, 1, 0}, {x0, 1, 0}, true},
        };
        for (const Setup& c : setups) {
            Vector3 p1, p2, q1, q2;
            const float got = MathfEx::SqrDistanceSegmentToSegment(c.s1, c.e1, c.s2, c.e2, p1, p2);
            const float ref = SqrDistancePerCoordinate(c.s1, c.e1, c.s2, c.e2, q1, q2);
            const float at = c.onFirst ? p1.x : p2.x;
            EXPECT_EQ(FloatBits(at), FloatBits(want)) << c.name << ", x0 " << x0 << ": the nearest point at " << at;
            EXPECT_EQ(FloatBits(got), FloatBits(ref)) << c.name << ", x0 " << x0;
            EXPECT_TRUE(p1 == q1 && p2 == q2) << c.name << ", x0 " << x0;
        }
    }
}

// A product and a sum round on their own in every build, even where the processor has fused multiply-add: 1 + 2^-23
// times 1 - 2^-23 rounds to 1, so the product less 1 is 0 (fused, it would be -2^-46).
TEST(MathfExTest, ProductsAndSumsAreNotFused) {
    volatile float near1Above = 1.f + 0x1p-23f, near1Below = 1.f - 0x1p-23f, one = 1.f;
    const float x = near1Above, y = near1Below, z = one;
    const float difference = x * y - z;
    EXPECT_EQ(difference, 0.f);
}

// Against the double-precision answer where a shot meets a bone's capsule: a 30 m shot from a head far out on a
// large map, past capsules 0.2 to 0.5 long at 5 to 25 m, the tangle of ends, parallels and points the crowd
// gives. The float answer may round differently but never by more than a few units in the last place of the
// lengths involved, which is what the capsule screens allow for.
TEST(MathfExTest, SegmentToSegmentStaysNearTheDoublePrecisionAnswer) {
    struct Case { const char* name; Vector3 origin; };
    // Around 900 neighbouring floats are about 0.00006 apart, so the second place shows how much
    // rounding of the coordinates themselves costs.
    const Case places[] = {{"at the map's origin", {0, 0, 0}}, {"far out on the map", {900, 3, -700}}};
    dg::SystemRandom rng(77);
    auto unit = [&] { return static_cast<float>(rng.NextDouble() * 2 - 1); };
    for (const Case& place : places) {
        for (int n = 0; n < 5000; ++n) {
            const Vector3 eye = place.origin + Vector3(unit(), 1.6f, unit());
            const float z = 15.f + 10.f * unit();
            const Vector3 aim = place.origin + Vector3(unit() * 0.5f, 1.f + unit() * 0.8f, z);
            // The aim point is at least 4 m ahead of the eye along z, so the direction is never a
            // zero vector when it is normalised.
            const Vector3 end = eye + (aim - eye).normalized() * 30.f;
            const Vector3 bone = place.origin + Vector3(unit() * 0.3f, 1.f + unit() * 0.6f, z + unit() * 0.3f);
            Vector3 axis = Vector3(unit(), unit(), unit()).normalized() * (0.35f + 0.15f * unit());
            // Every tenth capsule lies along the shot, every tenth is a point (a sphere).
            if (n % 10 == 3) axis = (end - eye).normalized() * 0.3f;
            if (n % 10 == 7) axis = Vector3();
            Vector3 p1, p2;
            const float got = MathfEx::SqrDistanceSegmentToSegment(eye, end, bone, bone + axis, p1, p2);
            // Both calls get the same end points, already rounded to float, so the difference
            // shows the error of the distance call and not that of building the input.
            const double want = ReferenceSqrDistance(eye, end, bone, bone + axis);
            const double size = 2 * (std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z)) + 30 + 1;
            // 2^-20 is eight times the float spacing at 1. With the eye near the origin size is
            // about 34 and the slack about 0.00003 m; far out size is about 3240 and the slack
            // about 0.003 m.
            const double slack = size * 0x1p-20;
            // An error h in a distance d changes its square by 2dh + h * h, so the permitted error
            // grows with the distance and shrinks to h * h when the segments touch.
            const double tolerance = 2 * std::sqrt(want) * slack + slack * slack;
            ASSERT_NEAR(got, want, tolerance) << place.name << ", case " << n;
            ASSERT_NEAR((p1 - p2).sqrMagnitude(), got, tolerance) << place.name << ": the points give it, case " << n;
        }
    }
}

// One segment against many in lanes gives what the single call gives, to the bit, on either path: the hit query's
// answers (a hit at the radius's edge, the point it reports) must not depend on which of them measured the pair.
// The counts cover no pair, a tail alone, one full step, a step and a tail, several steps.
TEST(MathfExTest, SegmentsInLanesGiveTheSingleCallsBits) {
    dg::SystemRandom rng(4711);
    auto unit = [&] { return static_cast<float>(rng.NextDouble() * 2 - 1); };
    auto box = [&] { return Vector3(unit(), unit(), unit()) * 2.f; };
    const Vector3 eye(0.3f, 1.6f, -0.2f);
    const Vector3 shotEnd = eye + Vector3(0.05f, -0.02f, 1.f).normalized() * 30.f;
    const Vector3 along = (shotEnd - eye).normalized();
    // starts[i] and ends[i] together form one other segment, so both vectors must have the same
    // length.
    struct Pair { Vector3 start1, end1; std::vector<Vector3> starts, ends; };
    // The other segments for one first segment: a shot past bone capsules with every awkward case mixed in, or
    // segments anywhere in a box; the first segment a shot, a box segment or a point.
    auto shotCapsule = [&](int n, Vector3& s, Vector3& e) {
        const float z = 12.5f + 7.5f * unit();
        s = Vector3(unit() * 0.3f, 1.f + unit() * 0.6f, z + unit() * 0.3f);
        const Vector3 axis = Vector3(unit(), unit(), unit()).normalized() * 0.35f;
        // The index picks the kind, so a count of 5 reaches just the first five, while 64 pairs
        // include each of the twelve at least five times. Because 12 is not a multiple of the
        // 8-pair step, a kind also turns up in different lanes.
        switch (n % 12) {
        case 1: e = s; break;                                         // a point (a sphere)
        case 2: e = s + along * 0.3f; break;                          // along the shot
        case 3: e = s - along * 0.3f; break;                          // against it
        case 4: s = eye + along * 10.f; e = s + along * 0.3f; break; // on the shot's line
        case 5: e = s + Vector3(1e-4f, 0, 0); break;                  // shorter than the smallest quotient
        case 6: e = s + along * 0.3f + Vector3(0, 3e-5f, 0); break;  // nearly along it
        case 7: s = eye; e = eye + axis; break;                       // from the eye
        case 8: s = shotEnd - axis; e = shotEnd + axis; break;        // across the shot's end
        default: e = s + axis; break;
        }
    };
    struct Case { const char* name; std::function<Pair(std::size_t)> make; };
    const Case geometries[] = {
        {"a shot past capsules", [&](std::size_t count) {
             Pair p{eye, shotEnd, {}, {}};
             for (std::size_t i = 0; i < count; ++i) {
                 Vector3 s, e;
                 shotCapsule(static_cast<int>(i), s, e);
                 p.starts.push_back(s);
                 p.ends.push_back(e);
             }
             return p;
         }},
        {"segments in a box", [&](std::size_t count) {
             Pair p{box(), box(), {}, {}};
             for (std::size_t i = 0; i < count; ++i) {
                 p.starts.push_back(box());
                 // Now and then the second segment is a point, so lanes with and without a length
                 // are mixed within one step.
                 p.ends.push_back(i % 9 == 4 ? p.starts.back() : box());
             }
             return p;
         }},
        {"a point against segments", [&](std::size_t count) {
             const Vector3 at = box();
             Pair p{at, at, {}, {}};
             for (std::size_t i = 0; i < count; ++i) {
                 p.starts.push_back(box());
                 // Where this repeats the start, both segments are points and neither has a
                 // direction.
                 p.ends.push_back(i % 5 == 2 ? p.starts.back() : box());
             }
             return p;
         }},
        {"the same segment and its reverse", [&](std::size_t count) {
             Pair p{eye, shotEnd, {}, {}};
             for (std::size_t i = 0; i < count; ++i) {
                 // Even pairs repeat the first segment and odd ones reverse it, so all lanes take
                 // the parallel case at once with a distance of zero.
                 p.starts.push_back(i % 2 ? shotEnd : eye);
                 p.ends.push_back(i % 2 ? eye : shotEnd);
             }
             return p;
         }},
    };
    const std::size_t counts[] = {0, 5, 8, 13, 64};
    struct PathCase { const char* name; MathfEx::LanePath path; };
    const PathCase paths[] = {{"plain", MathfEx::LanePath::Plain}, {"AVX2", MathfEx::LanePath::Avx2}};
    // Comparing bytes is stricter than comparing floats: 0 and -0 count as different, and a NaN
    // matches one with the same bits.
    auto bits = [](const auto& v) {
        std::vector<unsigned char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    for (const Case& g : geometries) {
        for (std::size_t count : counts) {
            for (int round = 0; round < 20; ++round) {
                const Pair p = g.make(count);
                std::vector<float> x0, y0, z0, x1, y1, z1;
                for (std::size_t i = 0; i < count; ++i) {
                    x0.push_back(p.starts[i].x), y0.push_back(p.starts[i].y), z0.push_back(p.starts[i].z);
                    x1.push_back(p.ends[i].x), y1.push_back(p.ends[i].y), z1.push_back(p.ends[i].z);
                }
                // The lanes hold bare pointers into the six vectors, which must stay alive and
                // must not grow while lanes is in use. With a count of 0 the pointers may be null,
                // so nothing may be read through them.
                const MathfEx::SegmentLanes lanes{x0.data(), y0.data(), z0.data(), x1.data(), y1.data(), z1.data()};
                for (const PathCase& path : paths) {
                    // One more slot than asked for: nothing is written past the count.
                    std::vector<float> r(count + 1, -7.f);
                    // A squared distance cannot be negative, so -7 also exposes a slot below the
                    // count that was never written.
                    std::vector<Vector3> p1(count + 1, Vector3(-7, -7, -7)), p2(count + 1, Vector3(-7, -7, -7));
                    // A false return means the path cannot run here. That is accepted for AVX2
                    // alone, and the comparison is then skipped.
                    if (!MathfEx::SqrDistanceSegmentToSegmentsOn(path.path, p.start1, p.end1, lanes, count, r.data(),
                                                                 p1.data(), p2.data())) {
                        ASSERT_EQ(path.path, MathfEx::LanePath::Avx2) << "the plain path is always there";
                        continue;
                    }
                    for (std::size_t i = 0; i < count; ++i) {
                        Vector3 q1, q2;
                        const float want =
                            MathfEx::SqrDistanceSegmentToSegment(p.start1, p.end1, p.starts[i], p.ends[i], q1, q2);
                        ASSERT_EQ(bits(r[i]), bits(want)) << g.name << ", " << path.name << ", " << count
                                                          << " pairs, pair " << i << ": " << r[i] << " against " << want;
                        ASSERT_EQ(bits(p1[i]), bits(q1)) << g.name << ", " << path.name << ", pair " << i;
                        ASSERT_EQ(bits(p2[i]), bits(q2)) << g.name << ", " << path.name << ", pair " << i;
                    }
                    EXPECT_EQ(bits(r[count]), bits(-7.f)) << g.name << ", " << path.name << ": wrote past the count";
                    EXPECT_EQ(bits(p1[count]), bits(Vector3(-7, -7, -7))) << g.name << ", " << path.name;
                    EXPECT_EQ(bits(p2[count]), bits(Vector3(-7, -7, -7))) << g.name << ", " << path.name;
                }
                // The picked path is one of the two.
                std::vector<float> r(count);
                std::vector<Vector3> p1(count), p2(count);
                // This call chooses the path itself and has no result to check, so it must work on
                // any machine. The distances suffice here, as the closest points were compared for
                // each available path above.
                MathfEx::SqrDistanceSegmentToSegments(p.start1, p.end1, lanes, count, r.data(), p1.data(), p2.data());
                for (std::size_t i = 0; i < count; ++i) {
                    Vector3 q1, q2;
                    ASSERT_EQ(bits(r[i]), bits(MathfEx::SqrDistanceSegmentToSegment(p.start1, p.end1, p.starts[i],
                                                                                    p.ends[i], q1, q2)))
                        << g.name << ", picked path, pair " << i;
                }
            }
        }
    }
}

} // namespace
