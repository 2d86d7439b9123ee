#pragma once
// The persistent mission timetable and map progression of one city. The timetable comes with the battle; the
// start-up scene holds one so that it survives every load, and the map reads its location count.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class MapZombieGenerator : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    // The current city's timetable.
    static inline dg::Ref<MapZombieGenerator> instance;

    std::int32_t levelCount = 0; // the city's locations
};

} // namespace KelProject
