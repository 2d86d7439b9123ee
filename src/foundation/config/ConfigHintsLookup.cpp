/*
 * Answers a hint request through the id index that OnDataLoaded builds.
 */
#include "foundation/config/ConfigHints.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigHints::RecordPtr ConfigHints::Get(std::int32_t id) const {
    return FindByIndexOrNull<std::int32_t>(*this, "id", id);
}

} // namespace KelProject
