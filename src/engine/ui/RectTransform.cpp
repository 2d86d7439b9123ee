/*
 * Works out a rectangle from its anchors, pivot and size, and writes the resulting position to the
 * Transform beside it. Sizes are computed on request by walking up through parent rectangles until
 * a screen canvas or an object without a rectangle ends the chain, so nothing is cached. Positions
 * change only when Apply runs, so code that writes the fields directly must call it or wait for
 * the layout pass.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIKind.h"

namespace dg {

void RectTransform::Describe(Fields& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
}
DG_REGISTER_COMPONENT(RectTransform);

namespace {
// The screen canvas this rect transform belongs to as the canvas's own rectangle, if it is one.
const Canvas* ScreenCanvasOf(const RectTransform& rt) {
    auto* c = ui::FirstOfKind<const Canvas>(rt.gameObject(), ui::kCanvas);
    // A disabled canvas does not count, and its rect transform is then measured like an ordinary
    // one.
    return c && c->enabled() && c->screenSpace() ? c : nullptr;
}
} // namespace

// Looks only at the immediate parent, and leaves `out` untouched when it returns false.
bool RectTransform::parentRect(Rect& out) const {
    Transform* p = transform()->parent();
    if (!p) return false;
    auto* prt = ui::FirstOfKind<const RectTransform>(p->gameObject(), ui::kRect);
    if (!prt) return false;
    out = prt->rect();
    return true;
}

Rect RectTransform::rect() const {
    if (const Canvas* c = ScreenCanvasOf(*this)) return c->screenRectInUnits();
    Vector2 size = sizeDelta;
    if (Rect pr; parentRect(pr)) {
        // With a parent 400 wide, anchors 0 to 1 and sizeDelta -20, the width is 380, and a pivot
        // of 0.5 puts the left edge at -190.
        size.x += (anchorMax.x - anchorMin.x) * pr.width;
        size.y += (anchorMax.y - anchorMin.y) * pr.height;
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    if (ScreenCanvasOf(*this)) return;
    Rect pr;
    if (!parentRect(pr)) return;
    Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // The pivot also picks the point between the anchors that anchoredPosition counts from:
    // anchors at -100 and 100 with pivot 0 give -100, so an offset of 10 lands at -90.
    Vector2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    Vector3 now = transform()->localPosition();
    Vector3 want{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, now.z};
    // Only a real move touches the transform, so that still layouts do not look like motion to its watchers.
    if (want.x != now.x || want.y != now.y) transform()->set_localPosition(want);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr;
    float span = 0.f;
    // Undoes the sum in rect(): a size of 300 across a span of 400 stores -100.
    if (parentRect(pr)) span = axis == Axis::Horizontal ? (anchorMax.x - anchorMin.x) * pr.width : (anchorMax.y - anchorMin.y) * pr.height;
    if (axis == Axis::Horizontal) sizeDelta.x = size - span;
    else sizeDelta.y = size - span;
    Apply();
}

// Reads the Transform's position rather than anchoredPosition, so it reflects the last placement.
Vector2 RectTransform::offsetMin() const {
    Rect r = rect();
    Rect pr;
    if (!parentRect(pr)) return {r.x, r.y};
    Vector3 p = transform()->localPosition();
    Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    return {p.x + r.x - lo.x, p.y + r.y - lo.y};
}

Vector2 RectTransform::offsetMax() const {
    Rect r = rect();
    Rect pr;
    if (!parentRect(pr)) return {r.xMax(), r.yMax()};
    Vector3 p = transform()->localPosition();
    Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    return {p.x + r.xMax() - hi.x, p.y + r.yMax() - hi.y};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    WorldCorners(*transform(), rect(), out);
}

} // namespace dg
