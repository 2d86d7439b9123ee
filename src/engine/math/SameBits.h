#pragma once
// Equality to the bit, for skipping a write that would leave a value exactly as it is: unlike ==, a signed zero
// differs from the other zero and a NaN equals the same NaN, so a skipped write never leaves other bits than the
// write would have made.
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

inline bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The three components as one 8-byte and one 4-byte word, compared without a branch between them: hot callers
// check every capsule of a crowd and every bone after each animation step so.
inline bool SameBits(const Vector3& a, const Vector3& b) {
    static_assert(sizeof(Vector3) == 12);
    std::uint64_t a01, b01;
    std::uint32_t a2, b2;
    std::memcpy(&a01, &a, 8);
    std::memcpy(&b01, &b, 8);
    std::memcpy(&a2, reinterpret_cast<const char*>(&a) + 8, 4);
    std::memcpy(&b2, reinterpret_cast<const char*>(&b) + 8, 4);
    return ((a01 ^ b01) | (a2 ^ b2)) == 0;
}

inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

} // namespace dg
