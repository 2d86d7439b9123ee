#include "zombies/kinds/ZombieTroll.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombieTroll::Describe(dg::Fields& f) { ZombieBase::Describe(f); }
DG_REGISTER_COMPONENT(ZombieTroll);

} // namespace KelProject
