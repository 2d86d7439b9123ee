/*
 * Restarts the event quests' play-time clock on each Init, with or without force, and builds no
 * list.
 */
#include "campaign/EventQuestManager.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace KelProject {

void EventQuestManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(EventQuestManager);

void EventQuestManager::Init(bool) { StartGameTime = static_cast<float>(dg::Time::realtimeSinceStartupAsDouble()); }

} // namespace KelProject
