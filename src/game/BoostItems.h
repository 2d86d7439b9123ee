#pragma once
// The boost kinds; a battle keeps one used-flag per kind.
#include <cstdint>

namespace KelProject {

enum class BoostItems : std::int32_t {
    None = -1,
    NoLimitBullet = 0,
    NeverReload = 1,
    IncreaseDamage50 = 2,
    IncreaseFireSpeed30 = 3,
    DoubleGold = 4,
    DoubleXP = 5,
    DoubleFatalRate = 6,
    NeverRepair = 7,
    Count = 8,
};

} // namespace KelProject
