#include "foundation/VorFramework/SinCosTable.h"

#include <cmath>

#include "engine/util/Numbers.h"

namespace VorFramework {

SinCosTable::Data::Data() {
    // The step is added up in float, so entry i holds the angle that summing reaches, not i times the step.
    constexpr float kStep = 0.0017453294f;
    float x = 0.f;
    for (int i = 0; i < TABLE_SIZE; ++i, x += kStep) sinTable[i] = static_cast<float>(std::sin(static_cast<double>(x)));
    x = 0.f;
    for (int i = 0; i < TABLE_SIZE; ++i, x += kStep) cosTable[i] = static_cast<float>(std::cos(static_cast<double>(x)));
}

const SinCosTable::Data& SinCosTable::Tables() {
    static const Data data;
    return data;
}

int SinCosTable::Index(float radians) {
    const float product = radians * TABLE_CONSTANT;
    int i = dg::FloatToIntTrunc(product) % TABLE_SIZE;
    if (i < 0) i += TABLE_SIZE;
    return i;
}

} // namespace VorFramework
