#pragma once
// The base of the 2D kit's widgets: a rectangle of width x height virtual pixels placed around its pivot, a
// depth inside its panel and a colour whose alpha the panels above multiply. A bare UIWidget draws nothing and
// serves as a container that anchors and tables measure.
#include "engine/ui/UIBehaviour.h"

namespace dg {

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UIWidget : public UIDrawable {
public:
    static void Describe(Fields& f);
    UIWidget() { raycastTarget = false; } // the kit's widgets take pointer rays only when asked (or on a button)

    int width = 100;
    int height = 100;
    UIPivot pivot = UIPivot::Center;
    int depth = 0;

    // The pivot as fractions of the rectangle from its lower-left corner.
    Vector2 pivotOffset() const;
    static Vector2 PivotOffset(UIPivot p);
    Rect localRect() const override;
    int drawDepth() const override { return depth; }
    const Texture2D* mainTexture() const override { return nullptr; }
    void Fill(UIGeometry&) override {}
    // The widget's corners in world space: lower-left, upper-left, upper-right, lower-right.
    void worldCorners(Vector3 out[4]) const;
};

} // namespace dg

DG_ENUM_NAMES(dg::UIPivot, {"TopLeft", dg::UIPivot::TopLeft}, {"Top", dg::UIPivot::Top}, {"TopRight", dg::UIPivot::TopRight},
              {"Left", dg::UIPivot::Left}, {"Center", dg::UIPivot::Center}, {"Right", dg::UIPivot::Right},
              {"BottomLeft", dg::UIPivot::BottomLeft}, {"Bottom", dg::UIPivot::Bottom},
              {"BottomRight", dg::UIPivot::BottomRight});
