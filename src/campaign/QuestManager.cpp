/*
 * Registers the quest component; its start and counter calls have empty bodies and change nothing.
 */
#include "campaign/QuestManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void QuestManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(QuestManager);

void QuestManager::Init() {}

void QuestManager::Counter(QuestType, std::int32_t, std::int32_t) {}

} // namespace KelProject
