/*
 * Registers the boss component and adds its stones to the base's described fields.
 */
#include "zombies/ZombieBosses.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombieBoss1::Describe(dg::Fields& f) {
    ZombieBase::Describe(f);
    f.Field("stones", &ZombieBoss1::stones);
}
DG_REGISTER_COMPONENT(ZombieBoss1);

} // namespace KelProject
