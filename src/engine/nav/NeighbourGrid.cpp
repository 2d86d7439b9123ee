#include "engine/nav/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

#include <DetourProximityGrid.h>

namespace dg::nav {

namespace {
// Cell numbers Detour's grid keeps apart (it stores them in 16 bits).
constexpr int kCellRange = 30000;
// Where a cell number is held when the coordinate's cell lies farther out (or is not a number): well past what
// the grid keeps apart, so such a box goes to Detour's grid as before, and two of them never overflow a span.
constexpr float kCellLimit = 1 << 29;

std::uint32_t Hash(int x, int y) {
    return (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
}
} // namespace

NeighbourGrid::NeighbourGrid(int pool, float cellSize) : invCellSize_(1.0f / cellSize), pool_(pool) {
    boxes_.reserve(static_cast<std::size_t>(pool));
    ids_.reserve(static_cast<std::size_t>(pool));
    std::size_t size = 64;
    while (size < static_cast<std::size_t>(pool) * 2) size *= 2;
    cells_.assign(size, Cell{0, 0, 0, 0, 0});
    fallback_ = dtAllocProximityGrid();
    fallback_->init(pool, cellSize);
}

NeighbourGrid::~NeighbourGrid() { dtFreeProximityGrid(fallback_); }

// As Detour's grid numbers cells: the same product, the same floor (held to the limit past it, NaN at its low end).
int NeighbourGrid::CellOf(float v) const {
    const float f = std::floor(v * invCellSize_);
    if (!(f > -kCellLimit)) return static_cast<int>(-kCellLimit);
    return static_cast<int>(std::min(f, kCellLimit));
}

void NeighbourGrid::clear() {
    boxes_.clear();
    used_ = 0;
    idEnd_ = 0;
}

void NeighbourGrid::add(std::uint16_t id, float minx, float miny, float maxx, float maxy) {
    Box b{minx, miny, maxx, maxy, CellOf(minx), CellOf(miny), CellOf(maxx), CellOf(maxy), 0, id};
    const long cells = b.x1 < b.x0 || b.y1 < b.y0 ? 0L : (long{b.x1} - b.x0 + 1) * (long{b.y1} - b.y0 + 1);
    b.kept = static_cast<int>(std::min<long>(cells, pool_ - used_));
    used_ += b.kept;
    boxes_.push_back(b);
    idEnd_ = std::max<std::size_t>(idEnd_, std::size_t{id} + 1);
}

// The place of cell (x, y) in this build, or -1.
int NeighbourGrid::Find(int x, int y) const {
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = Hash(x, y) & mask;; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.gen != gen_) return -1;
        if (c.x == x && c.y == y) return static_cast<int>(i);
    }
}

void NeighbourGrid::build() {
    own_ = true;
    for (const Box& b : boxes_) {
        if (b.kept && (b.x0 < -kCellRange || b.y0 < -kCellRange || b.x1 > kCellRange || b.y1 > kCellRange)) own_ = false;
    }
    if (!own_) {
        // Past the cell numbers Detour's grid keeps apart: its grid takes the boxes as they came.
        fallback_->clear();
        for (const Box& b : boxes_) fallback_->addItem(b.id, b.minx, b.miny, b.maxx, b.maxy);
        return;
    }
    if (++gen_ == 0) {
        for (Cell& c : cells_) c.gen = 0;
        gen_ = 1;
    }
    taken_.clear();
    // The span of the cells the boxes take: a query looks no further (no cell outside it holds an id).
    minX_ = minY_ = kCellRange + 1;
    maxX_ = maxY_ = -kCellRange - 1;
    for (const Box& b : boxes_) {
        if (!b.kept) continue;
        minX_ = std::min(minX_, b.x0);
        minY_ = std::min(minY_, b.y0);
        maxX_ = std::max(maxX_, b.x1);
        maxY_ = std::max(maxY_, b.y1);
    }
    const std::size_t mask = cells_.size() - 1;
    // A box's cells in Detour's order (rows, then cells in a row), as many as found room in the pool.
    auto eachCell = [](const Box& b, auto&& fn) {
        int left = b.kept;
        for (int y = b.y0; y <= b.y1 && left > 0; ++y) {
            for (int x = b.x0; x <= b.x1 && left > 0; ++x, --left) fn(x, y);
        }
    };
    for (const Box& b : boxes_) {
        eachCell(b, [&](int x, int y) {
            std::size_t i = Hash(x, y) & mask;
            while (cells_[i].gen == gen_ && !(cells_[i].x == x && cells_[i].y == y)) i = (i + 1) & mask;
            Cell& c = cells_[i];
            if (c.gen != gen_) {
                c = Cell{x, y, 0, 0, gen_};
                taken_.push_back(static_cast<int>(i));
            }
            ++c.count;
        });
    }
    int at = 0;
    for (int i : taken_) {
        Cell& c = cells_[static_cast<std::size_t>(i)];
        c.start = at;
        at += c.count;
        c.count = 0; // counted again as the ids go in
    }
    ids_.resize(static_cast<std::size_t>(at));
    // Detour puts each new item at the head of its cell's list: the last added comes first.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        eachCell(*it, [&](int x, int y) {
            Cell& c = cells_[static_cast<std::size_t>(Find(x, y))];
            ids_[static_cast<std::size_t>(c.start + c.count++)] = it->id;
        });
    }
}

int NeighbourGrid::query(float minx, float miny, float maxx, float maxy, std::uint16_t* ids, int most,
                         Scratch& scratch) const {
    if (!own_) return fallback_->queryItems(minx, miny, maxx, maxy, ids, most);
    if (taken_.empty()) return 0;
    const int qx0 = std::max(CellOf(minx), minX_), qy0 = std::max(CellOf(miny), minY_);
    const int qx1 = std::min(CellOf(maxx), maxX_), qy1 = std::min(CellOf(maxy), maxY_);
    // An id is given once: the stamp marks the ids this query has given.
    if (scratch.seen.size() < idEnd_) scratch.seen.assign(idEnd_ + 64, 0);
    if (++scratch.stamp == 0) {
        std::fill(scratch.seen.begin(), scratch.seen.end(), 0);
        scratch.stamp = 1;
    }
    const std::uint32_t stamp = scratch.stamp;
    std::uint32_t* seen = scratch.seen.data();
    int n = 0;
    for (int y = qy0; y <= qy1; ++y) {
        for (int x = qx0; x <= qx1; ++x) {
            const int at = Find(x, y);
            if (at < 0) continue;
            const Cell& c = cells_[static_cast<std::size_t>(at)];
            for (int k = c.start, e = c.start + c.count; k < e; ++k) {
                const std::uint16_t id = ids_[static_cast<std::size_t>(k)];
                if (seen[id] == stamp) continue;
                if (n >= most) return n;
                seen[id] = stamp;
                ids[n++] = id;
            }
        }
    }
    return n;
}

} // namespace dg::nav
