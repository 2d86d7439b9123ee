/*
 * Reduces the interactable flags and the pointer flags to one state and hands it to ApplyState
 * when it differs from the one last shown. Refresh makes that comparison for enabling, the frame
 * update and both setters. OnDisable bypasses it and applies Normal directly.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIKind.h"

namespace dg {

void Selectable::Describe(Fields& f) { f.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* g = ui::FirstOfKind<CanvasGroup>(t->gameObject(), ui::kGroup);
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        // Tested after the group's own flag, so a group that ignores its parents can still disable
        // this object.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // A press dragged off the widget shows Normal, and Pressed again if the pointer returns still
    // down.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Refresh() {
    State s = currentState();
    if (shownOnce_ && s == shown_) return;
    shown_ = s;
    shownOnce_ = true;
    ApplyState(s);
}

void Selectable::OnEnable() {
    shownOnce_ = false;
    Refresh();
}

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    shownOnce_ = false;
    ApplyState(State::Normal);
}

// The interactable flag (its own or a group's) may change from anywhere.
void Selectable::Update() { Refresh(); }

void Selectable::SetHovered(bool on) {
    hovered_ = on;
    Refresh();
}

void Selectable::SetPressed(bool on) {
    pressed_ = on;
    Refresh();
}

} // namespace dg
