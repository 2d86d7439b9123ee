#pragma once
// A button chosen by pointing. Hover, dwell and clicks come with the front end's pointer; every button posts on
// the one bus, which KelSystem hands over at its creation.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

class VRButton : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Weak: the bus belongs to KelSystem and goes with it on a reset.
    static inline std::weak_ptr<EventBus::EventBus> eventBus;
};

} // namespace KelProject
