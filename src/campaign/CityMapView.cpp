#include "campaign/CityMapView.h"

#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void CityMapView::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(CityMapView);

void CityMapView::ReInitItemsOnMap() {
    itemOnMapInited = false;
    KelSystem::isDataSync = true;
}

} // namespace KelProject
