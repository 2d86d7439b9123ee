#pragma once
// Engine-internal: the crowd's grid of agents' boxes on the ground plane, asked for the agents whose boxes share
// a cell with a query box. It answers as Detour's proximity grid does, the same ids in the same order (the rows
// of cells from the lowest, each row's cells from the lowest, each cell's agents from the last added, every agent
// once, at most the count asked for): the crowd keeps the nearest of them, and ties and the cut-off depend on
// that order. The cells are one dense block over the boxes added, filled once all of them are in, so a query
// looks at each cell's agents without walking hash chains; where the boxes lie too far apart for a dense block
// the same questions go to Detour's grid.
#include <cstdint>
#include <vector>

class dtProximityGrid;

namespace dg::nav {

class NeighbourGrid {
public:
    // Room for boxes spanning pool cells in all (Detour's pool: a box past it is kept only in the cells that fit).
    NeighbourGrid(int pool, float cellSize);
    ~NeighbourGrid();
    NeighbourGrid(const NeighbourGrid&) = delete;
    NeighbourGrid& operator=(const NeighbourGrid&) = delete;

    void clear();
    // A box goes in before build; each id once.
    void add(std::uint16_t id, float minx, float miny, float maxx, float maxy);
    // Sorts the boxes into the cells; queries only after it.
    void build();

    // Per-thread scratch for queries: which ids a query has already given.
    struct Scratch {
        std::vector<std::uint32_t> seen;
        std::uint32_t stamp = 0;
    };
    int query(float minx, float miny, float maxx, float maxy, std::uint16_t* ids, int most, Scratch& scratch) const;

    bool dense() const { return dense_; } // for tests: which way the last build went

private:
    struct Box {
        float minx, miny, maxx, maxy;
        int x0, y0, x1, y1;
        int kept; // cells of the box that found room in the pool, in row order
        std::uint16_t id;
    };
    int Cell(float v) const;

    float invCellSize_;
    int pool_;
    std::vector<Box> boxes_;
    int used_ = 0; // pool cells taken by the boxes so far
    std::size_t idEnd_ = 0; // one past the highest id added
    bool dense_ = true;
    int gx0_ = 0, gy0_ = 0, gw_ = 0, gh_ = 0;
    std::vector<int> start_;          // per cell, where its ids begin in ids_ (one more at the end)
    std::vector<std::uint16_t> ids_;  // each cell's ids, the last added first
    std::vector<int> fill_;
    dtProximityGrid* fallback_ = nullptr;
};

} // namespace dg::nav
