#pragma once
// Engine-internal: the crowd's grid of agents' boxes on the ground plane, asked for the agents whose boxes share
// a cell with a query box. It answers as Detour's proximity grid does, the same ids in the same order (the rows
// of cells from the lowest, each row's cells from the lowest, each cell's agents from the last added, every agent
// once, at most the count asked for): the crowd keeps the nearest of them, and ties and the cut-off depend on
// that order. Once all boxes are in, each cell's agents are laid out together and the cells found by an open
// hash of their numbers, so a query reads each cell's agents in one run instead of walking a chain shared with
// other cells; the filling costs a step as much as the boxes' cells, however far apart they lie. Boxes whose
// cell numbers go past what Detour's grid keeps apart (it stores them in 16 bits) go to Detour's grid instead.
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

    bool ownCells() const { return own_; } // for tests: whether the last build answers from our own cells

private:
    struct Box {
        float minx, miny, maxx, maxy;
        int x0, y0, x1, y1;
        int kept; // cells of the box that found room in the pool, in row order
        std::uint16_t id;
    };
    int CellOf(float v) const;

    float invCellSize_;
    int pool_;
    std::vector<Box> boxes_;
    int used_ = 0; // pool cells taken by the boxes so far
    std::size_t idEnd_ = 0; // one past the highest id added
    bool own_ = true;
    struct Cell {
        int x, y;
        int start, count; // its ids in ids_
        std::uint32_t gen; // the build it belongs to (older: an empty place)
    };
    int Find(int x, int y) const;
    std::vector<Cell> cells_;         // the open hash, a power of two at least twice the pool
    std::uint32_t gen_ = 0;
    std::vector<int> taken_;          // the places in cells_ this build used, in the order first met
    int minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1; // the span of the cells this build filled
    std::vector<std::uint16_t> ids_;  // each cell's ids, the last added first
    dtProximityGrid* fallback_ = nullptr;
};

} // namespace dg::nav
