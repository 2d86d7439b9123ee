#pragma once
// The 2D kit's grids and tables place their active children's local positions, starting at the origin and
// running right and down. A grid has fixed cells (cellWidth x cellHeight) in lines of maxPerLine (0: one
// line), arranged Horizontal (rows) or Vertical (columns). A table measures each child by the widgets under it
// and lays them in `columns` columns (0: one column) with `padding` around each, a column as wide and a row as tall
// as its largest child. Both sort by name when asked, and lay out at their start and when repositionNow is set
// (Reposition does it at once).
#include "engine/ui/UISystem.h"

namespace dg {

class UIGridBase : public UILayoutController {
public:
    enum class Sorting { None, Alphabetic };

    bool hideInactive = true;
    Sorting sorting = Sorting::None;
    bool repositionNow = true;

    void LayoutChildren() override;
    virtual void Reposition() = 0;

protected:
    static void DescribeBase(Fields& f);
    std::vector<Transform*> Children() const;
};

class UIGrid : public UIGridBase {
public:
    enum class Arrangement { Horizontal, Vertical };

    static void Describe(Fields& f);
    void Reposition() override;

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200.f;
    float cellHeight = 200.f;
    int maxPerLine = 0;
};

class UITable : public UIGridBase {
public:
    enum class Direction { Down, Up };

    static void Describe(Fields& f);
    void Reposition() override;

    int columns = 0;
    Direction direction = Direction::Down;
    Vector2 padding;
};

} // namespace dg

DG_ENUM_NAMES(dg::UIGridBase::Sorting, {"None", dg::UIGridBase::Sorting::None}, {"Alphabetic", dg::UIGridBase::Sorting::Alphabetic});
DG_ENUM_NAMES(dg::UIGrid::Arrangement, {"Horizontal", dg::UIGrid::Arrangement::Horizontal},
              {"Vertical", dg::UIGrid::Arrangement::Vertical});
DG_ENUM_NAMES(dg::UITable::Direction, {"Down", dg::UITable::Direction::Down}, {"Up", dg::UITable::Direction::Up});
