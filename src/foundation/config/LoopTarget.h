#pragma once
// The target of a looping goal (an achievement or quest row with a loop step).
#include <algorithm>
#include <cstdint>

#include "engine/util/Numbers.h"

namespace KelProject {

// base + loops x step, never below 1. The sum saturates at the int range instead of wrapping, so a long-looping
// goal keeps a reachable-looking target rather than turning negative (and then 1).
inline std::int32_t LoopTarget(std::int32_t base, std::int32_t step, std::int32_t loops) {
    const std::int64_t target = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(loops) * step;
    return std::max<std::int32_t>(1, dg::ClampToInt32(target));
}

} // namespace KelProject
