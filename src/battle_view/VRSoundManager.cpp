#include "battle_view/VRSoundManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void VRSoundManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(VRSoundManager);

} // namespace KelProject
