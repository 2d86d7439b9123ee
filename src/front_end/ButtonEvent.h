#pragma once
// What a pointer button tells the menus: the pointer arrived on it, left it, or chose it. Menus tell their
// buttons apart by the posting object.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"

namespace KelProject::EventBus {

class ButtonEvent : public Event {
public:
    enum class State : std::int32_t { MouseOver = 0, MouseExit = 1, Clicked = 2 };

    ButtonEvent(State s, dg::GameObject* obj) : gameObj(obj), state(s) {}

    dg::Ref<dg::GameObject> gameObj; // the button's object
    State state;
};

} // namespace KelProject::EventBus
