#include "engine/util/SystemRandom.h"

#include <chrono>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace dg {

namespace {

constexpr std::int32_t MBIG = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MSEED = 161803398;

// The managed original runs unchecked: int32 sums and differences wrap. Large seeds do overflow
// during seeding, so the wrap is part of the sequence and has to be reproduced exactly.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Milliseconds since boot, wrapping at 32 bits like the managed tick count.
std::int32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

} // namespace

SystemRandom::SystemRandom() : SystemRandom(TickCount()) {}

SystemRandom::SystemRandom(std::int32_t seed) {
    const std::int32_t subtraction = seed == std::numeric_limits<std::int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = MSEED - subtraction; // cannot overflow: both are in [0, INT_MAX]
    seedArray_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, MBIG);
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] = WrapAdd(seedArray_[i], MBIG);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

std::int32_t SystemRandom::InternalSample() {
    int locINext = inext_ + 1;
    int locINextp = inextp_ + 1;
    if (locINext >= 56) locINext = 1;
    if (locINextp >= 56) locINextp = 1;
    std::int32_t r = WrapSub(seedArray_[locINext], seedArray_[locINextp]);
    if (r == MBIG) --r;
    if (r < 0) r = WrapAdd(r, MBIG);
    seedArray_[locINext] = r;
    inext_ = locINext;
    inextp_ = locINextp;
    return r;
}

double SystemRandom::Sample() { return InternalSample() * (1.0 / MBIG); }

double SystemRandom::SampleForLargeRange() {
    std::int32_t result = InternalSample();
    const bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result; // result is in [0, MBIG), so negating is safe
    double d = result;
    d += MBIG - 1;
    d /= 2.0 * static_cast<std::uint32_t>(MBIG) - 1;
    return d;
}

std::int32_t SystemRandom::Next() { return InternalSample(); }

std::int32_t SystemRandom::Next(std::int32_t maxValue) {
    if (maxValue < 0) {
        Debug::LogError("SystemRandom.Next: maxValue " + std::to_string(maxValue) + " is negative; returning 0");
        return 0;
    }
    // Sample() < 1, so the product stays below maxValue and the cast is in range.
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t SystemRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        Debug::LogError("SystemRandom.Next: minValue " + std::to_string(minValue) + " is above maxValue " +
                        std::to_string(maxValue) + "; returning minValue");
        return minValue;
    }
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= MBIG) return static_cast<std::int32_t>(static_cast<std::int32_t>(Sample() * range) + minValue);
    // d is in [0, 1) here as well, so the offset is below range and the sum fits in int32.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(SampleForLargeRange() * range) + minValue);
}

double SystemRandom::NextDouble() { return Sample(); }

void SystemRandom::NextBytes(std::span<std::uint8_t> buffer) {
    for (auto& b : buffer) b = static_cast<std::uint8_t>(InternalSample() % 256);
}

} // namespace dg
