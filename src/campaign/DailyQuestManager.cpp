/*
 * Restarts the play-time clock on each Init, whatever the flag says, and accepts counted deeds
 * without recording them.
 */
#include "campaign/DailyQuestManager.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace KelProject {

void DailyQuestManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(DailyQuestManager);

void DailyQuestManager::Init(bool) { StartGameTime = static_cast<float>(dg::Time::realtimeSinceStartupAsDouble()); }

void DailyQuestManager::Counter(DailyQuestType, std::int32_t) {}

} // namespace KelProject
