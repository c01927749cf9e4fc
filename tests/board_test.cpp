// Geometry tables and masks, checked in whichever geometry this test is
// built for. The layout is checked against drawings of each program's grid,
// not against the build constants the tables are made from, so that a
// program built with boxes of the wrong shape fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <vector>

#include "board.h"
#include "cell_tables.h"
#include "core_assert.h"
#include "test_geometry.h"

namespace {

using namespace zifra::core;
using tables_type = cell_tables<G>;
constexpr const tables_type& tables = cell_tables_of<G>;
constexpr int UNITS = tables_type::UNITS;
int cell_index(int x, int y) { return tables_type::cell_index(x, y); }

// Each program's grid, its boxes 3 across by 2 down, 3 by 3, 4 across by 3
// down, 4 by 4 and 5 by 5: every cell is drawn as the letter of its box, boxes
// lettered from the top left, across first.
struct drawn_layout {
    int size, box_w, box_h;
    const char* lines[25];
};

// clang-format off
const drawn_layout layouts[] = {
    {6, 3, 2, {
        "aaabbb",
        "aaabbb",
        "cccddd",
        "cccddd",
        "eeefff",
        "eeefff"}},
    {9, 3, 3, {
        "aaabbbccc",
        "aaabbbccc",
        "aaabbbccc",
        "dddeeefff",
        "dddeeefff",
        "dddeeefff",
        "ggghhhiii",
        "ggghhhiii",
        "ggghhhiii"}},
    {12, 4, 3, {
        "aaaabbbbcccc",
        "aaaabbbbcccc",
        "aaaabbbbcccc",
        "ddddeeeeffff",
        "ddddeeeeffff",
        "ddddeeeeffff",
        "gggghhhhiiii",
        "gggghhhhiiii",
        "gggghhhhiiii",
        "jjjjkkkkllll",
        "jjjjkkkkllll",
        "jjjjkkkkllll"}},
    {16, 4, 4, {
        "aaaabbbbccccdddd",
        "aaaabbbbccccdddd",
        "aaaabbbbccccdddd",
        "aaaabbbbccccdddd",
        "eeeeffffgggghhhh",
        "eeeeffffgggghhhh",
        "eeeeffffgggghhhh",
        "eeeeffffgggghhhh",
        "iiiijjjjkkkkllll",
        "iiiijjjjkkkkllll",
        "iiiijjjjkkkkllll",
        "iiiijjjjkkkkllll",
        "mmmmnnnnoooopppp",
        "mmmmnnnnoooopppp",
        "mmmmnnnnoooopppp",
        "mmmmnnnnoooopppp"}},
    {25, 5, 5, {
        "aaaaabbbbbcccccdddddeeeee",
        "aaaaabbbbbcccccdddddeeeee",
        "aaaaabbbbbcccccdddddeeeee",
        "aaaaabbbbbcccccdddddeeeee",
        "aaaaabbbbbcccccdddddeeeee",
        "fffffggggghhhhhiiiiijjjjj",
        "fffffggggghhhhhiiiiijjjjj",
        "fffffggggghhhhhiiiiijjjjj",
        "fffffggggghhhhhiiiiijjjjj",
        "fffffggggghhhhhiiiiijjjjj",
        "kkkkklllllmmmmmnnnnnooooo",
        "kkkkklllllmmmmmnnnnnooooo",
        "kkkkklllllmmmmmnnnnnooooo",
        "kkkkklllllmmmmmnnnnnooooo",
        "kkkkklllllmmmmmnnnnnooooo",
        "pppppqqqqqrrrrrsssssttttt",
        "pppppqqqqqrrrrrsssssttttt",
        "pppppqqqqqrrrrrsssssttttt",
        "pppppqqqqqrrrrrsssssttttt",
        "pppppqqqqqrrrrrsssssttttt",
        "uuuuuvvvvvwwwwwxxxxxyyyyy",
        "uuuuuvvvvvwwwwwxxxxxyyyyy",
        "uuuuuvvvvvwwwwwxxxxxyyyyy",
        "uuuuuvvvvvwwwwwxxxxxyyyyy",
        "uuuuuvvvvvwwwwwxxxxxyyyyy"}},
};
// clang-format on

const drawn_layout* layout_of_this_build() {
    for (const drawn_layout& layout : layouts)
        if (layout.size == SIZE) return &layout;
    return nullptr;
}

// The box of a cell as drawn, numbered from 0 like its letter.
int drawn_box(int x, int y) { return layout_of_this_build()->lines[y][x] - 'a'; }
bool drawn_same_box(int x1, int y1, int x2, int y2) { return drawn_box(x1, y1) == drawn_box(x2, y2); }

// An empty board, every value free.
class Board : public ::testing::Test {
  protected:
    board<G> b;

