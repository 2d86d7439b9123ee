#include "campaign/KelAchievementManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void KelAchievementManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(KelAchievementManager);

void KelAchievementManager::Init() {}

} // namespace KelProject
