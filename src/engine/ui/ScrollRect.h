#pragma once
// Scrolling contents. The canvas's ScrollRect moves its `content` rect transform (anchoredPosition) inside its
// viewport (its own rect unless `viewport` is set) by pointer drags, the wheel, and inertia after release;
// Clamped keeps the content covering the viewport, Elastic lets it out and springs it back over `elasticity`
// seconds, Unrestricted lets it go. The kit's UIScrollView does the same for the local position of its
// content transform (its first child unless set) within the view rectangle of the widget on its object, measured
// on the widgets under the content. Both take the drag of any object below them that has no drag handler of its
// own (the events bubble up).
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollMomentum.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// The drag, wheel and inertia shared by both scrollers: a content offset in the scroller's plane.
class ScrollerBase : public UIBehaviour,
                     public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                     public IEndDragHandler, public IScrollHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.f;

    Vector2 velocity() const { return momentum_.velocity; }
    void set_velocity(Vector2 v) { momentum_.velocity = v; }
    void StopMovement() { momentum_.Stop(); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData&) override { momentum_.Stop(); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    static void DescribeScroller(Fields& f);
    // The content's offset (its position in the scroller's plane) and the room it has: the offsets at which
    // it just covers the view (lo <= offset <= hi when in bounds).
    virtual Vector2 contentOffset() const = 0;
    virtual void set_contentOffset(Vector2 p) = 0;
    virtual void bounds(Vector2& lo, Vector2& hi) const = 0;
    virtual const Transform* plane() const = 0;

private:
    Vector2 Limit(Vector2 p) const;
    ScrollMomentum momentum_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 lastOffset_;
    bool haveLast_ = false;
};

class ScrollRect : public ScrollerBase {
public:
    static void Describe(Fields& f);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;

    // 0..1 along each axis (0 left / bottom), as the content's position within its room.
    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 p);

protected:
    Vector2 contentOffset() const override;
    void set_contentOffset(Vector2 p) override;
    void bounds(Vector2& lo, Vector2& hi) const override;
    const Transform* plane() const override;
};

class UIScrollView : public ScrollerBase {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    static void Describe(Fields& f);
    void Awake() override;

    Movement movement = Movement::Vertical;
    Ref<Transform> content;
    bool restrictWithinPanel = true;

    // Moves the content by a step in the view's plane (the kit's MoveRelative).
    void MoveRelative(Vector3 relative);
    // Puts the content back inside the view at once.
    void RestrictWithinBounds(bool instant);
    void ResetPosition();

protected:
    Vector2 contentOffset() const override;
    void set_contentOffset(Vector2 p) override;
    void bounds(Vector2& lo, Vector2& hi) const override;
    const Transform* plane() const override { return transform(); }

private:
    Transform* Content() const;
};

} // namespace dg

DG_ENUM_NAMES(dg::ScrollMovement, {"Unrestricted", dg::ScrollMovement::Unrestricted}, {"Elastic", dg::ScrollMovement::Elastic},
              {"Clamped", dg::ScrollMovement::Clamped});
DG_ENUM_NAMES(dg::UIScrollView::Movement, {"Horizontal", dg::UIScrollView::Movement::Horizontal},
              {"Vertical", dg::UIScrollView::Movement::Vertical}, {"Unrestricted", dg::UIScrollView::Movement::Unrestricted});
