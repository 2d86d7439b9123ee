#pragma once
// Table sine and cosine in steps of a tenth of a degree. The angle is truncated toward zero to a whole entry
// before it wraps, so Sin(2*pi) reads entry 0 and Sin(pi/2) entry 900.
#include <cstdint>

namespace VorFramework {

class SinCosTable {
public:
    static constexpr int TABLE_SIZE = 3600;
    static constexpr float TABLE_CONSTANT = 572.957763671875f; // entries per radian (3600 / 2 pi)

    static float Sin(float radians) { return Tables().sinTable[Index(radians)]; }
    static float Cos(float radians) { return Tables().cosTable[Index(radians)]; }
    // The entry an angle reads (0..3599).
    static int Index(float radians);

private:
    struct Data {
        float sinTable[TABLE_SIZE];
        float cosTable[TABLE_SIZE];
        Data();
    };
    static const Data& Tables();
};

} // namespace VorFramework
