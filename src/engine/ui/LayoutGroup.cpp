/*
 * Arranges the child rect transforms of a group in a line or a grid. Both LayoutChildren methods
 * follow the same path: Prepare gathers the children and the inner size, the block they will cover
 * is measured, AlignOffset positions that block, and Place writes each child's anchors, size and
 * position. Place works in coordinates that run down from the top left, and converts them to the
 * y-up anchors of RectTransform. It only sets fields; a child's transform moves when its
 * RectTransform::Apply runs.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Numbers.h"

namespace dg {

void RectOffset::Describe(Fields& f) {
    f.Field("left", &RectOffset::left);
    f.Field("right", &RectOffset::right);
    f.Field("top", &RectOffset::top);
    f.Field("bottom", &RectOffset::bottom);
}

void LayoutElement::Describe(Fields& f) { f.Field("ignoreLayout", &LayoutElement::ignoreLayout); }
DG_REGISTER_COMPONENT(LayoutElement);

// The concrete groups call this from their own Describe, directly or through DescribeLine, so a
// field added here reaches them all.
void LayoutGroup::DescribeGroup(Fields& f) {
    f.Field("padding", &LayoutGroup::padding);
    f.Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::DescribeLine(Fields& f) {
    DescribeGroup(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Describe(Fields& f) { DescribeLine(f); }
DG_REGISTER_COMPONENT(HorizontalLayoutGroup);
void VerticalLayoutGroup::Describe(Fields& f) { DescribeLine(f); }
DG_REGISTER_COMPONENT(VerticalLayoutGroup);

void GridLayoutGroup::Describe(Fields& f) {
    DescribeGroup(f);
    f.Field("cellSize", &GridLayoutGroup::cellSize);
    f.Field("spacing", &GridLayoutGroup::spacing);
    f.Field("constraint", &GridLayoutGroup::constraint);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
DG_REGISTER_COMPONENT(GridLayoutGroup);

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* g = t->GetChild(i)->gameObject();
        if (!g->activeSelf()) continue;
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement has no say: its child is placed even when ignoreLayout is set.
        if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) {
    // With both anchors on one point the parent adds nothing to the size, so sizeDelta is the
    // child's full size. The point (0, 1) is the top-left corner, as y runs up.
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = {w, h};
    // anchoredPosition locates the pivot, not the corner. A 100 x 50 child with a centred pivot
    // placed at (10, 20) gets (10 + 50, -(20 + 25)) = (60, -45).
    child->anchoredPosition = {x + child->pivot.x * w, -(y + (1.f - child->pivot.y) * h)};
}

// On success there is at least one child, and callers rely on it: the line layout divides by the
// count and the grid clamps its columns between 1 and the count. The inner size is not clamped and
// goes below zero when the padding exceeds the rectangle.
bool LayoutGroup::Prepare(std::vector<RectTransform*>& kids, Vector2& inner) const {
    auto* self = GetComponent<RectTransform>();
    if (!self) return false;
    kids = Children();
    Rect r = self->rect();
    inner = {r.width - static_cast<float>(padding.left + padding.right), r.height - static_cast<float>(padding.top + padding.bottom)};
    return !kids.empty();
}

namespace {
// Where a block of `used` sits in `room` for the alignment's column (0 left, 1 centre, 2 right) or row.
float AlignOffset(float room, float used, int k) { return k == 0 ? 0.f : k == 1 ? (room - used) * 0.5f : room - used; }
} // namespace

// Rows and columns share this code by working along the line and across it; isVertical() decides
// which of width and height is which, and the two are swapped back when placing.
void HorizontalOrVerticalLayoutGroup::LayoutChildren() {
    std::vector<RectTransform*> kids;
    Vector2 inner;
    if (!Prepare(kids, inner)) return;
    float innerW = inner.x, innerH = inner.y;
    bool v = isVertical();
    float along = v ? innerH : innerW, across = v ? innerW : innerH;
    bool controlAlong = v ? childControlHeight : childControlWidth, controlAcross = v ? childControlWidth : childControlHeight;
    bool expandAlong = v ? childForceExpandHeight : childForceExpandWidth, expandAcross = v ? childForceExpandWidth : childForceExpandHeight;
    auto n = static_cast<float>(kids.size());
    float gaps = spacing * (n - 1.f);
    std::vector<float> sizeAlong, sizeAcross;
    float total = 0.f;
    for (RectTransform* k : kids) {
        // Sizes are read before anything is placed, because Place replaces the anchors. A child
        // with stretched anchors therefore keeps the size it had, now held in sizeDelta, and the
        // next pass reads the same value.
        Vector2 own = k->rect().size();
        float a = v ? own.y : own.x, c = v ? own.x : own.y;
        // Force-expand changes a size only when the group also controls that axis. With 320 units,
        // spacing 10 and three children, each gets (320 - 20) / 3 = 100. Gaps wider than the space
        // give 0, not a negative size.
        if (controlAlong && expandAlong) a = std::fmax(0.f, (along - gaps) / n);
        if (controlAcross && expandAcross) c = std::fmax(0.f, across);
        sizeAlong.push_back(a);
        sizeAcross.push_back(c);
        total += a;
    }
    total += gaps;
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    // Children that need more than the space overflow according to the alignment: 140 units in 100
    // start at 0, -20 or -40 for the first, middle and last setting.
    float pos = AlignOffset(along, total, v ? row : col);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // Across the line each child is aligned by itself, not as part of a block.
        float off = AlignOffset(across, sizeAcross[i], v ? col : row);
        float x = static_cast<float>(padding.left) + (v ? off : pos);
        float y = static_cast<float>(padding.top) + (v ? pos : off);
        Place(kids[i], x, y, v ? sizeAcross[i] : sizeAlong[i], v ? sizeAlong[i] : sizeAcross[i]);
        pos += sizeAlong[i] + spacing;
    }
}

// Each child gets exactly cellSize, whatever its own size was. The cells run left to right, then
// down.
void GridLayoutGroup::LayoutChildren() {
    std::vector<RectTransform*> kids;
    Vector2 inner;
    if (!Prepare(kids, inner)) return;
    float innerW = inner.x, innerH = inner.y;
    int n = static_cast<int>(kids.size());
    int cols = 1;
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    // A fixed row count is turned into columns by rounding up, so it is an upper limit: 4 children
    // with 3 rows make 2 columns and only 2 rows. In the flexible case the extra spacing makes up
    // for the last column having no gap after it: (320 + 10) / 110 gives 3 columns of 100. The
    // 0.001 keeps rounding from losing a column that just fits.
    if (constraint == Constraint::FixedColumnCount) cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) cols = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    else if (stepX > 0.f) cols = std::max(1, FloatToIntTrunc(std::floor((innerW + spacing.x + 0.001f) / stepX)));
    // Columns beyond the number of children are dropped, so that the alignment below centres the
    // cells in use and not empty ones.
    cols = std::clamp(cols, 1, n);
    int rows = (n + cols - 1) / cols;
    float usedW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float ox = static_cast<float>(padding.left) + AlignOffset(innerW, usedW, col);
    float oy = static_cast<float>(padding.top) + AlignOffset(innerH, usedH, row);
    // With 3 columns, child 4 lands in column 1 of row 1. A last row that is not full starts at
    // the block's left side and is not aligned separately.
    for (int i = 0; i < n; ++i)
        Place(kids[static_cast<std::size_t>(i)], ox + static_cast<float>(i % cols) * stepX, oy + static_cast<float>(i / cols) * stepY,
              cellSize.x, cellSize.y);
}

} // namespace dg
