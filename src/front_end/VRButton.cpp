/*
 * Turns gazes, dwells and collider touches into ButtonEvents and recolours the button's labels to
 * match. The event trigger and the pointer ray lead to the OnGaze methods, and the mouse callbacks
 * handle presses. Both routes send through Post, which also records clicks so that OnMouseUp can
 * tell whether the touch has clicked already. On the object named "cityBase" touch movement
 * scrolls the map, through `posTouch` and `deltaTouchX`.
 */
#include "front_end/VRButton.h"

#include "campaign/VRMapMenuController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRButton::Describe(dg::Fields& f) {
    f.Field("iTag", &VRButton::iTag);
    f.Field("isInteractive", &VRButton::isInteractive);
    f.Field("disableColor", &VRButton::disableColor);
    // The collider's mouse messages, as the engine's pointer events send them for touches.
    f.Message("OnMouseDown", &VRButton::OnMouseDown);
    f.Message("OnMouseEnter", &VRButton::OnMouseEnter);
    f.Message("OnMouseExit", &VRButton::OnMouseExit);
    f.Message("OnMouseDrag", &VRButton::OnMouseDrag);
    f.Message("OnMouseUp", &VRButton::OnMouseUp);
}

DG_REGISTER_COMPONENT(VRButton);

namespace {

bool DialogueShowing() { return KelSystem::instance && KelSystem::instance->dialogueShowing; }

} // namespace

void VRButton::Start() {
    dg::EventTrigger* trigger = GetComponent<dg::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<dg::EventTrigger>();
    eventTrigger = trigger;
    // The callbacks hold a Ref instead of a bare `this`, so an event that arrives after the button
    // is destroyed does nothing.
    dg::Ref<VRButton> self(this);
    trigger->Add(dg::EventTriggerType::PointerEnter, [self] { if (self) self->OnGazeEnter(); });
    trigger->Add(dg::EventTriggerType::PointerExit, [self] { if (self) self->OnGazeExit(); });
    trigger->Add(dg::EventTriggerType::PointerDown, [self] { if (self) self->OnGazeTrigger(); });
    refreshDisplay();
    isCityBase = gameObject()->name() == "cityBase";
}

void VRButton::Post(EventBus::ButtonEvent::State state) {
    auto bus = eventBus.lock();
    if (!bus) return;
    // Indexed by the numeric value of the state, so the order here must follow ButtonEvent::State.
    static constexpr const char* kNames[] = {"MouseOver", "MouseExit", "Clicked"};
    dg::Debug::Log(std::string("Button ") + kNames[static_cast<int>(state)] + ": " + gameObject()->name());
    if (state == EventBus::ButtonEvent::State::Clicked) {
        // The frame number covers a click that comes before OnMouseDown in the same frame; the
        // flag covers one posted while the press is already running.
        lastClickFrame_ = dg::Time::frameCount();
        if (onMouseDown) clickedThisPress_ = true;
    }
    EventBus::ButtonEvent e(state, gameObject());
    bus->Post(e);
}

// The colours read here are the ones normalColor puts back. Calling this while the button is
// highlighted would make the highlight its normal colour.
void VRButton::refreshDisplay() {
    allTexts.clear();
    allTextMeshes.clear();
    for (dg::Text* t : GetComponentsInChildren<dg::Text>(true)) allTexts.emplace_back(t, t->color);
    for (dg::TextMesh* t : GetComponentsInChildren<dg::TextMesh>(true)) allTextMeshes.emplace_back(t, t->color);
}

void VRButton::highlightColor() {
    if (disableColor || !KelSystem::instance) return;
    dg::Color c = KelSystem::instance->getColor(static_cast<std::int32_t>(KelSystem::ColorIndex::CONFIRMATION));
    for (auto& [text, colour] : allTexts)
        if (text) text->color = c;
    for (auto& [text, colour] : allTextMeshes)
        if (text) text->color = c;
}

void VRButton::normalColor() {
    if (disableColor) return;
    for (auto& [text, colour] : allTexts)
        if (text) text->color = colour;
    for (auto& [text, colour] : allTextMeshes)
        if (text) text->color = colour;
}

void VRButton::OnGazeEnter() {
    if (!enabled()) return;
    timerOver = 0.f;
    // The dwell counters are static, so arriving here also discards progress left by another
    // button.
    dwellSeconds = 0.0;
    mouse_over = true;
    // `mouse_over` is already set at this point: a non-interactive button still tracks hover for
    // code that polls the flag, but posts nothing.
    if (!isInteractive) return;
    Post(EventBus::ButtonEvent::State::MouseOver);
    highlightColor();
}

