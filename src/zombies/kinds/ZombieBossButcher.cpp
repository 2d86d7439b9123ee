#include "zombies/kinds/ZombieBossButcher.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombieBossButcher::Describe(dg::Fields& f) {
    ZombieBase::Describe(f);
    f.Field("CurTargetIndex", &ZombieBossButcher::CurTargetIndex);
}
DG_REGISTER_COMPONENT(ZombieBossButcher);

} // namespace KelProject
