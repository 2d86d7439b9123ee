/*
 * Finds a bonus through the day index, using the key type it was built with.
 */
#include "foundation/config/ConfigDailyBonus.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigDailyBonus::RecordPtr ConfigDailyBonus::GetConfigByDay(std::int32_t day) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "day", day);
}

} // namespace KelProject
