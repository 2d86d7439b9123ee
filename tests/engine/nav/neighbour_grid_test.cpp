// The crowd's neighbour grid answers every query as Detour's proximity grid does: the same ids in the same order,
// cut off at the same count, for crowds packed in a few cells, spread over many, larger than the pool holds and
// past the cell numbers Detour keeps apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <DetourProximityGrid.h>

#include "engine/nav/NeighbourGrid.h"

namespace {

struct Layout {
    std::string name;
    int boxes;
    float spread;    // boxes' centres within +-spread on both axes
    float radius;    // half a box's side, up to
    int pool;        // cells the grids have room for
    float cellSize;
    bool own;        // whether our own cells answer (else Detour's grid)
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class NeighbourGridTest : public ::testing::TestWithParam<Layout> {};

TEST_P(NeighbourGridTest, GivesDetoursIdsInDetoursOrder) {
    const Layout& l = GetParam();
    dtProximityGrid* detour = dtAllocProximityGrid();
    ASSERT_TRUE(detour->init(l.pool, l.cellSize));
    dg::nav::NeighbourGrid ours(l.pool, l.cellSize);
    dg::nav::NeighbourGrid::Scratch scratch;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-l.spread, l.spread), size(0.05f, l.radius);
    // Two fills in a row: the grid is cleared and filled again as the crowd does each step.
    for (int fill = 0; fill < 2; ++fill) {
        detour->clear();
        ours.clear();
        for (int i = 0; i < l.boxes; ++i) {
            const float x = at(rng), y = at(rng), r = size(rng);
            detour->addItem(static_cast<unsigned short>(i), x - r, y - r, x + r, y + r);
            ours.add(static_cast<std::uint16_t>(i), x - r, y - r, x + r, y + r);
        }
        // Two boxes on one spot, and one exactly on cell edges.
        detour->addItem(static_cast<unsigned short>(l.boxes), 0.f, 0.f, l.cellSize, l.cellSize);
        ours.add(static_cast<std::uint16_t>(l.boxes), 0.f, 0.f, l.cellSize, l.cellSize);
        detour->addItem(static_cast<unsigned short>(l.boxes + 1), 0.f, 0.f, l.cellSize, l.cellSize);
        ours.add(static_cast<std::uint16_t>(l.boxes + 1), 0.f, 0.f, l.cellSize, l.cellSize);
        ours.build();
        EXPECT_EQ(ours.ownCells(), l.own);

        std::uniform_real_distribution<float> range(0.f, l.cellSize * 4.f);
        for (int q = 0; q < 400; ++q) {
            const float x = q == 0 ? 0.f : at(rng) * 1.2f, y = q == 0 ? 0.f : at(rng) * 1.2f, r = range(rng);
            for (int most : {32, 6, 1}) {
                std::vector<unsigned short> want(static_cast<std::size_t>(most));
                std::vector<std::uint16_t> got(static_cast<std::size_t>(most));
                const int nw = detour->queryItems(x - r, y - r, x + r, y + r, want.data(), most);
                const int ng = ours.query(x - r, y - r, x + r, y + r, got.data(), most, scratch);
                ASSERT_EQ(ng, nw) << "fill " << fill << " query " << q << " most " << most;
                for (int k = 0; k < nw; ++k) ASSERT_EQ(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]) << "query " << q << " place " << k;
            }
        }
    }
    dtFreeProximityGrid(detour);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NeighbourGridTest,
    ::testing::Values(
        // A packed crowd: every query is cut off at the count asked for.
        Layout{"Packed", 120, 3.f, 0.4f, 480, 1.2f, true},
        // A crowd spread over a hospital's floors, with negative cells.
        Layout{"Spread", 200, 60.f, 0.5f, 800, 1.5f, true},
        // Spread over thousands of cells a side: each query finds one or two.
        Layout{"Scattered", 60, 9000.f, 0.5f, 240, 1.5f, true},
        // Boxes larger than a cell: the pool fills and the last boxes keep only their first cells.
        Layout{"PoolFull", 80, 8.f, 2.5f, 120, 1.0f, true},
        // Past the cell numbers Detour's grid keeps apart: Detour's grid answers.
        Layout{"FarApart", 40, 60000.f, 0.5f, 160, 1.5f, false}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

// A place that is not a number, or lies past any cell, neither overflows a box's span nor makes a query walk the
// cells between it and the crowd: such a box goes to Detour's grid, and a query reads only the cells the boxes took.
TEST(NeighbourGrid, PlacesPastEveryCellStayBounded) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    dg::nav::NeighbourGrid::Scratch scratch;
    struct Box {
        const char* name;
        float minx, miny, maxx, maxy;
    };
    for (const Box& b : {Box{"not a number", nan, 0.f, 1.f, 1.f}, Box{"minus infinity", -inf, 0.f, 1.f, 1.f},
                         Box{"far out", -1e30f, -1e30f, 1e30f, 1e30f}}) {
        dg::nav::NeighbourGrid grid(64, 1.5f);
        grid.add(0, -0.5f, -0.5f, 0.5f, 0.5f);
        grid.add(1, b.minx, b.miny, b.maxx, b.maxy);
        grid.build();
        EXPECT_FALSE(grid.ownCells()) << b.name << ": Detour's grid takes it";
    }
    dg::nav::NeighbourGrid grid(64, 1.5f);
    for (int i = 0; i < 5; ++i) grid.add(static_cast<std::uint16_t>(i), i * 3.f, 0.f, i * 3.f + 1.f, 1.f);
    grid.build();
    ASSERT_TRUE(grid.ownCells());
    std::uint16_t ids[8];
    EXPECT_EQ(grid.query(-inf, -inf, inf, inf, ids, 8, scratch), 5) << "every box once";
    EXPECT_EQ(grid.query(nan, nan, nan, nan, ids, 8, scratch), 0);
    EXPECT_EQ(grid.query(-1e30f, -1e30f, 1e30f, 1e30f, ids, 8, scratch), 5);
}

} // namespace
