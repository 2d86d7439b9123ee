/*
 * Finds position rows through the one-byte "idPosition" index, which must be built before the
 * first lookup.
 */
#include "foundation/config/ConfigPosition.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigPosition::RecordPtr ConfigPosition::GetConfigByID(std::int32_t idPosition) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "idPosition", idPosition);
}

} // namespace KelProject
