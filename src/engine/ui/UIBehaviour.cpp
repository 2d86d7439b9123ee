/*
 * Gives the world corners of a widget's rectangle and keeps drawables and their roots in step as
 * they are switched on and off. A root is in UISystem's list only while enabled. The links between
 * roots and drawables are raw pointers, so each side drops its own when disabled.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWorldRenderer.h"

namespace dg {

void WorldCorners(const Transform& t, Rect r, Vector3 out[4]) {
    const Matrix4x4& m = t.localToWorldMatrix();
    out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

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
    // A drawable listed here may by now point to another root, and that link must survive.
    for (UIDrawable* d : drawables_) if (d->root_ == this) d->root_ = nullptr;
    drawables_.clear();
    list_.Clear();
}

void UIDrawRoot::OnDestroy() { UISystem::RemoveRoot(this); }

} // namespace dg
