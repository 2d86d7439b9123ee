#pragma once
// Follows a finger dragging on the left half of the screen during the action phase and hands each step to the
// player's camera update. (The view itself is turned by the pointer's touch look.)
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "battle/PlayerController.h"

namespace KelProject {

class InputManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void LateUpdate() override;

    dg::Ref<dg::GameObject> player; // "Player" when not set
    dg::Vector2 oldPos;             // zero: no drag in progress
    dg::Vector2 curPos;
    SmoothType smoothType = SmoothType::SMOOTH_TYPE_NORMAL;

private:
    void Step();
};

} // namespace KelProject
