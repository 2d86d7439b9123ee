/*
 * Finds icon rows in two ways: by id through the index, by type letter through a scan in table
 * order.
 */
#include "foundation/config/ConfigIconOnMapUI.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigIconOnMapUI::RecordPtr ConfigIconOnMapUI::GetConfigByID(std::int32_t ID) const {
    // An ID of 256 does not fit the byte key, so it gives null and not row 0.
    return FindByIndexOrNull<std::uint8_t>(*this, "iconID", ID);
}

std::int32_t ConfigIconOnMapUI::GetRandomID(std::string_view type) const {
    for (const RecordPtr& row : records()) {
        if (row->type == type) return row->iconID;
    }
    return 0;
}

} // namespace KelProject
