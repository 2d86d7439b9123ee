#pragma once
// Engine-internal: eight floats worked on at once, one item to a lane. Each operation rounds as the same
// operation on one float does (the build fuses no products into sums), so a lane gives the bits the
// one-at-a-time code gives, provided it does the same operations in the same order.
#include <cmath>
#include <cstring>

#if defined(__AVX__)
#include <immintrin.h>
#endif

namespace dg::nav::lanes {

using F8 = float __attribute__((vector_size(32)));
using M8 = int __attribute__((vector_size(32)));
constexpr int kWidth = 8;

inline F8 Splat(float x) { return F8{x, x, x, x, x, x, x, x}; }

inline F8 Load(const float* p) {
    F8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, F8 v) { std::memcpy(p, &v, sizeof v); }

inline F8 Sqrt(F8 v) {
#if defined(__AVX__)
    return reinterpret_cast<F8>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v)));
#else
    for (int i = 0; i < kWidth; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

inline F8 Abs(F8 v) { return reinterpret_cast<F8>(reinterpret_cast<M8>(v) & 0x7fffffff); }

// One bit a lane, lane 0 lowest, set where the mask is.
inline unsigned Bits(M8 m) {
#if defined(__AVX__)
    return static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(m)));
#else
    unsigned b = 0;
    for (int i = 0; i < kWidth; ++i) b |= (m[i] ? 1u : 0u) << i;
    return b;
#endif
}

} // namespace dg::nav::lanes
