#pragma once
// A seeded generator that reproduces the classic managed System.Random number for number, so a
// seed the game stores or receives gives the same rolls it always gave.
//
// Algorithm (Knuth's subtractive generator, as the classic runtime implements it), int32 values:
//   Seeding: MBIG = 2^31 - 1, MSEED = 161803398. mj = MSEED - |seed| (|INT_MIN| taken as INT_MAX);
//     a[55] = mj; mk = 1; for i = 1..54: ii = 21*i mod 55; a[ii] = mk; mk = mj - mk, plus MBIG if
//     negative; mj = a[ii]. Then four passes of: for i = 1..55: a[i] -= a[1 + (i+30) mod 55], plus
//     MBIG if negative. inext = 0, inextp = 21. All int32 arithmetic wraps, as in the original.
//   Sample: inext and inextp step forward, wrapping from 56 to 1; r = a[inext] - a[inextp];
//     r = MBIG - 1 if r == MBIG; plus MBIG if negative; a[inext] = r. r is in [0, MBIG).
//   Next() = r; NextDouble() = r / MBIG; Next(n) = (int)(NextDouble() * n);
//   Next(a, b) = (int)(NextDouble() * (b - a)) + a while b - a <= INT_MAX; for wider spans one
//     sample r and one sample s give d = (s even ? -r : r) + (INT_MAX - 1), divided by
//     (2 * INT_MAX - 1), and the result is (long)(d * (b - a)) + a.
//   NextBytes fills each byte with Sample() mod 256.
// Argument errors the managed class throws on (Next(n) with n < 0, Next(a, b) with a > b) log an
// error and return 0 and a respectively, drawing nothing.
#include <cstdint>
#include <span>

namespace dg {

class SystemRandom {
public:
    SystemRandom();                          // seeded from the tick count (milliseconds of uptime)
    explicit SystemRandom(std::int32_t seed); // the same seed always gives the same sequence

    std::int32_t Next();                     // an int in [0, INT_MAX)
    std::int32_t Next(std::int32_t maxValue); // an int in [0, maxValue); 0 when maxValue is 0
    // An int in [minValue, maxValue); minValue when they are equal (one sample is still drawn).
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    double NextDouble();                     // a double in [0, 1)
    void NextBytes(std::span<std::uint8_t> buffer); // fills every byte

private:
    std::int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    std::int32_t seedArray_[56] = {};
    int inext_ = 0;
    int inextp_ = 21;
};

} // namespace dg
