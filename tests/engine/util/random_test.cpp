/*
 * Pins the output of two random generators: the shared static dg::Random, a xorshift128 with a
 * state that can be read and set, and dg::SystemRandom, an object that reproduces the seeded
 * sequence of .NET's System.Random. Exact numbers hold each algorithm in place, while loops over
 * fixed seeds check ranges, spread and averages. The fixture guards the global state of
 * dg::Random; the SystemRandom tests build their own objects and need none. Several tests also
 * check how many samples a call consumes, because one draw more or less shifts every later value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "engine/util/SystemRandom.h"

namespace {

constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();

// The global generator is shared; every test seeds it and puts the previous state back.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = dg::Random::State(); }
    // Runs even when an ASSERT has ended the test body early, so a failing test cannot hand its
    // seed on to the next one.
    void TearDown() override { dg::Random::SetState(saved_); }
    dg::RandomState saved_;
};

TEST_F(RandomTest, XorShiftMatchesMarsagliasReferenceSequence) {
    // The state Marsaglia's paper starts xor128 from; its first output is the published 3701687786.
    dg::Random::SetState({123456789u, 362436069u, 521288629u, 88675123u});
    // Xorshift128 mixes in the oldest state word at each step, so these three calls bring in x, y
    // and z in turn, with w already part of the first.
    EXPECT_EQ(dg::Random::NextUInt(), 3701687786u);
    EXPECT_EQ(dg::Random::NextUInt(), 458299110u);
    EXPECT_EQ(dg::Random::NextUInt(), 2500872618u);
}

TEST_F(RandomTest, InitStateSeedsThroughTheMersenneInitialiser) {
    dg::Random::InitState(42);
    const dg::RandomState s = dg::Random::State();
    EXPECT_EQ(s.x, 42u);
    EXPECT_EQ(s.y, 42u * 1812433253u + 1u);
    // z is not compared directly. Deriving w from y takes two steps of the recurrence, and the
    // first of them is z, so a wrong z would show here.
    EXPECT_EQ(s.w, (s.y * 1812433253u + 1u) * 1812433253u + 1u);
    // Pinned so that a change of algorithm shows up as a changed game, not a silent one.
    EXPECT_EQ(dg::Random::NextUInt(), 4076870683u);
    EXPECT_EQ(dg::Random::NextUInt(), 2922739962u);
    // Seed 0 still gives y = 0 * 1812433253 + 1 = 1. That matters because a xorshift state of four
    // zero words would return 0 forever.
    dg::Random::InitState(0);
    EXPECT_EQ(dg::Random::NextUInt(), 1900725526u);
}

TEST_F(RandomTest, SameSeedSameSequenceAndStateRestores) {
    auto draw = [] {
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 100; ++i) v.push_back(dg::Random::NextUInt());
        return v;
    };
    dg::Random::InitState(7);
    const auto first = draw();
    dg::Random::InitState(7);
    EXPECT_EQ(draw(), first);
    dg::Random::InitState(8);
    EXPECT_NE(draw(), first);

    dg::Random::InitState(7);
    (void)dg::Random::Range(0, 10);
    // The state is taken after a draw, so this checks a restore in the middle of a sequence and
    // not just a reseed. The float and int draws must both replay from it.
    const dg::RandomState mid = dg::Random::State();
    const float a = dg::Random::Value();
    const int b = dg::Random::Range(-5, 5);
    dg::Random::SetState(mid);
    EXPECT_EQ(dg::Random::Value(), a);
    EXPECT_EQ(dg::Random::Range(-5, 5), b);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperBound) {
    dg::Random::InitState(1234);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = dg::Random::Range(-3, 7);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u); // every value in [-3, 7) comes up
    // The span from INT_MIN to INT_MAX is 4294967295, which fits an unsigned 32-bit integer but
    // not a signed one.
    for (int i = 0; i < 1000; ++i) {
        const int v = dg::Random::Range(kI32Min, kI32Max); // the widest span must not overflow
        ASSERT_LT(v, kI32Max);
    }
}

TEST_F(RandomTest, IntRangeWithEmptySpanReturnsTheLowerArgumentWithoutDrawing) {
    dg::Random::InitState(5);
    const dg::RandomState before = dg::Random::State();
    // The first argument comes back even when it is the larger, as in Range(5, 2). The state must
    // stay equal, unlike SystemRandom, whose empty range uses up a sample.
    EXPECT_EQ(dg::Random::Range(5, 5), 5);
    EXPECT_EQ(dg::Random::Range(5, 2), 5);
    EXPECT_EQ(dg::Random::State(), before);
}

TEST_F(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
    dg::Random::InitState(99);
    for (int i = 0; i < 10000; ++i) {
        const float v = dg::Random::Range(-1.5f, 2.25f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.25f);
    }
    const dg::RandomState s = dg::Random::State();
    const float forward = dg::Random::Range(-1.f, 2.f);
    dg::Random::SetState(s);
    // Swapped ends must give the same value from the same state. Plain interpolation from the
    // first argument would not: at a fraction of 0.25 it gives -0.25 for (-1, 2) but 1.25 for (2,
    // -1).
    EXPECT_EQ(dg::Random::Range(2.f, -1.f), forward);

    // FLT_MAX - (-FLT_MAX) overflows to infinity in float, so the result stays finite only if the
    // width is never formed that way.
    const float wide = dg::Random::Range(-FLT_MAX, FLT_MAX);
    EXPECT_TRUE(std::isfinite(wide));
    EXPECT_EQ(dg::Random::Range(3.f, 3.f), 3.f);
}

TEST_F(RandomTest, ValueReachesBothZeroAndOne) {
    // With x = 0 the next output is w ^ (w >> 19): w = 0 gives 0, w = 0x7FFFF0 gives low bits 0x7FFFFF.
    dg::Random::SetState({0u, 0u, 0u, 0u});
    EXPECT_EQ(dg::Random::Value(), 0.f);
    // Here w >> 19 is 15, which fills the four clear low bits of 0x7FFFF0. All 23 low bits are
    // then set, and Value maps that to exactly 1.
    dg::Random::SetState({0u, 0u, 0u, 0x007FFFF0u});
    EXPECT_EQ(dg::Random::Value(), 1.f);

    dg::Random::InitState(3);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = dg::Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
    }
    // The mean of 20000 uniform samples has a standard error of about 0.002, so 0.01 leaves room
    // for chance but still catches a skewed scale.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST_F(RandomTest, InsidePointsAreUniformInTheBall) {
    dg::Random::InitState(2024);
    const int n = 20000;
    int innerSphere = 0, innerCircle = 0;
    double meanX = 0, meanZ = 0;
    for (int i = 0; i < n; ++i) {
        const std::array<float, 3> p = dg::Random::insideUnitSphere();
        const double len = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
        // The small allowance covers float rounding of points that lie on the surface.
        ASSERT_LE(len, 1.0 + 1e-6);
        // The share within half the radius tells a uniform ball from a clustered one: (1/2)^3 is
        // 0.125 and, for the circle, (1/2)^2 is 0.25. A radius drawn uniformly would put half of
        // the points there in both cases.
        if (len < 0.5) ++innerSphere;
        meanX += p[0];
        meanZ += p[2];
        const std::array<float, 2> q = dg::Random::insideUnitCircle();
        const double r = std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1]);
        ASSERT_LE(r, 1.0 + 1e-6);
        if (r < 0.5) ++innerCircle;
    }
    // Uniform by volume: an eighth of the points lie within half the radius; by area, a quarter.
    EXPECT_NEAR(innerSphere / double(n), 0.125, 0.01);
    EXPECT_NEAR(innerCircle / double(n), 0.25, 0.015);
    EXPECT_NEAR(meanX / n, 0.0, 0.02);
    EXPECT_NEAR(meanZ / n, 0.0, 0.02);
}

// ---- SystemRandom --------------------------------------------------------------------------------

TEST(SystemRandom, SeedZeroMatchesTheManagedSequence) {
    // 1559595546 is the well-known first value of new Random(0).Next().
    dg::SystemRandom r(0);
    const std::int32_t expected[] = {1559595546, 1755192844, 1649316166, 1198642031, 442452829};
    for (std::int32_t e : expected) EXPECT_EQ(r.Next(), e);
    dg::SystemRandom d(0);
    // NextDouble uses the same first sample as Next and divides it by INT_MAX, so both calls
    // advance the sequence by one.
    EXPECT_DOUBLE_EQ(d.NextDouble(), 1559595546.0 / 2147483647.0); // 0.7262432699679598
}

TEST(SystemRandom, SeedFortyTwo) {
    // new Random(42).Next(100) is the often quoted 66.
    dg::SystemRandom r(42);
    const std::int32_t expected[] = {66, 14, 12, 52, 16};
    // Next(100) scales a sample and drops the fraction: 1434747710 / 2147483647 is about 0.668,
    // giving 66, and 302596119 gives about 0.141, so 14. The raw samples are pinned below.
    for (std::int32_t e : expected) EXPECT_EQ(r.Next(100), e);
    dg::SystemRandom n(42);
    EXPECT_EQ(n.Next(), 1434747710);
    EXPECT_EQ(n.Next(), 302596119);
}

TEST(SystemRandom, SeedSignAndExtremes) {
    auto firstFive = [](std::int32_t seed) {
        dg::SystemRandom r(seed);
        std::vector<std::int32_t> v;
        for (int i = 0; i < 5; ++i) v.push_back(r.Next());
        return v;
    };
    EXPECT_EQ(firstFive(-1), firstFive(1)); // the seed's absolute value is used
    // INT_MIN has no positive counterpart in int32, so it shares the sequence of INT_MAX. That
    // sequence differs from seed 0 only in the third of these five values, 1649316172 against
    // 1649316166, so comparing first values alone would not tell them apart.
    EXPECT_EQ(firstFive(kI32Min), firstFive(kI32Max));
    // INT_MAX seeds through wrapping int32 arithmetic; pinned from the published algorithm.
    EXPECT_EQ(firstFive(kI32Max), (std::vector<std::int32_t>{1559595546, 1755192844, 1649316172, 1198642031, 442452829}));
    EXPECT_EQ(firstFive(123456789), (std::vector<std::int32_t>{1091672793, 381850644, 1335622286, 865414785, 1968738143}));
}

TEST(SystemRandom, SameSeedSameSequence) {
    dg::SystemRandom a(31337), b(31337);
    for (int i = 0; i < 1000; ++i) {
        // Three kinds of call are interleaved so that a call using a different number of samples
        // on one side would show. ASSERT stops at the first mismatch, since the later ones would
        // only repeat it.
        ASSERT_EQ(a.Next(), b.Next());
        ASSERT_EQ(a.NextDouble(), b.NextDouble());
        ASSERT_EQ(a.Next(-50, 50), b.Next(-50, 50));
    }
}

TEST(SystemRandom, RangesAndTheLargeRangePath) {
    dg::SystemRandom r(7);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = r.Next(-10, 10);
        ASSERT_GE(v, -10);
        ASSERT_LT(v, 10);
        const std::int32_t w = r.Next(3);
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 3);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // A span wider than INT_MAX draws two samples per value; pinned for seed 0.
    dg::SystemRandom wide(0);
    // The first sample gives the size and the parity of the second gives the sign. For seed 0,
    // 1755192844 is even, so 1559595546 turns negative; next, 1198642031 is odd, so 1649316166
    // stays positive. Shifting and scaling to the range then moves each result by one or two.
    EXPECT_EQ(wide.Next(kI32Min, kI32Max), -1559595548);
    EXPECT_EQ(wide.Next(kI32Min, kI32Max), 1649316165);
    EXPECT_EQ(wide.Next(kI32Min, kI32Max), 442452828);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const std::int32_t v = wide.Next(kI32Min, kI32Max);
        ASSERT_LT(v, kI32Max);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(SystemRandom, EmptyRangeStillDrawsASample) {
    dg::SystemRandom r(0), fresh(0);
    // Each empty range costs one sample although its result is fixed, so the fresh generator has
    // to discard two before the sequences line up again.
    EXPECT_EQ(r.Next(5, 5), 5);
    EXPECT_EQ(r.Next(0), 0);
    (void)fresh.Next();
    (void)fresh.Next();
    EXPECT_EQ(r.Next(), fresh.Next());
}

TEST(SystemRandom, BadArgumentsLogAndFallBack) {
    dg::Debug::SetEchoToStderr(false);
    std::vector<std::string> errors;
    // The callback holds a reference to the local errors vector, so it has to be removed before
    // this test returns. The checks up to that point are EXPECTs, which let a failing test still
    // reach the removal and turn the echo back on.
    const int token = dg::Debug::AddCallback([&](std::string_view m, dg::LogType t) {
        if (t == dg::LogType::Error) errors.emplace_back(m);
    });
    dg::SystemRandom r(0);
    EXPECT_EQ(r.Next(-1), 0);
    EXPECT_EQ(r.Next(5, 3), 5);
    dg::Debug::RemoveCallback(token);
    dg::Debug::SetEchoToStderr(true);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(r.Next(), 1559595546); // nothing was drawn by the refused calls
}

TEST(SystemRandom, NextBytesTakesOneSamplePerByte) {
    dg::SystemRandom r(0), ref(0);
    std::array<std::uint8_t, 16> bytes{};
    r.NextBytes(bytes);
    // Each byte is the remainder of a whole sample, so 16 bytes advance the generator by 16 draws.
    for (std::uint8_t b : bytes) EXPECT_EQ(b, ref.Next() % 256);
    // The remainder is 26. The literal ties the first byte to the known sample, not just to a
    // second generator of the same class.
    EXPECT_EQ(bytes[0], 1559595546 % 256);
}

TEST(SystemRandom, DefaultConstructorGivesAWorkingGenerator) {
    // No seed is given, so only the range of the results can be checked, not their values.
    dg::SystemRandom r;
    for (int i = 0; i < 100; ++i) {
        const std::int32_t v = r.Next(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
}

} // namespace
