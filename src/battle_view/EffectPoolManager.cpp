#include "battle_view/EffectPoolManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void EffectPoolManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(EffectPoolManager);

} // namespace KelProject
