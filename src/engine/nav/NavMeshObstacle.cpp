/*
 * Exposes the obstacle's shape as named fields and keeps NavWorld's list in step with its enabled
 * state.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavWorld.h"

namespace dg {

void NavMeshObstacle::Describe(Fields& f) {
    f.Field("radius", &NavMeshObstacle::radius);
    f.Field("height", &NavMeshObstacle::height);
    f.Field("center", &NavMeshObstacle::center);
}

DG_REGISTER_COMPONENT(NavMeshObstacle);

NavMeshObstacle::~NavMeshObstacle() {
    // NavWorld holds a raw pointer to this object, so it must be dropped before destruction.
    if (registered_) nav::NavWorld::Get().Unregister(this);
}

void NavMeshObstacle::OnEnable() { nav::NavWorld::Get().Register(this); }
void NavMeshObstacle::OnDisable() { nav::NavWorld::Get().Unregister(this); }

} // namespace dg
