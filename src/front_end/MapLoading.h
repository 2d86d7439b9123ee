#pragma once
// The loader of every return from a battle to the map: empties the battle's pools, drops the animation data of
// the graphs that are not resident and loads the map. The manager saves the game before it makes one.
#include "front_end/Loading.h"

namespace KelProject {

class MapLoading : public Loading {
public:
    explicit MapLoading(LoadingManager& manager) : Loading(manager) {}

    void Update(std::int32_t step) override;
};

} // namespace KelProject
