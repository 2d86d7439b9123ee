#pragma once
// Relays the fire button of the 2D interface to an object of the scene: every press and release is sent to the
// target as the message "OnFireBtnPressEvent" with the pressed flag. Scenes that carry it rely on the relay;
// nothing in the game answers the message today.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

class FireBtnEvent : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The interface kit's press (true) and release (false) of the button.
    void OnPress(bool pressed);

    dg::Ref<dg::GameObject> target; // may be empty: the button then does nothing
};

} // namespace KelProject
