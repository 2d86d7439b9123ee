// The easing curves at the points their shapes are known by: both ends exact, the middle from the closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

namespace {

using dg::Ease;
using dg::Easing;

// One row per curve. Rows of a pair check each other: an Out curve at the half is 1 minus its In
// curve there, as with InBack at -0.0876975 and OutBack at 1.0876975.
struct Case {
    Ease ease;
    const char* name;
    float atQuarter;
    float atHalf;
};

// Values at 0.25 and 0.5 worked out by hand from the Penner formulas.
const Case kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
    {Ease::InOutBack, "InOutBack", -0.0996818f, 0.5f},
    {Ease::InElastic, "InElastic", -0.0055243f, -0.015625f},
    {Ease::OutElastic, "OutElastic", 0.9116117f, 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.0119694f, 0.5f},
    {Ease::InBounce, "InBounce", 0.02734375f, 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.47265625f, 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.1171875f, 0.5f},
};

// The ends are compared exactly, because a finished motion must rest on its end value; the inner
// points allow for float rounding.
TEST(Easing, KeyPointsOfEveryCurve) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.f), 1.f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.atQuarter, 2e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 2e-5f);
    }
}

// NaN has no place on the curve and must read as the start, so it cannot spread into whatever is
// being eased.
TEST(Easing, OutsideTheRangeAndNaNClampToTheEnds) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 3.f), 1.f);
        EXPECT_EQ(Easing::Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.f);
        EXPECT_EQ(Easing::Evaluate(c.ease, std::numeric_limits<float>::infinity()), 1.f);
    }
}

// Walks each curve in steps of 0.001, comparing neighbours. A limit of 0.05 per step allows a
// slope of up to 50, enough for steep elastic parts but not for a jump.
TEST(Easing, BounceStaysInsideAndEveryCurveIsContinuous) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        float previous = 0.f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Easing::Evaluate(c.ease, static_cast<float>(i) / 1000.f);
            EXPECT_LT(std::fabs(v - previous), 0.05f) << "jump at " << i; // no step anywhere, the ends included
            previous = v;
            // Only the bounce curves are held to the range from 0 to 1. Back and elastic curves
            // leave it by design, as OutBack does with 1.0876975 at the half. The small margin
            // absorbs float rounding.
            if (c.ease == Ease::InBounce || c.ease == Ease::OutBounce || c.ease == Ease::InOutBounce) {
                EXPECT_GE(v, -1e-6f);
                EXPECT_LE(v, 1.f + 1e-6f);
            }
        }
    }
}

} // namespace
