/*
 * Two buttons, one for each kit, that invoke onClick when clicked while active and interactable
 * and show their state as a colour. UIButton takes the click as an OnClick message and writes the
 * colour straight into a UIWidget; Button takes a pointer event and cross-fades a Graphic.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWidget.h"

namespace dg {

void UIButton::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("tweenTarget", &UIButton::tweenTarget);
    f.Field("hover", &UIButton::hover);
    f.Field("pressed", &UIButton::pressed);
    f.Field("disabledColor", &UIButton::disabledColor);
    f.Field("onClick", &UIButton::onClick);
    f.Message("OnHover", &UIButton::OnHover);
    f.Message("OnPress", &UIButton::OnPress);
    f.Message("OnClick", &UIButton::OnClick);
}
DG_REGISTER_COMPONENT(UIButton);

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("targetGraphic", &Button::targetGraphic);
    f.Field("normalColor", &Button::normalColor);
    f.Field("highlightedColor", &Button::highlightedColor);
    f.Field("pressedColor", &Button::pressedColor);
    f.Field("disabledColor", &Button::disabledColor);
    f.Field("colorMultiplier", &Button::colorMultiplier);
    f.Field("onClick", &Button::onClick);
}
DG_REGISTER_COMPONENT(Button);

namespace {
UIButton* g_current = nullptr;
} // namespace

UIButton* UIButton::current() { return g_current; }

void UIButton::Awake() {
    // The 2D kit's widgets let pointer rays through by default, so those on this object are made
    // to stop them.
    for (UIWidget* w : GetComponents<UIWidget>()) w->raycastTarget = true;
}

GameObject* UIButton::Target() const {
    GameObject* g = tweenTarget.get();
    return g ? g : gameObject();
}

void UIButton::OnClick() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Kept and put back so that calls can nest: if a handler clicks a second button, current()
    // names the first again once the inner call returns.
    UIButton* outer = g_current;
    g_current = this;
    onClick.Invoke();
    g_current = outer;
}

void UIButton::ApplyState(State s) {
    GameObject* g = Target();
    auto* w = g ? g->GetComponent<UIWidget>() : nullptr;
    if (!w) return;
    // The normal colour is taken once, before the first write; taken later it could be the hover
    // or pressed colour.
    if (!captured_) {
        defaultColor_ = w->color;
        captured_ = true;
    }
    switch (s) {
    case State::Normal: w->color = defaultColor_; break;
    case State::Highlighted: w->color = hover; break;
    case State::Pressed: w->color = pressed; break;
    case State::Disabled: w->color = disabledColor; break;
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::ApplyState(State s) {
    Graphic* g = targetGraphic.get();
    // Without a target the button tints the Graphic on its own object, and with neither it shows
    // no state.
    if (!g) g = GetComponent<Graphic>();
    if (!g) return;
    Color c = s == State::Normal ? normalColor : s == State::Highlighted ? highlightedColor : s == State::Pressed ? pressedColor : disabledColor;
    g->CrossFadeColor(c * colorMultiplier);
}

} // namespace dg
