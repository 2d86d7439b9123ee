/*
 * Finds a rank's row, falling back on the row count as ID, which presumes IDs numbered from 1.
 */
#include "foundation/config/ConfigRankIcon.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigRankIcon::RecordPtr ConfigRankIcon::GetConfigByLevel(std::int32_t id) const {
    if (RecordPtr row = FindByIndexOrNull<std::uint8_t>(*this, "ID", id)) return row;
    return FindByIndexOrNull<std::uint8_t>(*this, "ID", count());
}

} // namespace KelProject
