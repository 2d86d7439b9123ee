#include "engine/nav/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

#include <DetourProximityGrid.h>

namespace dg::nav {

namespace {
// Cell numbers Detour's grid keeps apart (it stores them in 16 bits), and the fewest cells a dense block may
// always have (beyond that, eight a pool place).
constexpr int kCellRange = 30000;
constexpr long kMinDenseCells = 16384;
} // namespace

NeighbourGrid::NeighbourGrid(int pool, float cellSize) : invCellSize_(1.0f / cellSize), pool_(pool) {
    boxes_.reserve(static_cast<std::size_t>(pool));
    ids_.reserve(static_cast<std::size_t>(pool));
    fallback_ = dtAllocProximityGrid();
    fallback_->init(pool, cellSize);
}

NeighbourGrid::~NeighbourGrid() { dtFreeProximityGrid(fallback_); }

// As Detour's grid numbers cells: the same product, the same floor.
int NeighbourGrid::Cell(float v) const { return static_cast<int>(std::floor(v * invCellSize_)); }

void NeighbourGrid::clear() {
    boxes_.clear();
    used_ = 0;
    idEnd_ = 0;
}

void NeighbourGrid::add(std::uint16_t id, float minx, float miny, float maxx, float maxy) {
    Box b{minx, miny, maxx, maxy, Cell(minx), Cell(miny), Cell(maxx), Cell(maxy), 0, id};
    const long cells = b.x1 < b.x0 || b.y1 < b.y0 ? 0L : static_cast<long>(b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
    b.kept = static_cast<int>(std::min<long>(cells, pool_ - used_));
    used_ += b.kept;
    boxes_.push_back(b);
    idEnd_ = std::max<std::size_t>(idEnd_, std::size_t{id} + 1);
}

void NeighbourGrid::build() {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool any = false;
    for (const Box& b : boxes_) {
        if (!b.kept) continue;
        if (!any) {
            x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
            any = true;
        }
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    const long w = any ? static_cast<long>(x1) - x0 + 1 : 0;
    const long h = any ? static_cast<long>(y1) - y0 + 1 : 0;
    const bool inRange = !any || (x0 >= -kCellRange && y0 >= -kCellRange && x1 <= kCellRange && y1 <= kCellRange);
    dense_ = inRange && w * h <= std::max(kMinDenseCells, 8L * pool_);
    if (!dense_) {
        // Too far apart for one block: Detour's grid takes the boxes as they came.
        fallback_->clear();
        for (const Box& b : boxes_) fallback_->addItem(b.id, b.minx, b.miny, b.maxx, b.maxy);
        return;
    }
    gx0_ = x0, gy0_ = y0, gw_ = static_cast<int>(w), gh_ = static_cast<int>(h);
    start_.assign(static_cast<std::size_t>(gw_) * static_cast<std::size_t>(gh_) + 1, 0);
    // A box's cells in Detour's order (rows, then cells in a row), as many as found room in the pool.
    auto eachCell = [&](const Box& b, auto&& fn) {
        int left = b.kept;
        for (int y = b.y0; y <= b.y1 && left > 0; ++y) {
            for (int x = b.x0; x <= b.x1 && left > 0; ++x, --left) fn((y - gy0_) * gw_ + (x - gx0_));
        }
    };
    for (const Box& b : boxes_) eachCell(b, [&](int c) { ++start_[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    ids_.resize(static_cast<std::size_t>(start_.back()));
    fill_.assign(start_.begin(), start_.end() - 1);
    // Detour puts each new item at the head of its cell's list: the last added comes first.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        eachCell(*it, [&](int c) { ids_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(c)]++)] = it->id; });
    }
}

int NeighbourGrid::query(float minx, float miny, float maxx, float maxy, std::uint16_t* ids, int most,
                         Scratch& scratch) const {
    if (!dense_) return fallback_->queryItems(minx, miny, maxx, maxy, ids, most);
    if (gw_ == 0) return 0;
    const int qx0 = std::max(Cell(minx), gx0_), qy0 = std::max(Cell(miny), gy0_);
    const int qx1 = std::min(Cell(maxx), gx0_ + gw_ - 1), qy1 = std::min(Cell(maxy), gy0_ + gh_ - 1);
    if (qx1 < qx0 || qy1 < qy0) return 0;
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
        const int* row = start_.data() + (y - gy0_) * gw_;
        for (int x = qx0 - gx0_; x <= qx1 - gx0_; ++x) {
            for (int k = row[x], e = row[x + 1]; k < e; ++k) {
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
