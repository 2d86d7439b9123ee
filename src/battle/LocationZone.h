#pragma once
// A city district: its locations in registration order and the bridge that leads on to the next district.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace KelProject {

class MapZombieLocation;

struct LocationZone {
    std::int32_t zoneId = 0;
    std::vector<dg::Ref<MapZombieLocation>> locations;
    dg::Ref<MapZombieLocation> bridge; // the last registered Bridge location, or null
};

} // namespace KelProject
