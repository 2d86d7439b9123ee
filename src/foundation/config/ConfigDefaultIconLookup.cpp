/*
 * Finds an icon row through the id index that OnDataLoaded builds.
 */
#include "foundation/config/ConfigDefaultIcon.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigDefaultIcon::RecordPtr ConfigDefaultIcon::GetConfigByID(std::int32_t id) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "id", id);
}

} // namespace KelProject
