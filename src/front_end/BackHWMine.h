#pragma once
// A button the back key presses: while enabled it stands on KelSystem's back-button stack, and a back key
// presses only the button on top, so nested panels close one at a time, the last opened first.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace KelProject {

class BackHWMine : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The top of the stack, or null when it is empty.
    static dg::GameObject* lastBackActive();
    // Appends without a duplicate check, so an object enabled twice stands twice.
    static void AddBack(dg::GameObject* obj);
    // Removes the first occurrence, when the game-state object exists and holds it.
    static void SubBack(dg::GameObject* obj);

    bool isNeedBack = true;
};

} // namespace KelProject
