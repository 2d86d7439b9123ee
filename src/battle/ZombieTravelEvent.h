#pragma once
// The timetable's bus message: a traveller has arrived, or the last one is about to.
#include <cstdint>
#include <memory>

#include "battle/ZombieTraveler.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

class ZombieTravelEvent : public EventBus::Event {
public:
    enum class Reason : std::int32_t {
        Spawn = 0,       // never posted
        ReachTarget = 1, // a traveller has arrived: spawn it
        AllSpawned = 2,  // the last traveller arrives within 2 s
    };

    explicit ZombieTravelEvent(Reason r) : reason(r) {}

    Reason reason;
    std::shared_ptr<ZombieTraveler> zombie; // the arrival on ReachTarget; the poster reuses the message
};

} // namespace KelProject
