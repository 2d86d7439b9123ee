/*
 * Exposes the build settings as named fields and passes enable, disable and rebuild requests to
 * NavWorld, which owns the mesh and reads the settings when it builds.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavWorld.h"

namespace dg {

void NavMeshSurface::Describe(Fields& f) {
    f.Field("agentRadius",   &NavMeshSurface::agentRadius);
    f.Field("agentHeight",   &NavMeshSurface::agentHeight);
    f.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    f.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    f.Field("cellSize",      &NavMeshSurface::cellSize);
    f.Field("cellHeight",    &NavMeshSurface::cellHeight);
    f.Field("minRegionArea", &NavMeshSurface::minRegionArea);
    f.Field("layerMask",     &NavMeshSurface::layerMask);
    f.Field("bakedData",     &NavMeshSurface::bakedData);
}

DG_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::OnEnable() { nav::NavWorld::Get().AddSurface(this); }
void NavMeshSurface::OnDisable() { nav::NavWorld::Get().RemoveSurface(this); }
// Rebuilds from the first surface in NavWorld's list, which may not be this one; with no surface
// listed it does nothing.
void NavMeshSurface::BuildNavMesh() { nav::NavWorld::Get().Rebuild(); }

} // namespace dg
