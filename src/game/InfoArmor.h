#pragma once
// One owned armour.
#include <cstdint>

namespace KelProject {

struct InfoArmor {
    std::int32_t level = 0;      // upgrade level, from 1
    std::int32_t durability = 0; // armour points left

    bool operator==(const InfoArmor&) const = default;
};

} // namespace KelProject