    void SetUp() override { clear(); }
    void clear() {
        for (auto& column : b.cells)
            for (signed char& cell : column) cell = 0;
        b.free_every_value();
    }
};

// Whether two cells share a box, as the tables say.
bool same_box(int x1, int y1, int x2, int y2) {
    return tables.units_of_cell[cell_index(x1, y1)].box == tables.units_of_cell[cell_index(x2, y2)].box;
}

TEST(Layout, BuildIsOneOfTheDrawnGrids) {
    const drawn_layout* layout = layout_of_this_build();
    ASSERT_NE(layout, nullptr) << "no drawing of a " << SIZE << "x" << SIZE << " grid";
    EXPECT_EQ(BOX_W, layout->box_w);
    EXPECT_EQ(BOX_H, layout->box_h);
    for (int y = 0; y < SIZE; ++y) {
        ASSERT_NE(layout->lines[y], nullptr) << "line " << y;
        ASSERT_EQ(std::strlen(layout->lines[y]), static_cast<std::size_t>(SIZE)) << "line " << y;
        for (int x = 0; x < SIZE; ++x) {
            ASSERT_GE(drawn_box(x, y), 0);
            ASSERT_LT(drawn_box(x, y), SIZE);
        }
    }
}

// The tables say of every two cells whether they share a box as the
// drawing does, and number the boxes as its letters; the board's masks of a
// box are those of the drawn box.
TEST_F(Board, BoxesAreTheDrawnOnes) {
    ASSERT_NE(layout_of_this_build(), nullptr);
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            int box = drawn_box(x, y);
            EXPECT_EQ(tables.units_of_cell[cell_index(x, y)].box, 2 * SIZE + box) << x << "," << y;
            EXPECT_EQ(tables_type::box_unit(x, y), 2 * SIZE + box) << x << "," << y;
            for (int x2 = 0; x2 < SIZE; ++x2)
                for (int y2 = 0; y2 < SIZE; ++y2)
                    ASSERT_EQ(same_box(x, y, x2, y2), drawn_same_box(x, y, x2, y2))
                        << x << "," << y << " and " << x2 << "," << y2;
        }
}

// The unit tables hold the drawn lines, columns and boxes: a box's cells
// across, then down.
TEST(Layout, UnitsAreTheDrawnOnes) {
    ASSERT_NE(layout_of_this_build(), nullptr);
    for (int i = 0; i < SIZE; ++i)
        for (int j = 0; j < SIZE; ++j) {
            EXPECT_EQ(tables.unit_cells[i][j], cell_index(j, i)) << "line " << i;
            EXPECT_EQ(tables.unit_cells[SIZE + i][j], cell_index(i, j)) << "column " << i;
            EXPECT_EQ(tables.units_of_cell[cell_index(j, i)].line, i);
            EXPECT_EQ(tables.units_of_cell[cell_index(i, j)].column, SIZE + i);
        }
    for (int box = 0; box < SIZE; ++box) {
        std::vector<int> drawn;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (drawn_box(x, y) == box) drawn.push_back(cell_index(x, y));
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(SIZE)) << "box " << box;
        std::vector<int> table(tables.unit_cells[2 * SIZE + box], tables.unit_cells[2 * SIZE + box] + SIZE);
        EXPECT_EQ(table, drawn) << "box " << box;
        for (int cell : drawn) EXPECT_EQ(tables.units_of_cell[cell].box, 2 * SIZE + box);
    }
}

// A cell's places lead back to it through unit_cells, and the crossings are
// where the drawn boxes meet the lines and columns.
TEST(Layout, PlacesAndCrossingsMatchTheUnits) {
    ASSERT_NE(layout_of_this_build(), nullptr);
    auto in_unit = [](int cell, int u) {
        const cell_units& units = tables.units_of_cell[cell];
        return units.line == u || units.column == u || units.box == u;
    };
    // The places of unit u whose cells lie in unit w.
    auto places_within = [&](int u, int w) {
        place_mask m = 0;
        for (int j = 0; j < SIZE; ++j)
            if (in_unit(tables.unit_cells[u][j], w)) m |= place_mask{1} << j;
        return m;
    };
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            const cell_units& units = tables.units_of_cell[cell];
            const int own_units[3] = {units.line, units.column, units.box};
            for (int k : {IN_LINE, IN_COLUMN, IN_BOX}) {
                const unit_place& place = tables.places_of_cell[cell][k];
                ASSERT_EQ(place.unit, own_units[k]) << x << "," << y;
                ASSERT_EQ(std::bitset<32>(place.bit).count(), 1u) << x << "," << y;
                EXPECT_EQ(tables.unit_cells[place.unit][std::countr_zero(place.bit)], cell) << x << "," << y;
            }
            const cell_crossings& cross = tables.crossings_of_cell[cell];
            EXPECT_EQ(cross.on_line, places_within(units.line, units.box)) << x << "," << y;
            EXPECT_EQ(cross.on_column, places_within(units.column, units.box)) << x << "," << y;
            place_mask box_places = (place_mask{1} << SIZE) - 1;
            place_mask off_lines =
                box_places & ~places_within(units.box, units.line) & ~places_within(units.box, units.column);
            EXPECT_EQ(cross.box_off_lines & box_places, off_lines) << x << "," << y;
        }
    for (int u = 0; u < UNITS; ++u)
        for (int j = 0; j < SIZE; ++j)
            for (const unit_crossing& c : tables.crossings_at[u][j]) {
                if (c.here == 0) {
                    EXPECT_LT(u, 2 * SIZE) << "a box crosses a line and a column at each place";
                    continue;
                }
                EXPECT_TRUE(c.here >> j & 1) << u << "," << j;
                EXPECT_TRUE(in_unit(tables.unit_cells[u][j], c.unit)) << u << "," << j;
                EXPECT_EQ(c.here, places_within(u, c.unit)) << u << "," << j;
                EXPECT_EQ(c.there, places_within(c.unit, u)) << u << "," << j;
            }
}

