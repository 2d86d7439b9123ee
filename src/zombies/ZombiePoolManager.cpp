#include "zombies/ZombiePoolManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombiePoolManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ZombiePoolManager);

} // namespace KelProject
