/*
 * Registers the way point component and names the two fields a scene can set on it.
 */
#include "zombies/routes/ZombieWayPoint.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ZombieWayPoint::Describe(dg::Fields& f) {
    f.Field("ActionType", &ZombieWayPoint::ActionType)
     .Field("Target",     &ZombieWayPoint::Target);
}
DG_REGISTER_COMPONENT(ZombieWayPoint);

} // namespace KelProject
