#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWorldRenderer.h"

namespace dg {

void UIDrawable::Describe(Fields& f) {
    f.Field("color", &UIDrawable::color);
    f.Field("raycastTarget", &UIDrawable::raycastTarget);
}

void UIDrawable::OnEnable() { MarkChanged(); }
void UIDrawable::OnDisable() {
    // Out of every root's list until the next collection finds it again.
    drawIndex_ = -1;
    root_ = nullptr;
}

void UIDrawRoot::OnEnable() { UISystem::AddRoot(this); }

void UIDrawRoot::OnDisable() {
    UISystem::RemoveRoot(this);
    if (auto* wr = gameObject()->GetComponent<UIWorldRenderer>(); wr && wr->enabled()) wr->set_enabled(false);
    for (UIDrawable* d : drawables_) if (d->root_ == this) d->root_ = nullptr;
    drawables_.clear();
    list_.Clear();
}

void UIDrawRoot::OnDestroy() { UISystem::RemoveRoot(this); }

} // namespace dg
