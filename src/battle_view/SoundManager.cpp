#include "battle_view/SoundManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void SoundManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(SoundManager);

} // namespace KelProject
