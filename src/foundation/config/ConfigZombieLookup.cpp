// The lookups of the zombie-look texts and the walking step lengths.
#include <limits>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigInfoZB.h"
#include "foundation/config/ConfigStepDistance.h"

namespace KelProject {

// Scans the rows in table order, so the first of several rows with the same keyFind wins; null
// when none matches.
ConfigInfoZB::RecordPtr ConfigInfoZB::GetConfigByKeyFind(const std::string& keyFind) const {
    for (const RecordPtr& row : records())
        if (row->keyFind == keyFind) return row;
    return nullptr;
}

ConfigStepDistance::RecordPtr ConfigStepDistance::GetStepDistancebyTypes(std::int32_t zombieType, std::int32_t animType,
                                                                         std::int32_t speedType) const {
    // Type 12, walk 3, speed 1 gives 1200 + 30 + 1 = 1231. Ids stay distinct only while walk and
    // speed are 0 to 9. The 64-bit sum lets a huge type reach the range check instead of
    // overflowing.
    const std::int64_t id = static_cast<std::int64_t>(zombieType) * 100 + static_cast<std::int64_t>(animType) * 10 + speedType;
    // No row can carry an id outside the int range.
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) return nullptr;
    return GetStepDistance(static_cast<std::int32_t>(id));
}

std::optional<float> ConfigStepDistance::GetSpeed(std::int32_t zombieType, std::int32_t animType,
                                                  std::int32_t speedType) const {
    auto row = GetStepDistancebyTypes(zombieType, animType, speedType);
    if (!row) {
        dg::Debug::LogError("ConfigStepDistance: no step length for zombie type " + std::to_string(zombieType) +
                            ", walk " + std::to_string(animType) + ", speed " + std::to_string(speedType));
        return std::nullopt;
    }
    // A row with distance 3 and time 2 gives 1.5. A missing row returns nullopt above, so callers
    // can tell it from a speed of 0.
    return dg::SafeDiv(row->distance, row->time, 0.0f);
}

} // namespace KelProject
