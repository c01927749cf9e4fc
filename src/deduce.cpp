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

// The values with a single open place in column x, line y or box (bx, by).
value_mask singles_in_column(int x) {
    value_mask once = 0, twice = 0;
    for (int k = 0; k < SIZE; ++k) tally(x, k, once, twice);
    return once & ~twice;
}

value_mask singles_in_line(int y) {
    value_mask once = 0, twice = 0;
    for (int k = 0; k < SIZE; ++k) tally(k, y, once, twice);
    return once & ~twice;
}

value_mask singles_in_box(int bx, int by) {
    value_mask once = 0, twice = 0;
    for (int x = bx * BOX_W; x < (bx + 1) * BOX_W; ++x)
        for (int y = by * BOX_H; y < (by + 1) * BOX_H; ++y) tally(x, y, once, twice);
    return once & ~twice;
}

int smallest_value(value_mask m) {
    for (int v = 1; v <= SIZE; ++v)
        if (m & value_bit[v]) return v;
    return 0;
}

// Between two placements of a pass the grid does not change, so each unit's
// singles are worked out once and kept until the next placement (a pass
// mostly walks cells it cannot fill).
struct kept_singles {
    value_mask singles;
    int placement;  // the placement count when worked out; -1: never
};
kept_singles column_singles[SIZE], line_singles[SIZE], box_singles[BOXES_ACROSS][BOXES_DOWN];
int placements;

void forget_kept_singles() {
    for (kept_singles& k : column_singles) k.placement = -1;
    for (kept_singles& k : line_singles) k.placement = -1;
    for (auto& column : box_singles)
        for (kept_singles& k : column) k.placement = -1;
}

template <typename F>
value_mask kept(kept_singles& k, F work_out) {
    if (k.placement != placements) k = {work_out(), placements};
    return k.singles;
}

// hidden_single on a grid that changes only by placements counted in
// placements.
int kept_hidden_single(int x, int y) {
    int bx = box_of_x[x], by = box_of_y[y];
    value_mask single = kept(column_singles[x], [x] { return singles_in_column(x); }) |
                        kept(line_singles[y], [y] { return singles_in_line(y); }) |
                        kept(box_singles[bx][by], [bx, by] { return singles_in_box(bx, by); });
    return smallest_value(candidates_of(x, y) & single);
}

}  // namespace

// The values with a single open place in the column, the line or the box of
// the cell are found for all values at once; the smallest candidate among
// them is the one the rule names.
int hidden_single(int x, int y) {
    value_mask single = singles_in_column(x) | singles_in_line(y) |
                        singles_in_box(box_of_x[x], box_of_y[y]);
    return smallest_value(candidates_of(x, y) & single);
}

// Each pass walks the open cells in order and compacts the list in place;
// a value placed early in a pass is seen by the cells after it.
int deduce() {
    int count = load_givens();
    if (count == 0) fail("%s", text::no_empty_cell);
    forget_kept_singles();
    for (;;) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            int x = pending[i][0];
            int y = pending[i][1];
            int v = lone_candidate(x, y);
            if (v == 0) v = kept_hidden_single(x, y);
            if (v != 0) {
                place_value(v, x, y);
                ++placements;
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
