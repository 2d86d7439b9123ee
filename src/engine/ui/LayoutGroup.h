#pragma once
// Canvas layout groups: they place their active children's rect transforms (anchors set to the top-left corner)
// in a row, a column or a grid inside the group's rectangle less its padding, aligned by childAlignment. A child
// keeps its own size unless the group controls that axis (then the line's space is shared out equally when the
// group force-expands, else each keeps its size). Children with a LayoutElement that ignores layout are skipped.
#include "engine/render/TextMesh.h"
#include "engine/ui/UISystem.h"

namespace dg {

struct RectOffset {
    static void Describe(Fields& f);
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public UIBehaviour {
public:
    static void Describe(Fields& f);
    bool ignoreLayout = false;
};

class LayoutGroup : public UILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    static void DescribeGroup(Fields& f);
    // The children that take part, in sibling order.
    std::vector<class RectTransform*> Children() const;
    // The children that take part and the group's size less its padding; false when there is nothing to place.
    bool Prepare(std::vector<class RectTransform*>& kids, Vector2& inner) const;
    // Puts a child's top-left corner at (x, y) from the group's top-left corner (y down), with a size.
    static void Place(class RectTransform* child, float x, float y, float w, float h);
};

// A row (horizontal) or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void LayoutChildren() override;

protected:
    static void DescribeLine(Fields& f);
    virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Fields& f);

protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Fields& f);

protected:
    bool isVertical() const override { return true; }
};

// Cells of cellSize in rows from the top-left, as many columns as fit (Flexible), or a fixed number of columns
// or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(Fields& f);
    void LayoutChildren() override;

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

} // namespace dg

DG_ENUM_NAMES(dg::GridLayoutGroup::Constraint, {"Flexible", dg::GridLayoutGroup::Constraint::Flexible},
              {"FixedColumnCount", dg::GridLayoutGroup::Constraint::FixedColumnCount},
              {"FixedRowCount", dg::GridLayoutGroup::Constraint::FixedRowCount});
