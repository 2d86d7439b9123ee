/*
 * Turns a widget's size and pivot into its rectangle in local space and, through the transform,
 * into world corners, and lists the authored fields.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace dg {

void UIWidget::Describe(Fields& f) {
    UIDrawable::Describe(f);
    f.Field("width", &UIWidget::width);
    f.Field("height", &UIWidget::height);
    f.Field("pivot", &UIWidget::pivot);
    f.Field("depth", &UIWidget::depth);
}
DG_REGISTER_COMPONENT(UIWidget);

Vector2 UIWidget::PivotOffset(UIPivot p) {
    // Relies on the order of UIPivot, three to a row from the top: Right is 5, giving x = 1, y =
    // 0.5.
    int i = static_cast<int>(p);
    float x = static_cast<float>(i % 3) * 0.5f;
    float y = 1.f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

Vector2 UIWidget::pivotOffset() const { return PivotOffset(pivot); }

Rect UIWidget::localRect() const {
    Vector2 p = pivotOffset();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    return {-p.x * w, -p.y * h, w, h};
}

void UIWidget::worldCorners(Vector3 out[4]) const {
    WorldCorners(*transform(), localRect(), out);
}

} // namespace dg
