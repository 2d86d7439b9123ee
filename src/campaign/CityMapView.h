#pragma once
// The city map screen: the location models and the card of the selected location. The items on the map come
// with the map screen; a game reset already asks it to build them again.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class CityMapView : public ManualSingletonMono<CityMapView> {
public:
    static void Describe(dg::Fields& f);

    // After a game reset: the items are built again from the new profile, and the profile counts as synced.
    void ReInitItemsOnMap();

    bool itemOnMapInited = false; // the location items are built
};

} // namespace KelProject
