#include "deduce.h"

#include <cstdio>
#include <cstdlib>

#include "board.h"
#include "grid_output.h"
#include "messages.h"

unsigned char pending[CELLS][2];
int pending_left;

namespace {

bool open_with_candidate(int x, int y, value_mask bit) {
    return board[x][y] == 0 && (candidates_of(x, y) & bit) != 0;
}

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

int hidden_single(int x, int y) {
    value_mask m = candidates_of(x, y);
    for (int v = 1; v <= SIZE; ++v) {
        value_mask bit = value_bit[v];
        if (!(m & bit)) continue;
        int in_column = 0;
        int in_line = 0;
        for (int k = 0; k < SIZE; ++k) {
            in_column += open_with_candidate(x, k, bit);
            in_line += open_with_candidate(k, y, bit);
        }
        if (in_column == 1 || in_line == 1) return v;
        int in_box = 0;
        for (int bx = box_first_x[x]; bx < box_first_x[x] + BOX_W; ++bx)
            for (int by = box_first_y[y]; by < box_first_y[y] + BOX_H; ++by)
                in_box += open_with_candidate(bx, by, bit);
        if (in_box == 1) return v;
    }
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
