/*
 * Finds quest type rows through the one-byte "questType" index built when the table loads.
 */
#include "foundation/config/ConfigQuestType.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigQuestType::RecordPtr ConfigQuestType::GetQuest(std::int32_t questType) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "questType", questType);
}

} // namespace KelProject
