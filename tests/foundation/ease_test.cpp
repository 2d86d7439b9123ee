// The easing curves, at the points where a slip in a formula shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Ease.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::Ease;

// Compares the easing functions with values worked out by hand at starts, ends, middles and the
// places where a curve jumps. The four-argument curves share one signature and run from a table,
// the one-argument damped bounce is checked against its formula, and the chart that Ease::test
// writes is read back from the captured log.
TEST(EaseTest, CurvesAtTheirTellingPoints) {
    using Fn = float (*)(float, float, float, float);
    struct Case {
        const char* name;
        Fn fn;
        // The elapsed time, the start value, the change and the duration. A full rise goes from b
        // to b + c, so b 2 and c 3 peak at 5.
        float t, b, c, dur;
        float expected;
        // Zero does not ask for identical bits: it selects EXPECT_FLOAT_EQ, which allows a few
        // units in the last place.
        float tolerance;
    };
    // The largest float below 1, which is the middle when the duration is 2. Up cubic is almost at
    // its top of 5 here and back at 2 one float later.
    const float justBelowHalf = std::nextafter(1.f, 0.f);
    // The odd numbers are powers of two left by the exponential curves: 0.00048828125 is 2 to the
    // power -11, and 100 times that is the low point 0.048828125. For bounce1, 6 of 11 is the
    // centre of the second arc, where the value is 0.75, and 0.75 times 4 is 3.
    const Case cases[] = {
        {"expo has no end correction", Ease::easeUpExpo, 0, 0, 1, 1, 0.00048828125f, 0},
        {"expo just before its end", Ease::easeUpExpo, justBelowHalf, 0, 1, 2, 1 - 0.00048828125f, 1e-4f},
        {"up-down cubic peaks in the middle", Ease::easeUpDownCubic, 1, 2, 3, 2, 5, 0},
        {"up-down cubic ends where it began", Ease::easeUpDownCubic, 2, 2, 3, 2, 2, 0},
        {"up cubic just below the middle is near the top", Ease::easeUpCubic, justBelowHalf, 2, 3, 2, 5, 1e-5f},
        {"up cubic at the middle starts again", Ease::easeUpCubic, 1, 2, 3, 2, 2, 0},
        {"down sine starts at the top", Ease::easeDownSine, 0, 1, 4, 8, 5, 1e-6f},
        {"down-up linear a quarter in", Ease::easeDownUpLinear, 2, 0, 10, 8, 5, 1e-6f},
        {"down-up expo at the middle is the low point", Ease::easeDownUpExpo, 10, 0, 100, 20, 0.048828125f, 1e-6f},
        {"down expo second half", Ease::easeDownExpo, 15, 0, 1, 20, 0.5f, 1e-6f},
        {"up-down sine at three quarters", Ease::easeUpDownSine, 3, 0, 1, 4, 0.5f, 1e-6f},
        {"up linear second half", Ease::upLinear, 3, 0, 1, 4, 0.5f, 0},
        {"down linear first half", Ease::downLinear, 1, 0, 1, 4, 0.5f, 0},
        {"up-down linear", Ease::easeUpDownLinear, 3, 0, 1, 4, 0.5f, 0},
        {"down-up cubic at the start", Ease::easeDownUpCubic, 0, 0, 1, 4, 1, 0},
        {"down cubic", Ease::easeDownCubic, 1, 0, 1, 4, 0.5f, 0},
        {"up sine", Ease::easeUpSine, 1, 0, 1, 4, 0.5f, 1e-6f},
        {"down-up sine", Ease::easeDownUpSine, 4, 0, 1, 4, 1, 1e-6f},
        {"up-down expo", Ease::easeUpDownExpo, 1, 0, 1, 4, 0.5f, 0},
        {"linear extrapolates", Ease::linear, 3, 1, 2, 2, 4, 0},
        {"in-out sine midway", Ease::easeInOutSine, 1, 0, 2, 2, 1, 1e-6f},
        {"in-out sine end", Ease::easeInOutSine, 2, 1, 2, 2, 3, 1e-6f},
        {"in-out cubic quarter", Ease::easeInOutCubic, 1, 0, 1, 4, 0.0625f, 0},
        {"in-out cubic three quarters", Ease::easeInOutCubic, 3, 0, 1, 4, 0.9375f, 0},
        {"in-out expo has no special start", Ease::easeInOutExpo, 0, 0, 2, 1, 0.0009765625f, 0},
        {"out cubic half", Ease::easeOutCubic, 1, 0, 1, 2, 0.875f, 0},
        {"out quad half", Ease::easeOutQuad, 1, 0, 1, 2, 0.75f, 0},
        {"elastic starts exactly at b", Ease::easeOutElastic, 0, 3, 2, 1, 3, 0},
        {"elastic ends exactly at b + c", Ease::easeOutElastic, 5, 3, 2, 5, 5, 0},
        {"bounce1 ends at b + c", Ease::easeOutBounce1, 2, 1, 4, 2, 5, 1e-5f},
        {"bounce1 low point of the first bounce", Ease::easeOutBounce1, 6, 0, 4, 11, 3, 1e-6f},
        {"bounce1 first arc", Ease::easeOutBounce1, 2, 0, 1, 11, 7.5625f * 4 / 121, 1e-6f},
    };
    for (const Case& c : cases) {
        const float got = c.fn(c.t, c.b, c.c, c.dur);
        if (c.tolerance == 0) EXPECT_FLOAT_EQ(got, c.expected) << c.name;
        else EXPECT_NEAR(got, c.expected, c.tolerance) << c.name;
    }
}

TEST(EaseTest, TheDampedBounce) {
    EXPECT_FLOAT_EQ(Ease::easeOutBounce(0), 0);
    // The curve stops short of 1 by 3 to the power -10, about 0.000017. The tolerance is smaller
    // than that, so a curve corrected to end at 1 would fail.
    EXPECT_NEAR(Ease::easeOutBounce(1), 1 - std::pow(3.0, -10.0), 1e-6);
    // The cosine is zero here, so the curve touches 1 for the first time a tenth of the way in.
    EXPECT_NEAR(Ease::easeOutBounce(0.1f), 1 - std::pow(3.0, -1.0) * std::fabs(std::cos(0.5 * M_PI)), 1e-6);
}

class EaseLogTest : public testing_support::EngineTest {};

TEST_F(EaseLogTest, TheChartGoesToThePlainLog) {
    Ease::test();
    ASSERT_EQ(log.lines().size(), 21u);
    EXPECT_EQ(log.lines()[0], std::string(62, '#'));
    EXPECT_EQ(log.lines()[1], std::string(100, '*')) << "99.95 truncates to 99, plus one";
    // The value there is about 0.05, which truncates to 0, and the added one leaves a single star.
    EXPECT_EQ(log.lines()[11], "*") << "the low point in the middle";
}

} // namespace
