// Table sine and cosine, and the point and segment distances the capsule hit tests rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/SystemRandom.h"
#include "foundation/VorFramework/MathfEx.h"
#include "foundation/VorFramework/SinCosTable.h"

namespace {

using dg::Vector3;
using VorFramework::MathfEx;
using VorFramework::SinCosTable;

TEST(SinCosTableTest, AnglesTruncateToAnEntryBeforeTheyWrap) {
    struct Case { const char* name; float radians; int entry; };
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
    EXPECT_NEAR(SinCosTable::Sin(MathfEx::HALF_PI), 1.f, 1e-6f);
    EXPECT_NEAR(SinCosTable::Cos(MathfEx::PI), -1.f, 1e-6f);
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
        auto along = [&](double s) {
            int where = 0;
            Vector3 p = Vector3::LerpUnclamped(s1, e1, static_cast<float>(s));
            return static_cast<double>(MathfEx::SqrDistancePointToSegment(p, s2, e2, where));
        };
        double lo = 0, hi = 1;
        for (int i = 0; i < 100; ++i) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (along(m1) < along(m2)) hi = m2;
            else lo = m1;
        }
        const double best = std::min({along(0), along(1), along((lo + hi) / 2)});
        Vector3 p1, p2;
        const float got = MathfEx::SqrDistanceSegmentToSegment(s1, e1, s2, e2, p1, p2);
        ASSERT_NEAR(got, best, 1e-3 * (1 + best)) << "case " << n;
        ASSERT_NEAR((p1 - p2).sqrMagnitude(), got, 1e-3f * (1 + got)) << "the points give the distance, case " << n;
    }
}

} // namespace
