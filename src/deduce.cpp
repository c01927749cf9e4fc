#include "deduce.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board.h"
#include "cell_tables.h"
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
    return m != 0 && (m & (m - 1)) == 0 ? std::countr_zero(m) - 1 : 0;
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

// During the passes each open cell keeps its candidates, and each unit, per
// value, how many open cells still have it, with the mask of the values
// counted exactly once. A placement only lowers counts, so keeping them costs
// a walk over the placed cell's peers instead of a fresh tally of every unit.
// Cells and units are numbered as in cell_tables.h.
value_mask open_candidates[CELLS];  // 0 for a filled cell
unsigned char places[UNITS][SIZE + 2];  // places[u][v]: open cells of u that may take v
value_mask single_place[UNITS];         // the values with one open place in u

// A cell that was found to be no single stays one until its candidates shrink
// or one of its units gains a value with a single place, and then only that
// place can have become a single. So a pass looks only at the cells marked
// since they were last looked at, by their position in the list of open
// cells, in list order.
using mark_word = std::uint64_t;
constexpr int MARK_BITS = 64;
constexpr int MARK_WORDS = (CELLS + MARK_BITS - 1) / MARK_BITS;
mark_word marked[MARK_WORDS];
short list_position[CELLS];  // of each open cell in pending

void mark(int cell) {
    int position = list_position[cell];
    marked[position / MARK_BITS] |= mark_word{1} << (position % MARK_BITS);
}

// Value bit has just been left with one place in unit u: the open cell there
// that still has it.
void mark_single_place(int u, value_mask bit) {
    for (int cell : unit_cells[u])
        if (open_candidates[cell] & bit) {
            mark(cell);
            return;
        }
}

void lose_place(int u, int v, value_mask bit) {
    int left = --places[u][v];
    if (left == 1) {
        single_place[u] |= bit;
        mark_single_place(u, bit);
    } else if (left == 0) {
        single_place[u] &= ~bit;
    }
}

void lose_places(int cell, value_mask m) {
    const cell_units& units = units_of_cell[cell];
    for (; m != 0; m &= m - 1) {
        int v = std::countr_zero(m) - 1;
        value_mask bit = m & (~m + 1);
        lose_place(units.line, v, bit);
        lose_place(units.column, v, bit);
        lose_place(units.box, v, bit);
    }
}

void count_open_places(int count) {
    build_cell_tables();
    for (value_mask& m : open_candidates) m = 0;
    for (auto& unit : places)
        for (unsigned char& c : unit) c = 0;
    for (value_mask& m : single_place) m = 0;
    for (mark_word& w : marked) w = 0;
    for (int i = 0; i < count; ++i) {
        int cell = cell_index(pending[i][0], pending[i][1]);
        list_position[cell] = static_cast<short>(i);
        marked[i / MARK_BITS] |= mark_word{1} << (i % MARK_BITS);
        value_mask m = candidates_of(pending[i][0], pending[i][1]);
        open_candidates[cell] = m;
        const cell_units& units = units_of_cell[cell];
        for (; m != 0; m &= m - 1) {
            int v = std::countr_zero(m) - 1;
            ++places[units.line][v];
            ++places[units.column][v];
            ++places[units.box][v];
        }
    }
    for (int u = 0; u < UNITS; ++u)
        for (int v = 1; v <= SIZE; ++v)
            if (places[u][v] == 1) single_place[u] |= value_bit[v];
}

// place_value, with the counts following: the cell's candidates leave its
// units, and v leaves the units of each open peer that had it. The peers
// whose candidates shrink, and the single places that appear, are marked.
// Every open cell of the placed cell's units that had v is the cell or a
// peer, so v ends with no place there; those counts are cleared at once, and
// a peer loses v only in its other units.
void place_counted(int v, int x, int y) {
    int cell = cell_index(x, y);
    value_mask bit = value_bit[v];
    const cell_units& units = units_of_cell[cell];
    value_mask others = open_candidates[cell] & ~bit;
    open_candidates[cell] = 0;
    const int own_units[] = {units.line, units.column, units.box};
    for (int u : own_units) {
        places[u][v] = 0;
        single_place[u] &= ~bit;
    }
    lose_places(cell, others);
    for (int p : peers_of_cell[cell])
        if (open_candidates[p] & bit) {
            open_candidates[p] &= ~bit;
            mark(p);
            const cell_units& peer_units = units_of_cell[p];
            if (peer_units.line != units.line) lose_place(peer_units.line, v, bit);
            if (peer_units.column != units.column) lose_place(peer_units.column, v, bit);
            if (peer_units.box != units.box) lose_place(peer_units.box, v, bit);
        }
    place_value(v, x, y);
}

// lone_candidate, then hidden_single, from the kept counts.
int counted_single(int x, int y) {
    int cell = cell_index(x, y);
    value_mask m = open_candidates[cell];
    if (m != 0 && (m & (m - 1)) == 0) return std::countr_zero(m) - 1;
    const cell_units& units = units_of_cell[cell];
    m &= single_place[units.line] | single_place[units.column] | single_place[units.box];
    return m != 0 ? std::countr_zero(m) - 1 : 0;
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

// Each pass walks the marked cells in list order; a cell marked by a
// placement ahead of it is looked at in the same pass, one behind it in the
// next. The passes end when one places nothing, so with nothing marked. The
// open cells left keep their order.
int deduce() {
    int count = load_givens();
    if (count == 0) fail("%s", text::no_empty_cell);
    count_open_places(count);
    int open = count;
    for (bool placed = true; placed && open > 0;) {
        placed = false;
        for (int w = 0; w < MARK_WORDS; ++w)
            for (mark_word ahead = ~mark_word{0}; marked[w] & ahead;) {
                int bit = std::countr_zero(marked[w] & ahead);
                ahead = ~mark_word{1} << bit;
                marked[w] &= ~(mark_word{1} << bit);
                int i = w * MARK_BITS + bit;
                int x = pending[i][0];
                int y = pending[i][1];
                int v = counted_single(x, y);
                if (v != 0) {
                    place_counted(v, x, y);
                    placed = true;
                    --open;
                }
            }
    }
    if (open == 0) return 1;
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (board[pending[i][0]][pending[i][1]] == 0) {
            pending[kept][0] = pending[i][0];
            pending[kept][1] = pending[i][1];
            ++kept;
        }
    pending_left = kept;
    return 0;
}
