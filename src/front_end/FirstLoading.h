#pragma once
// The loader of the first entry to the map, once per start of the game: warms up the effect and sound services,
// loads the tables, the animation graphs and the zombie models, loads the map and starts the progression managers.
#include "front_end/Loading.h"

namespace KelProject {

class FirstLoading : public Loading {
public:
    explicit FirstLoading(LoadingManager& manager) : Loading(manager) {}

    void Update(std::int32_t step) override;

    float paramX = 0.f; // the target of the warm-up tween
};

} // namespace KelProject
