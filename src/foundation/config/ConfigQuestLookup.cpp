/*
 * Finds quests by id and works out their current target from the profile's loop count.
 */
#include "foundation/config/ConfigQuest.h"

#include "foundation/config/ConfigIndexLookup.h"
#include "foundation/config/LoopTarget.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

std::int32_t QuestRecord::counter() const {
    if (loop == 0) return _counter;
    const UserData* data = KelSystem::Profile();
    // Without a profile, or without an entry for this quest, zero loops count as done.
    const std::int32_t* loops = data ? data->questLoopCount.get(questId) : nullptr;
    return LoopTarget(_counter, loop, loops ? *loops : 0);
}

ConfigQuest::RecordPtr ConfigQuest::GetQuest(std::int32_t questId) const {
    return FindByIndexOrNull<std::int32_t>(*this, "questId", questId);
}

} // namespace KelProject
