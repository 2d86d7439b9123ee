/*
 * Registers both route sets as components with no described fields, since Init collects their
 * routes at run time.
 */
#include "zombies/RouteManagers.h"

#include "engine/core/Registry.h"

namespace KelProject {

void CrawlRouteManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(CrawlRouteManager);

void FlyRouteManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(FlyRouteManager);

} // namespace KelProject
