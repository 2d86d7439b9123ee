#include "battle/MapZombieGenerator.h"

#include "engine/core/Registry.h"

namespace KelProject {

void MapZombieGenerator::Describe(dg::Fields& f) { f.Field("levelCount", &MapZombieGenerator::levelCount); }

DG_REGISTER_COMPONENT(MapZombieGenerator);

void MapZombieGenerator::Awake() {
    if (!instance) instance = this;
}

void MapZombieGenerator::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

} // namespace KelProject
