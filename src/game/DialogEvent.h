#pragma once
// Bus message: the narrator dialogue being shown changed (a dialogue id, 0 for none).
#include <cstdint>

#include "foundation/bus/EventBus.h"

namespace KelProject::EventBus {

class DialogEvent : public Event {
public:
    DialogEvent(std::int32_t talk, std::int32_t prev) : talk(talk), prev(prev) {}

    std::int32_t talk; // the dialogue now shown
    std::int32_t prev; // the one shown before
};

} // namespace KelProject::EventBus