// A few cells of the 12x12 grid (boxes 4 across, 3 down), written out:
// boxes break after every 4th cell of a line and every 3rd line.
TEST_F(Board, TwelveByTwelveBoxesBreakAfterFourCellsAndThreeLines) {
    if (SIZE != 12) GTEST_SKIP() << "a 12x12 grid only";
    struct pair {
        int x1, y1, x2, y2;
        bool shared;
    };
    const pair pairs[] = {
        {3, 0, 4, 0, false},  {0, 2, 0, 3, false},  {0, 0, 3, 2, true},   {4, 0, 7, 2, true},
        {7, 5, 8, 5, false},  {4, 3, 7, 5, true},   {8, 9, 11, 11, true}, {11, 8, 11, 9, false},
        {2, 3, 2, 5, true},   {2, 5, 2, 6, false},  {0, 0, 0, 3, false},  {8, 6, 11, 8, true},
    };
    for (const pair& p : pairs)
        EXPECT_EQ(same_box(p.x1, p.y1, p.x2, p.y2), p.shared)
            << "(" << p.x1 << "," << p.y1 << ") and (" << p.x2 << "," << p.y2 << ")";
}

TEST_F(Board, ValueBitsStartAtBitTwo) {
    EXPECT_EQ(value_bit(1), 4u);
    EXPECT_EQ(value_bit(SIZE), value_mask{1} << (SIZE + 1));
    EXPECT_EQ(board<G>::ALL_VALUES, ((value_mask{1} << SIZE) - 1) << 2);
    for (int v = 1; v <= SIZE; ++v) EXPECT_EQ(lowest_value(value_bit(v)), v);
}

TEST_F(Board, EveryCellStartsWithEveryCandidate) {
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) EXPECT_EQ(b.candidates_of(x, y), board<G>::ALL_VALUES);
}

// A placed value leaves the candidates of exactly the cell's peers: its line,
// its column and its box, less the cell itself.
TEST_F(Board, PlacedValueLeavesExactlyThePeers) {
    const drawn_layout* layout = layout_of_this_build();
    ASSERT_NE(layout, nullptr);
    const int expected_peers = 3 * (SIZE - 1) - (layout->box_w - 1) - (layout->box_h - 1);
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            clear();
            const int v = (x + y) % SIZE + 1;
            b.place_value(v, x, y);
            EXPECT_EQ(b.cells[x][y], v);
            int lost = 0;
            for (int px = 0; px < SIZE; ++px)
                for (int py = 0; py < SIZE; ++py) {
                    const bool peer = (px == x || py == y || drawn_same_box(px, py, x, y));
                    const bool has_v = (b.candidates_of(px, py) & value_bit(v)) != 0;
                    EXPECT_EQ(has_v, !peer) << px << "," << py;
                    EXPECT_EQ(std::bitset<32>(b.candidates_of(px, py)).count(),
                              static_cast<std::size_t>(SIZE - peer));
                    lost += peer && !(px == x && py == y);
                }
            EXPECT_EQ(lost, expected_peers);
        }
}

TEST_F(Board, RemoveUndoesPlaceExactly) {
    b.place_value(1, 0, 0);
    b.place_value(2, SIZE - 1, SIZE - 1);
    const board<G> before = b;

    const int x = BOX_W, y = BOX_H;  // an empty cell outside both placed cells' units
    ASSERT_TRUE(b.candidates_of(x, y) & value_bit(SIZE));
    b.place_value(SIZE, x, y);
    b.remove_value(SIZE, x, y);

    EXPECT_EQ(b.cells[x][y], 0);
    EXPECT_TRUE(std::equal(std::begin(b.row_free), std::end(b.row_free), before.row_free));
    EXPECT_TRUE(std::equal(std::begin(b.col_free), std::end(b.col_free), before.col_free));
    EXPECT_TRUE(std::equal(&b.box_free[0][0], &b.box_free[0][0] + BOXES_ACROSS * BOXES_DOWN, &before.box_free[0][0]));
}

// Where asserts are on, the core stops at a broken precondition instead of
// corrupting its masks: a value placed twice in one line is no candidate the
// second time.
#if ZIFRA_ASSERTS_ON
TEST_F(Board, PlacingANonCandidateAborts) {
    b.place_value(1, 0, 0);
    EXPECT_DEATH(b.place_value(1, SIZE - 1, 0), "core precondition failed");
    EXPECT_DEATH(b.remove_value(2, 0, 0), "core precondition failed");
}
#endif

}  // namespace
