/*
 * Places children by setting their local x and y, either in fixed cells or in cells sized from the
 * widgets found below each child. A layout pass goes through LayoutChildren, which does work only
 * while repositionNow is set; Reposition can also be called directly. Both layouts take their list
 * from Children, so skipping and sorting follow the same rules, and a child's index in that list
 * decides its cell.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIWidget.h"

namespace dg {

void UIGridBase::DescribeBase(Fields& f) {
    f.Field("hideInactive", &UIGridBase::hideInactive);
    f.Field("sorting", &UIGridBase::sorting);
    f.Field("repositionNow", &UIGridBase::repositionNow);
}

void UIGrid::Describe(Fields& f) {
    DescribeBase(f);
    f.Field("arrangement", &UIGrid::arrangement);
    f.Field("cellWidth", &UIGrid::cellWidth);
    f.Field("cellHeight", &UIGrid::cellHeight);
    f.Field("maxPerLine", &UIGrid::maxPerLine);
}
DG_REGISTER_COMPONENT(UIGrid);

void UITable::Describe(Fields& f) {
    DescribeBase(f);
    f.Field("columns", &UITable::columns);
    f.Field("direction", &UITable::direction);
    f.Field("padding", &UITable::padding);
}
DG_REGISTER_COMPONENT(UITable);

void UIGridBase::LayoutChildren() {
    // The flag starts out true, so the first pass lays out without being asked; later passes cost
    // nothing until it is set again.
    if (!repositionNow) return;
    repositionNow = false;
    Reposition();
}

std::vector<Transform*> UIGridBase::Children() const {
    std::vector<Transform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        // Tests the child's own flag, not its ancestors', so a grid under an inactive parent still
        // counts its children. A skipped child takes up no cell and keeps its old position.
        if (hideInactive && !c->gameObject()->activeSelf()) continue;
        out.push_back(c);
    }
    // The sort is stable, so children with equal names keep their sibling order.
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    return out;
}

void UIGrid::Reposition() {
    // Cleared here too, so a direct call also uses up a pending request.
    repositionNow = false;
    int i = 0;
    for (Transform* c : Children()) {
        int line = maxPerLine > 0 ? i / maxPerLine : 0, at = maxPerLine > 0 ? i % maxPerLine : i;
        float x = arrangement == Arrangement::Horizontal ? static_cast<float>(at) * cellWidth : static_cast<float>(line) * cellWidth;
        float y = arrangement == Arrangement::Horizontal ? -static_cast<float>(line) * cellHeight : -static_cast<float>(at) * cellHeight;
        Vector3 p = c->localPosition();
        // z is kept, so an authored depth offset survives the layout.
        c->set_localPosition({x, y, p.z});
        ++i;
    }
}

namespace {
// The rectangle covered by the widgets under t, in t's parent's plane relative to t's position.
Rect Measure(Transform* t) {
    bool any = false;
    Rect box;
    Transform* parent = t->parent();
    for (UIWidget* w : t->gameObject()->GetComponentsInChildren<UIWidget>()) {
        Rect r = w->localRect();
        Vector3 c[2] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}};
        for (Vector3& p : c) {
            // Going through world space brings in the scale and offset of each transform between
            // the widget and the parent.
            Vector3 q = parent ? parent->InverseTransformPoint(w->transform()->TransformPoint(p)) : w->transform()->TransformPoint(p);
            // Taking off the child's own position makes the box independent of where the child
            // stands now, so laying out again gives the same result.
            q = q - t->localPosition();
            // The first corner starts the box; growing it from a default rectangle could wrongly
            // include the origin.
            if (!any) { box = {q.x, q.y, 0, 0}; any = true; continue; }
            float x0 = std::fmin(box.xMin(), q.x), y0 = std::fmin(box.yMin(), q.y);
            float x1 = std::fmax(box.xMax(), q.x), y1 = std::fmax(box.yMax(), q.y);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return box;
}
} // namespace

void UITable::Reposition() {
    repositionNow = false;
    std::vector<Transform*> kids = Children();
    std::vector<Rect> sizes;
    for (Transform* c : kids) sizes.push_back(Measure(c));
    int cols = columns > 0 ? columns : 1;
    // Rounds up: 5 children in 2 columns make (5 + 1) / 2 = 3 rows. No children make 0 rows, and
    // rowH still gets one entry.
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    std::vector<float> colW(static_cast<std::size_t>(cols), 0.f), rowH(static_cast<std::size_t>(std::max(rows, 1)), 0.f);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        auto c = static_cast<std::size_t>(static_cast<int>(i) % cols), r = static_cast<std::size_t>(static_cast<int>(i) / cols);
        colW[c] = std::fmax(colW[c], sizes[i].width);
        rowH[r] = std::fmax(rowH[r], sizes[i].height);
    }
    float sign = direction == Direction::Down ? -1.f : 1.f;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        float x = padding.x, y = padding.y;
        // Each earlier column adds its width and the padding on both its sides: with padding 5 and
        // a first column 100 wide, column 1 starts at 5 + 100 + 10 = 115.
        for (int k = 0; k < c; ++k) x += colW[static_cast<std::size_t>(k)] + padding.x * 2.f;
        for (int k = 0; k < r; ++k) y += rowH[static_cast<std::size_t>(k)] + padding.y * 2.f;
        // The child's top-left (bottom-left going up) corner lands on the cell's corner.
        const Rect& b = sizes[i];
        // Shifts by the box's edge because the pivot need not be at the corner: a box from -50 to
        // 50 whose cell starts at 5 puts the child at 55.
        float px = x - b.xMin();
        // Going down, a cell at y 5 and a box whose top is 20 above the pivot give -5 - 20 = -25,
        // which leaves the top edge at -5.
        float py = direction == Direction::Down ? sign * y - b.yMax() : y - b.yMin();
        Vector3 p = kids[i]->localPosition();
        kids[i]->set_localPosition({px, py, p.z});
    }
}

} // namespace dg
