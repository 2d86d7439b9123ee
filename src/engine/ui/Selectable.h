#pragma once
// What the kit's buttons and the canvas's buttons share: a state (normal, highlighted under the pointer,
// pressed, disabled) and the colour it gives a target. Interactable is the button's own flag and that of every
// canvas group above it.
#include "engine/ui/UIBehaviour.h"

namespace dg {

class Selectable : public UIBehaviour {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool interactable = true;

    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return hovered_; }
    bool isPointerDown() const { return pressed_; }

protected:
    void SetHovered(bool on);
    void SetPressed(bool on);
    // Shows a state (colours); `instant` on enable.
    virtual void ApplyState(State s) = 0;
    void Refresh();

private:
    bool hovered_ = false, pressed_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
};

} // namespace dg
