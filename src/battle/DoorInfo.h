#pragma once
// One entrance of a battle scene as the map location sees it: how zombies come in and which spawn point it feeds.
#include <cstdint>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

struct DoorInfo {
    static void Describe(dg::Fields& f);

    AppearanceType type = AppearanceType::Normal; // how a zombie enters through this door
    float angle = 0.f;                   // not read
    float distance = 0.f;                // read only by the close-door rule of the spitters
    bool open = false;
    std::int32_t gameplaySpawnPoint = 0; // battle spawn point this door feeds
    bool hasWayPoint = false;            // the door leads onto a way-point path
    bool isDanger = false;               // not read
};

} // namespace KelProject
