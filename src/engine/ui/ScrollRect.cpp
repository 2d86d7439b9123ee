/*
 * Scrolls content under a view by drag, wheel and momentum, with the motion rules in a shared base
 * and the geometry in two subclasses. The base works on the content's offset alone, which it
 * reads, writes and bounds through virtual methods. Pointer events change the offset at once;
 * LateUpdate takes the velocity from it during a drag and afterwards coasts, clamps or springs
 * back. Limits are measured afresh from the current rectangles at each use, so resized content
 * needs no notice.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWidget.h"

namespace dg {

void ScrollerBase::DescribeScroller(Fields& f) {
    f.Field("horizontal", &ScrollerBase::horizontal);
    f.Field("vertical", &ScrollerBase::vertical);
    f.Field("movementType", &ScrollerBase::movementType);
    f.Field("elasticity", &ScrollerBase::elasticity);
    f.Field("inertia", &ScrollerBase::inertia);
    f.Field("decelerationRate", &ScrollerBase::decelerationRate);
    f.Field("scrollSensitivity", &ScrollerBase::scrollSensitivity);
}

void ScrollRect::Describe(Fields& f) {
    DescribeScroller(f);
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
}
DG_REGISTER_COMPONENT(ScrollRect);

void UIScrollView::Describe(Fields& f) {
    DescribeScroller(f);
    f.Field("movement", &UIScrollView::movement);
    f.Field("content", &UIScrollView::content);
    f.Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel);
}
DG_REGISTER_COMPONENT(UIScrollView);

namespace {

// A rectangle of `t`'s plane seen in `plane`'s (both x-y planes; corners carried through world space).
Rect RectIn(const Transform* plane, const Transform* t, Rect r) {
    // All four corners are needed because under rotation a different one can be the extreme; the
    // result is the upright box around them.
    Vector3 c[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}};
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
    for (Vector3& p : c) {
        Vector3 q = plane->InverseTransformPoint(t->TransformPoint(p));
        x0 = std::fmin(x0, q.x); y0 = std::fmin(y0, q.y); x1 = std::fmax(x1, q.x); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The offsets at which content whose bounds are `content` at offset `at` just covers `view`.
void Room(Rect view, Rect content, Vector2 at, Vector2& lo, Vector2& hi) {
    // lo is where the right and top edges of content and view meet, hi where the left and bottom
    // edges do. With a view from 0 to 100 and content from 0 to 300 at offset 0, x may run from
    // -200 to 0.
    lo = {at.x + (view.xMax() - content.xMax()), at.y + (view.yMax() - content.yMax())};
    hi = {at.x + (view.xMin() - content.xMin()), at.y + (view.yMin() - content.yMin())};
    // Content smaller than the view sits at its left and top edges.
    if (lo.x > hi.x) lo.x = hi.x;
    // Content 40 high in a view 100 high, bottoms level at offset 0, gives lo.y 60 and hi.y 0;
    // raising hi.y to 60 pins it to the top. Both adjustments keep lo <= hi, which std::clamp
    // requires.
    if (lo.y > hi.y) hi.y = lo.y;
}

Vector2 Clamp(Vector2 p, Vector2 lo, Vector2 hi) { return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)}; }

} // namespace

// ---- ScrollerBase ----

Vector2 ScrollerBase::Limit(Vector2 p) const {
    Vector2 now = contentOffset();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    Vector2 lo, hi;
    bounds(lo, hi);
    if (movementType == ScrollMovement::Clamped) return Clamp(p, lo, hi);
    if (movementType == ScrollMovement::Elastic && dragging_) {
        // Pulled past the end, the content follows at half the pull.
        Vector2 c = Clamp(p, lo, hi);
        // With hi.x at 0, a drag asking for 40 shows 20.
        return c + (p - c) * 0.5f;
    }
    return p;
}

void ScrollerBase::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !e.LocalPointIn(plane(), pointerStart_)) return;
    contentStart_ = contentOffset();
    dragging_ = true;
    haveLast_ = false;
    momentum_.Stop();
}

void ScrollerBase::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!e.LocalPointIn(plane(), local)) return;
    // Measured from the start of the drag, not from the last event, so the halving in Limit does
    // not compound.
    Vector2 p = Limit(contentStart_ + (local - pointerStart_));
    if (p != contentOffset()) set_contentOffset(p);
}

void ScrollerBase::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Vector2 d = e.scrollDelta * scrollSensitivity;
    set_contentOffset(Limit(contentOffset() + Vector2(horizontal ? d.x : 0.f, vertical ? -d.y : 0.f)));
}

void ScrollerBase::OnDisable() {
    dragging_ = false;
    momentum_.Stop();
}

void ScrollerBase::LateUpdate() {
    // Real time, as a list keeps gliding on a paused screen.
    float dt = Time::unscaledDeltaTime();
    Vector2 p = contentOffset();
    if (dragging_) {
        // The first frame of a drag only records the offset, as there is no earlier one to take a
        // velocity from.
        if (haveLast_) momentum_.Dragged(p - lastOffset_, dt);
        lastOffset_ = p;
        haveLast_ = true;
        return;
    }
    haveLast_ = false;
    // Without inertia Coast then yields no step, but the limits below still run, so spring-back
    // keeps working.
    if (!inertia) momentum_.Stop();
    Vector2 lo, hi;
    bounds(lo, hi);
    Vector2 next = p + momentum_.Coast(dt, decelerationRate);
    if (!horizontal) { next.x = p.x; momentum_.velocity.x = 0.f; }
    if (!vertical) { next.y = p.y; momentum_.velocity.y = 0.f; }
    if (movementType == ScrollMovement::Clamped) {
        Vector2 c = Clamp(next, lo, hi);
        if (c.x != next.x) momentum_.velocity.x = 0.f;
        if (c.y != next.y) momentum_.velocity.y = 0.f;
        next = c;
    } else if (movementType == ScrollMovement::Elastic) {
        // Out of bounds: spring back, covering the rest in about `elasticity` seconds.
        Vector2 c = Clamp(next, lo, hi);
        // The share of the remaining distance covered this frame: elasticity 0.1 and dt 0.02 give
        // 0.2, so 50 units out becomes 40, then 32. Such steps only approach the edge, hence the
        // snap under 0.01. An elasticity of zero or less returns at once.
        float k = elasticity > 0.f ? std::fmin(1.f, dt / elasticity) : 1.f;
        if (c.x != next.x) { next.x += (c.x - next.x) * k; momentum_.velocity.x = 0.f; if (std::fabs(c.x - next.x) < 0.01f) next.x = c.x; }
        if (c.y != next.y) { next.y += (c.y - next.y) * k; momentum_.velocity.y = 0.f; if (std::fabs(c.y - next.y) < 0.01f) next.y = c.y; }
    }
    if (next.x != p.x || next.y != p.y) set_contentOffset(next);
}

// ---- ScrollRect ----

const Transform* ScrollRect::plane() const { return transform(); }

Vector2 ScrollRect::contentOffset() const {
    RectTransform* c = content.get();
    return c ? c->anchoredPosition : Vector2();
}

void ScrollRect::set_contentOffset(Vector2 p) {
    if (RectTransform* c = content.get()) c->set_anchoredPosition(p);
}

void ScrollRect::bounds(Vector2& lo, Vector2& hi) const {
    RectTransform* c = content.get();
    // Equal limits, meaning no room to scroll, are the answer when content or view is missing.
    lo = hi = contentOffset();
    if (!c) return;
    RectTransform* v = viewport.get();
    if (!v) v = GetComponent<RectTransform>();
    if (!v) return;
    Rect view = RectIn(transform(), v->transform(), v->rect());
    Rect box = RectIn(transform(), c->transform(), c->rect());
    Room(view, box, c->anchoredPosition, lo, hi);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 lo, hi, p = contentOffset();
    bounds(lo, hi);
    // The offset falls as the view moves right or up over the content, so the fraction counts down
    // from hi: with lo -200 and hi 0, an offset of -50 gives 0.25. An axis without room reads 0.
    float x = hi.x != lo.x ? (hi.x - p.x) / (hi.x - lo.x) : 0.f;
    float y = hi.y != lo.y ? (hi.y - p.y) / (hi.y - lo.y) : 0.f;
    return {x, y};
}

void ScrollRect::set_normalizedPosition(Vector2 n) {
    Vector2 lo, hi;
    bounds(lo, hi);
    // The inverse of normalizedPosition; n is not limited, so values outside 0..1 put the content
    // out of bounds.
    set_contentOffset({hi.x + (lo.x - hi.x) * n.x, hi.y + (lo.y - hi.y) * n.y});
}

// ---- UIScrollView ----

void UIScrollView::Awake() {
    // These base fields are derived, so whatever they held is overwritten, and changing movement
    // or restrictWithinPanel later does not update them.
    horizontal = movement != Movement::Vertical;
    vertical = movement != Movement::Horizontal;
    movementType = restrictWithinPanel ? ScrollMovement::Elastic : ScrollMovement::Unrestricted;
}

Transform* UIScrollView::Content() const {
    if (Transform* t = content.get()) return t;
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

Vector2 UIScrollView::contentOffset() const {
    Transform* c = Content();
    if (!c) return {};
    Vector3 p = transform()->InverseTransformPoint(c->position());
    return {p.x, p.y};
}

void UIScrollView::set_contentOffset(Vector2 p) {
    Transform* c = Content();
    if (!c) return;
    // The present z is kept, so scrolling leaves the content's depth in this plane alone.
    Vector3 now = transform()->InverseTransformPoint(c->position());
    c->set_position(transform()->TransformPoint({p.x, p.y, now.z}));
}

void UIScrollView::bounds(Vector2& lo, Vector2& hi) const {
    lo = hi = contentOffset();
    Transform* c = Content();
    auto* view = GetComponent<UIWidget>();
    if (!c || !view) return;
    bool any = false;
    Rect box;
    for (UIWidget* w : c->gameObject()->GetComponentsInChildren<UIWidget>()) {
        Rect r = RectIn(transform(), w->transform(), w->localRect());
        if (!any) { box = r; any = true; continue; }
        float x0 = std::fmin(box.xMin(), r.xMin()), y0 = std::fmin(box.yMin(), r.yMin());
        float x1 = std::fmax(box.xMax(), r.xMax()), y1 = std::fmax(box.yMax(), r.yMax());
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!any) return;
    // The view widget sits on this object, so its rectangle is already in the scroller's plane.
    Room(view->localRect(), box, contentOffset(), lo, hi);
}

void UIScrollView::MoveRelative(Vector3 relative) { set_contentOffset(contentOffset() + Vector2(relative.x, relative.y)); }

void UIScrollView::RestrictWithinBounds(bool) {
    Vector2 lo, hi;
    bounds(lo, hi);
    // Clamps both axes, locked ones included.
    set_contentOffset(Clamp(contentOffset(), lo, hi));
    StopMovement();
}

void UIScrollView::ResetPosition() {
    Vector2 lo, hi;
    bounds(lo, hi);
    set_contentOffset({hi.x, lo.y}); // left and top edges together
    StopMovement();
}

} // namespace dg