void VRButton::OnGazeExit() {
    if (!enabled()) return;
    // Leaving cancels the dwell time itself, not just its progress, so a menu has to write
    // `looking` again on the next arrival.
    looking_ = 0.f;
    mouse_over = false;
    timerOver = 0.f;
    dwellSeconds = 0.0;
    if (!isInteractive) return;
    Post(EventBus::ButtonEvent::State::MouseExit);
    normalColor();
}

void VRButton::OnGazeTrigger() {
    CDebug::Log("OnGazeTrigger 1");
    if (!enabled() || !isInteractive) return;
    if (!eventBus.expired()) {
        CDebug::Log("OnGazeTrigger 2");
        Post(EventBus::ButtonEvent::State::Clicked);
    }
    normalColor();
}

bool VRButton::Update_() {
    if ((KelSystem::instance && KelSystem::instance->hasHandController) || looking_ <= 0.f) return false;
    // Real time: a dwell also clicks while the game is paused. The seconds are summed, not the fractions of the
    // dwell: 75 fractions 0.02 / 1.5 add up to just under 1 in floats, and the click came a frame late.
    dwellSeconds += dg::Time::unscaledDeltaTime();
    timerOver = static_cast<float>(dwellSeconds / looking_);
    // The tolerance absorbs rounding in the sum: with a dwell of 1.5 s, a total of 1.49995 already
    // clicks.
    if (dwellSeconds < static_cast<double>(looking_) - 1e-4) return false;
    OnGazeTrigger();
    // With `looking_` at zero the next step returns at once, so one dwell clicks once even if the
    // pointer stays.
    looking_ = 0.f;
    timerOver = 0.f;
    dwellSeconds = 0.0;
    return true;
}

// ---- presses on the collider ---------------------------------------------------------------------------

void VRButton::OnMouseDown() {
    onMouseDown = onMouseEnter = true;
    // The pointer's tap or the pointer-down entry may have clicked for this touch earlier in the frame.
    clickedThisPress_ = lastClickFrame_ == dg::Time::frameCount();
    if (isCityBase && dg::Input::touchCount() > 0) posTouch = dg::Input::GetTouch(0).position;
}

// A touch that slides onto the table from outside starts a drag too, unless a position is already
// stored.
void VRButton::OnMouseEnter() {
    onMouseEnter = true;
    if (isCityBase && posTouch.sqrMagnitude() < 1e-10f && dg::Input::touchCount() > 0)
        posTouch = dg::Input::GetTouch(0).position;
}

void VRButton::OnMouseExit() { onMouseEnter = false; }

void VRButton::OnMouseDrag() {
    if (isCityBase) UpdateRotateCityBase();
}

void VRButton::OnMouseUp() {
    if (isCityBase) {
        if (auto* map = VRMapMenuController::instance()) map->SetMapScroll(deltaTouchX, true, false);
        deltaTouchX = 0.f;
        // Zero marks that no drag runs; OnMouseEnter and UpdateRotateCityBase test for it.
        posTouch = {};
    } else if (onMouseDown && onMouseEnter && enabled() && !DialogueShowing() && !clickedThisPress_) {
        // Reached only when the press began on this collider and the touch is still over it, so
        // sliding off before release cancels the click.
        Post(EventBus::ButtonEvent::State::Clicked);
    }
    onMouseDown = onMouseEnter = false;
    clickedThisPress_ = false;
}

void VRButton::Update() {
    // OnMouseDrag does the step during a press; this covers a touch that began elsewhere and moved
    // onto the table.
    if (isCityBase && !onMouseDown) UpdateRotateCityBase();
}

void VRButton::UpdateRotateCityBase() {
    if (DialogueShowing() || posTouch.sqrMagnitude() < 1e-10f) return;
    if (dg::Input::touchCount() == 0) {
        posTouch = {};
        return;
    }
    dg::Vector2 now = dg::Input::GetTouch(0).position;
    // Each step is the movement since the previous one, positive to the left: touches at x 300,
    // 280 and 275 give 20, then 5. This relies on `posTouch` being moved up afterwards.
    deltaTouchX = posTouch.x - now.x;
    if (auto* map = VRMapMenuController::instance()) map->SetMapScroll(deltaTouchX, false, false);
    posTouch = now;
}

} // namespace KelProject
