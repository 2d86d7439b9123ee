#pragma once
#include <cstdint>

namespace KelProject {

// A boss's armour phase.
enum class eBossState : std::int32_t { HaveArmor = 0, NoneArmor = 1, RegenArmor = 2, None = 3 };

} // namespace KelProject
