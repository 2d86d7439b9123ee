#pragma once
// The canvas kit's rectangle, beside the object's Transform: anchors (fractions of the parent's rectangle),
// a pivot (a fraction of its own), the pivot's offset from the anchors and the size beyond the anchors' span.
// Laying out writes the Transform's local x and y (z stays as authored). The parent's rectangle is the parent's
// rect transform, or the screen for the rect transform of a screen canvas; a rect transform under something
// else keeps the position it has and only measures.
#include "engine/ui/UIBehaviour.h"

namespace dg {

class RectTransform : public UIBehaviour {
public:
    enum class Axis { Horizontal, Vertical };

    static void Describe(Fields& f);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in the object's own plane, around the pivot.
    Rect rect() const;
    // The parent's rectangle this one is laid out in; false when it has none to follow.
    bool parentRect(Rect& out) const;
    // Places the object from its parent's rectangle now (the layout pass does it once a frame).
    void Apply();

    void set_anchoredPosition(Vector2 p) { anchoredPosition = p; Apply(); }
    void set_sizeDelta(Vector2 s) { sizeDelta = s; Apply(); }
    // Makes the size along one axis `size` whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    Vector2 offsetMin() const; // lower-left corner minus the lower-left anchor
    Vector2 offsetMax() const;
    // World-space corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
};

} // namespace dg
