#include "deduce.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board.h"
#include "cell_tables.h"
#include "core_assert.h"
#include "grid_output.h"
#include "messages.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD cell_position pending[CELLS];
ZIFRA_PER_THREAD int pending_left;
ZIFRA_PER_THREAD value_mask open_candidates[CELLS];
ZIFRA_PER_THREAD place_mask open_places[UNITS][SIZE + 1];

void fail_on_clash(int x, int y, int v) {
    std::fprintf(stderr, text::clashing_given, x + 1, y + 1, v);
    print_board();
    std::exit(1);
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
                pending[count].x = static_cast<unsigned char>(x);
                pending[count].y = static_cast<unsigned char>(y);
                ++count;
            } else if (candidates_of(x, y) & value_bit[v]) {
                place_value(v, x, y);
            } else {
                fail_on_clash(x, y, v);
            }
        }
    return count;
}

int lone_candidate(int x, int y) {
    value_mask m = candidates_of(x, y);
    return one_bit(m) ? lowest_value(m) : 0;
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

// During the passes each open cell keeps its candidates, and each unit, per
// value, the places (cells of the unit, as bits in unit_cells order) that
// still may take it, with the mask of the values left with exactly one
// place. A placement only takes places away, so keeping them costs a walk
// over the placed cell's peers that had its value instead of a fresh tally of
// every unit. Cells and units are numbered as in cell_tables.h.
ZIFRA_PER_THREAD value_mask single_place[UNITS];  // the values with one open place in u

// A cell found to be no single stays so until it is left with one candidate
// or one of its units gains a value with a single place, and then only that
// place can have become a single. So a pass looks only at the cells marked
// since they were last looked at, by their position in the list of open
// cells, in list order.
using mark_word = std::uint64_t;
constexpr int MARK_BITS = 64;
constexpr int MARK_WORDS = (CELLS + MARK_BITS - 1) / MARK_BITS;
ZIFRA_PER_THREAD mark_word marked[MARK_WORDS];
ZIFRA_PER_THREAD short list_position[CELLS];  // of each open cell in pending

void mark(int cell) {
    int position = list_position[cell];
    marked[position / MARK_BITS] |= mark_word{1} << (position % MARK_BITS);
}

// Value v (mask bit) of unit u has the places left, one or none: its single
// place, if any, is marked.
void few_places_left(int u, value_mask bit, place_mask left) {
    if (left != 0) {
        single_place[u] |= bit;
        mark(unit_cells[u][std::countr_zero(left)]);
    } else {
        single_place[u] &= ~bit;
    }
}

// Value v (mask bit) loses the place of a cell in one of its units, in the
// open places the passes keep. Most losses leave two places or more, and
// cost only the mask; forced inline, as this is the step every placement
// repeats most and the compiler would call it.
[[gnu::always_inline]] inline void lose_open_place(const unit_place& where, int v, value_mask bit) {
    place_mask left = open_places[where.unit][v] &= ~where.bit;
    if (left & (left - 1)) return;
    few_places_left(where.unit, bit, left);
}

void count_open_places(int count) {
    build_cell_tables();
    for (value_mask& m : open_candidates) m = 0;
    for (auto& unit : open_places)
        for (place_mask& p : unit) p = 0;
    for (value_mask& m : single_place) m = 0;
    for (int w = 0; w < MARK_WORDS; ++w) {  // every open cell is looked at in the first pass
        int first = w * MARK_BITS;
        marked[w] = count >= first + MARK_BITS ? ~mark_word{0}
                    : count > first            ? (mark_word{1} << (count - first)) - 1
                                               : 0;
    }
    for (int i = 0; i < count; ++i) {
        int cell = cell_index(pending[i].x, pending[i].y);
        list_position[cell] = static_cast<short>(i);
        value_mask m = candidates_of(pending[i].x, pending[i].y);
        open_candidates[cell] = m;
        const unit_place* own = places_of_cell[cell];
        for (; m != 0; m &= m - 1) {
            int v = lowest_value(m);
            open_places[own[IN_LINE].unit][v] |= own[IN_LINE].bit;
            open_places[own[IN_COLUMN].unit][v] |= own[IN_COLUMN].bit;
            open_places[own[IN_BOX].unit][v] |= own[IN_BOX].bit;
        }
    }
    for (int u = 0; u < UNITS; ++u)
        for (int v = 1; v <= SIZE; ++v)
            if (one_bit(open_places[u][v])) single_place[u] |= value_bit[v];
}

// The peer p had v and has it no more: a peer left with one candidate is
// marked.
void peer_loses(int p, value_mask bit) {
    value_mask left = open_candidates[p] &= ~bit;
    if (one_bit(left)) mark(p);
}

// place_value, with the places following: the cell's other candidates lose
// their place in its units, and v has none left there, since every open cell
// of those units that had v is a peer that loses it. Such a peer loses its
// place of v in its units that are not the cell's: the peers in the box are
// taken first, then those of the line and the column outside the box.
void place_counted(int v, int x, int y) {
    int cell = cell_index(x, y);
    value_mask bit = value_bit[v];
    ZIFRA_ASSERT(board[x][y] == 0 && (open_candidates[cell] & bit));
    const unit_place* own = places_of_cell[cell];
    const unit_place &line = own[IN_LINE], &column = own[IN_COLUMN], &box = own[IN_BOX];
    value_mask others = open_candidates[cell] & ~bit;
    open_candidates[cell] = 0;
    for (; others != 0; others &= others - 1) {
        int w = lowest_value(others);
        value_mask w_bit = others & (~others + 1);
        lose_open_place(line, w, w_bit);
        lose_open_place(column, w, w_bit);
        lose_open_place(box, w, w_bit);
    }
    const cell_crossings& cross = crossings_of_cell[cell];
    place_mask in_box = open_places[box.unit][v] & ~box.bit;
    place_mask in_line = open_places[line.unit][v] & ~cross.on_line;
    place_mask in_column = open_places[column.unit][v] & ~cross.on_column;
    open_places[line.unit][v] = open_places[column.unit][v] = open_places[box.unit][v] = 0;
    single_place[line.unit] &= ~bit;
    single_place[column.unit] &= ~bit;
    single_place[box.unit] &= ~bit;
    for (; in_box != 0; in_box &= in_box - 1) {
        int p = unit_cells[box.unit][std::countr_zero(in_box)];
        peer_loses(p, bit);
        const unit_place* peer = places_of_cell[p];
        if (peer[IN_LINE].unit != line.unit) lose_open_place(peer[IN_LINE], v, bit);
        if (peer[IN_COLUMN].unit != column.unit) lose_open_place(peer[IN_COLUMN], v, bit);
    }
    for (; in_line != 0; in_line &= in_line - 1) {
        int p = unit_cells[line.unit][std::countr_zero(in_line)];
        peer_loses(p, bit);
        lose_open_place(places_of_cell[p][IN_COLUMN], v, bit);
        lose_open_place(places_of_cell[p][IN_BOX], v, bit);
    }
    for (; in_column != 0; in_column &= in_column - 1) {
        int p = unit_cells[column.unit][std::countr_zero(in_column)];
        peer_loses(p, bit);
        lose_open_place(places_of_cell[p][IN_LINE], v, bit);
        lose_open_place(places_of_cell[p][IN_BOX], v, bit);
    }
    place_value(v, x, y);
}

// lone_candidate, then hidden_single, from the kept places.
int counted_single(int x, int y) {
    int cell = cell_index(x, y);
    value_mask m = open_candidates[cell];
    if (one_bit(m)) return lowest_value(m);
    const cell_units& units = units_of_cell[cell];
    m &= single_place[units.line] | single_place[units.column] | single_place[units.box];
    return m != 0 ? lowest_value(m) : 0;
}

}  // namespace

// The values with a single open place in the column, the line or the box of
// the cell are found for all values at once; the smallest candidate among
// them is the one the rule names.
int hidden_single(int x, int y) {
    value_mask single = singles_in_column(x) | singles_in_line(y) |
                        singles_in_box(box_of_x[x], box_of_y[y]);
    value_mask m = candidates_of(x, y) & single;
    return m != 0 ? lowest_value(m) : 0;
}

// Each pass walks the marked cells in list order; a cell marked by a
// placement ahead of it is looked at in the same pass, one behind it in the
// next. The passes end when one places nothing, which leaves nothing marked.
// The open cells left keep their order.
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
                int x = pending[i].x;
                int y = pending[i].y;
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
        if (board[pending[i].x][pending[i].y] == 0) {
            pending[kept] = pending[i];
            ++kept;
        }
    pending_left = kept;
    return 0;
}

int load_open_cells() {
    int count = load_givens();
    count_open_places(count);
    pending_left = count;
    return count;
}

ZIFRA_CORE_END
