#pragma once
// A button of the 2D kit: it colours the widgets of its target (its own object unless tweenTarget names
// another) hover, pressed or disabled, and runs onClick on the kit's "OnClick" message, which the pointer events
// send to the object clicked (and a back-key handler may send too). The widgets on its own object take pointer
// rays. `isEnabled` is the interactable flag.
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace dg {

class UIButton : public Selectable {
public:
    static void Describe(Fields& f);
    void Awake() override;

    Ref<GameObject> tweenTarget;
    Color hover{225 / 255.f, 200 / 255.f, 150 / 255.f, 1.f};
    Color pressed{183 / 255.f, 163 / 255.f, 123 / 255.f, 1.f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.f};
    UIEvent onClick;

    bool isEnabled() const { return interactable; }
    void set_isEnabled(bool on) { interactable = on; Refresh(); }
    // The colour the target shows when nothing is going on (taken from it on first use).
    Color defaultColor() const { return defaultColor_; }
    void set_defaultColor(Color c) { defaultColor_ = c; captured_ = true; Refresh(); }
    // The button whose onClick is running (null otherwise).
    static UIButton* current();

    // The kit's messages.
    void OnHover(bool on) { SetHovered(on); }
    void OnPress(bool on) { SetPressed(on); }
    void OnClick();

protected:
    void ApplyState(State s) override;

private:
    GameObject* Target() const;
    Color defaultColor_ = Color::white();
    bool captured_ = false;
};

// A button of the canvas kit: a tint of its target graphic per state (multiplied by colorMultiplier), and
// onClick when a press is released over it while it is interactable.
class Button : public Selectable,
               public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
               public IPointerUpHandler, public IPointerClickHandler {
public:
    static void Describe(Fields& f);

    Ref<class Graphic> targetGraphic; // the graphic on the button's object when unset
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.f;
    UIEvent onClick;

    void OnPointerEnter(PointerEventData&) override { SetHovered(true); }
    void OnPointerExit(PointerEventData&) override { SetHovered(false); }
    void OnPointerDown(PointerEventData&) override { SetPressed(true); }
    void OnPointerUp(PointerEventData&) override { SetPressed(false); }
    void OnPointerClick(PointerEventData&) override;

protected:
    void ApplyState(State s) override;
};

} // namespace dg
