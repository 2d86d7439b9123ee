#include "zombies/ZombieBosses.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombieTroll::Describe(dg::Fields& f) { ZombieBase::Describe(f); }
DG_REGISTER_COMPONENT(ZombieTroll);

void ZombieBossButcher::Describe(dg::Fields& f) {
    ZombieBase::Describe(f);
    f.Field("CurTargetIndex", &ZombieBossButcher::CurTargetIndex);
}
DG_REGISTER_COMPONENT(ZombieBossButcher);

} // namespace KelProject
