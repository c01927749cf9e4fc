// Geometry tables and masks, checked in whichever geometry this test is
// built for.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>

#include "board.h"
#include "core_assert.h"

namespace {

class Board : public ::testing::Test {
  protected:
    void SetUp() override {
        init_tables();
        for (auto& column : board)
            for (signed char& cell : column) cell = 0;
    }
};

bool same_box(int x1, int y1, int x2, int y2) {
    return box_of_x[x1] == box_of_x[x2] && box_of_y[y1] == box_of_y[y2];
}

TEST_F(Board, ValueBitsStartAtBitTwo) {
    EXPECT_EQ(value_bit[1], 4u);
    EXPECT_EQ(value_bit[SIZE], value_mask{1} << (SIZE + 1));
    EXPECT_EQ(all_values, ((value_mask{1} << SIZE) - 1) << 2);
    for (int v = 1; v <= SIZE; ++v) EXPECT_EQ(value_clear[v], ~value_bit[v]);
}

TEST_F(Board, EveryCellStartsWithEveryCandidate) {
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) EXPECT_EQ(candidates_of(x, y), all_values);
}

// Boxes break after every BOX_W-th cell of a line and every BOX_H-th line:
// in the 12x12 build (4 across, 3 down) cells (3,0) and (4,0) differ, and so
// do (0,2) and (0,3).
TEST_F(Board, BoxesBreakAfterBoxWidthAndHeight) {
    for (int i = 0; i + 1 < SIZE; ++i) {
        EXPECT_EQ(same_box(i, 0, i + 1, 0), (i + 1) % BOX_W != 0) << "x " << i;
        EXPECT_EQ(same_box(0, i, 0, i + 1), (i + 1) % BOX_H != 0) << "y " << i;
    }
    for (int i = 0; i < SIZE; ++i) {
        EXPECT_EQ(box_first_x[i], box_of_x[i] * BOX_W);
        EXPECT_EQ(box_first_y[i], box_of_y[i] * BOX_H);
        EXPECT_LE(box_first_x[i], i);
        EXPECT_LT(i, box_first_x[i] + BOX_W);
        EXPECT_LE(box_first_y[i], i);
        EXPECT_LT(i, box_first_y[i] + BOX_H);
    }
}

// A placed value leaves the candidates of exactly the cell's peers: its line,
// its column and its box, less the cell itself.
TEST_F(Board, PlacedValueLeavesExactlyThePeers) {
    const int expected_peers = 3 * (SIZE - 1) - (BOX_W - 1) - (BOX_H - 1);
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            init_tables();
            const int v = (x + y) % SIZE + 1;
            place_value(v, x, y);
            EXPECT_EQ(board[x][y], v);
            int lost = 0;
            for (int px = 0; px < SIZE; ++px)
                for (int py = 0; py < SIZE; ++py) {
                    const bool peer = (px == x || py == y || same_box(px, py, x, y));
                    const bool has_v = (candidates_of(px, py) & value_bit[v]) != 0;
                    EXPECT_EQ(has_v, !peer) << px << "," << py;
                    EXPECT_EQ(std::bitset<32>(candidates_of(px, py)).count(),
                              static_cast<std::size_t>(SIZE - peer));
                    lost += peer && !(px == x && py == y);
                }
            EXPECT_EQ(lost, expected_peers);
        }
}

TEST_F(Board, RemoveUndoesPlaceExactly) {
    place_value(1, 0, 0);
    place_value(2, SIZE - 1, SIZE - 1);
    value_mask rows[SIZE], cols[SIZE], boxes[BOXES_ACROSS][BOXES_DOWN];
    std::copy(std::begin(row_free), std::end(row_free), rows);
    std::copy(std::begin(col_free), std::end(col_free), cols);
    std::copy(&box_free[0][0], &box_free[0][0] + BOXES_ACROSS * BOXES_DOWN, &boxes[0][0]);

    const int x = BOX_W, y = BOX_H;  // an empty cell outside both placed cells' units
    ASSERT_TRUE(candidates_of(x, y) & value_bit[SIZE]);
    place_value(SIZE, x, y);
    remove_value(SIZE, x, y);

    EXPECT_EQ(board[x][y], 0);
    EXPECT_TRUE(std::equal(std::begin(row_free), std::end(row_free), rows));
    EXPECT_TRUE(std::equal(std::begin(col_free), std::end(col_free), cols));
    EXPECT_TRUE(std::equal(&box_free[0][0], &box_free[0][0] + BOXES_ACROSS * BOXES_DOWN, &boxes[0][0]));
}

// Where asserts are on, the core stops at a broken precondition instead of
// corrupting its masks: a value placed twice in one line is no candidate the
// second time.
#if ZIFRA_ASSERTS_ON
TEST_F(Board, PlacingANonCandidateAborts) {
    place_value(1, 0, 0);
    EXPECT_DEATH(place_value(1, SIZE - 1, 0), "core precondition failed");
    EXPECT_DEATH(remove_value(2, 0, 0), "core precondition failed");
}
#endif

}  // namespace
