#include "deduce.h"

#include <cstdio>
#include <cstdlib>

#include "board.h"
#include "grid_output.h"
#include "messages.h"

unsigned char pending[CELLS][2];
int pending_left;

namespace {

// Scans the cells column by column, placing the givens and listing the empty
// cells; returns how many are empty. A given that is not a candidate clashes
// with one placed before it in this order, so the message names the later of
// the two, and the grid is shown as it was read.
int load_givens() {
    int count = 0;
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            int v = board[x][y];
            if (v == 0) {
                pending[count][0] = static_cast<unsigned char>(x);
                pending[count][1] = static_cast<unsigned char>(y);
                ++count;
            } else if (candidates_of(x, y) & value_bit[v]) {
                place_value(v, x, y);
            } else {
                std::fprintf(stderr, text::clashing_given, x + 1, y + 1, v);
                print_board();
                std::exit(1);
            }
        }
    return count;
}

}  // namespace

int lone_candidate(int x, int y) {
    value_mask m = candidates_of(x, y);
    for (int v = 1; v <= SIZE; ++v)
        if (m == value_bit[v]) return v;
    return 0;
}

namespace {

// Adds an open cell's candidates to the values seen once and twice or more.
void tally(int x, int y, value_mask& once, value_mask& twice) {
    if (board[x][y] != 0) return;
    value_mask m = candidates_of(x, y);
    twice |= once & m;
    once |= m;
}

}  // namespace

// The values with a single open place in the column, the line or the box of
// the cell are found for all values at once; the smallest candidate among
// them is the one the rule names.
int hidden_single(int x, int y) {
    value_mask column_once = 0, column_twice = 0, line_once = 0, line_twice = 0;
    for (int k = 0; k < SIZE; ++k) {
        tally(x, k, column_once, column_twice);
        tally(k, y, line_once, line_twice);
    }
    value_mask box_once = 0, box_twice = 0;
    for (int bx = box_first_x[x]; bx < box_first_x[x] + BOX_W; ++bx)
        for (int by = box_first_y[y]; by < box_first_y[y] + BOX_H; ++by)
            tally(bx, by, box_once, box_twice);
    value_mask single = (column_once & ~column_twice) | (line_once & ~line_twice) |
                        (box_once & ~box_twice);
    value_mask m = candidates_of(x, y) & single;
    for (int v = 1; v <= SIZE; ++v)
        if (m & value_bit[v]) return v;
    return 0;
}

// Each pass walks the open cells in order and compacts the list in place;
// a value placed early in a pass is seen by the cells after it.
int deduce() {
    int count = load_givens();
    if (count == 0) fail("%s", text::no_empty_cell);
    for (;;) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            int x = pending[i][0];
            int y = pending[i][1];
            int v = lone_candidate(x, y);
            if (v == 0) v = hidden_single(x, y);
            if (v != 0) {
                place_value(v, x, y);
            } else {
                pending[kept][0] = pending[i][0];
                pending[kept][1] = pending[i][1];
                ++kept;
            }
        }
        if (kept == count) {
            pending_left = kept;
            return 0;
        }
        count = kept;
        if (count == 0) return 1;
    }
}
