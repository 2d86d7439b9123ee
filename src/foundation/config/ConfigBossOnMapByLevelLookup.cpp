/*
 * Finds a boss row by map level through the index that OnDataLoaded builds.
 */
#include "foundation/config/ConfigBossOnMapByLevel.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigBossOnMapByLevel::RecordPtr ConfigBossOnMapByLevel::GetConfigByLevel(std::int32_t level) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "level", level);
}

} // namespace KelProject
