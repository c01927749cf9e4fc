#include "deduction.h"

#include <bit>

#include "core_assert.h"
#include "geometries.h"

namespace zifra::core {

// Scans the cells column by column, placing the givens and listing the empty
// cells in count of them. A given that is not a candidate clashes with one
// placed before it in this order, so the outcome names the later of the two;
// the cells stay as read.
template <class G>
deduction_outcome deduction<G>::load_givens(board<G>& b, int& count) {
    b.free_every_value();
    count = 0;
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            int v = b.cells[x][y];
            if (v == 0) {
                pending[count].x = static_cast<unsigned char>(x);
                pending[count].y = static_cast<unsigned char>(y);
                ++count;
            } else if (b.candidates_of(x, y) & value_bit(v)) {
                b.place_value(v, x, y);
            } else {
                return {deduction_outcome::clash, x, y, v};
            }
        }
    return {};
}

template <class G>
void deduction<G>::mark(int cell) {
    int position = list_position[cell];
    marked[position / MARK_BITS] |= mark_word{1} << (position % MARK_BITS);
}

// Value v (mask bit) of unit u has the places left, one or none: its single
// place, if any, is marked.
template <class G>
void deduction<G>::few_places_left(int u, value_mask bit, place_mask left) {
    if (left != 0) {
        single_place[u] |= bit;
        mark(cell_tables_of<G>.unit_cells[u][std::countr_zero(left)]);
    } else {
        single_place[u] &= ~bit;
    }
}

// Value v (mask bit) loses the place of a cell in one of its units, in the
// open places the passes keep. Most losses leave two places or more, and
// cost only the mask; forced inline, as this is the step every placement
// repeats most and the compiler would call it.
template <class G>
[[gnu::always_inline]] inline void deduction<G>::lose_open_place(const unit_place& where, int v, value_mask bit) {
    place_mask left = open_places[where.unit][v] &= ~where.bit;
    if (left & (left - 1)) return;
    few_places_left(where.unit, bit, left);
}

// A placement only takes places away, so keeping them costs a walk over the
// placed cell's peers that had its value instead of a fresh count over every
// unit.
template <class G>
void deduction<G>::count_open_places(const board<G>& b, int count) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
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
        int cell = t.cell_index(pending[i].x, pending[i].y);
        list_position[cell] = static_cast<short>(i);
        value_mask m = b.candidates_of(pending[i].x, pending[i].y);
        open_candidates[cell] = m;
        const unit_place* own = t.places_of_cell[cell];
        for (; m != 0; m &= m - 1) {
            int v = lowest_value(m);
            open_places[own[IN_LINE].unit][v] |= own[IN_LINE].bit;
            open_places[own[IN_COLUMN].unit][v] |= own[IN_COLUMN].bit;
            open_places[own[IN_BOX].unit][v] |= own[IN_BOX].bit;
        }
    }
    for (int u = 0; u < UNITS; ++u)
        for (int v = 1; v <= SIZE; ++v)
            if (one_bit(open_places[u][v])) single_place[u] |= value_bit(v);
}

// The peer p had v and has it no more: a peer left with one candidate is
// marked.
template <class G>
void deduction<G>::peer_loses(int p, value_mask bit) {
    value_mask left = open_candidates[p] &= ~bit;
    if (one_bit(left)) mark(p);
}

// place_value, with the places following: the cell's other candidates lose
// their place in its units, and v has none left there, since every open cell
// of those units that had v is a peer that loses it. Such a peer loses its
// place of v in its units that are not the cell's: the peers in the box are
// taken first, then those of the line and the column outside the box.
template <class G>
void deduction<G>::place_counted(board<G>& b, int v, int x, int y) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    int cell = t.cell_index(x, y);
    value_mask bit = value_bit(v);
    ZIFRA_ASSERT(b.cells[x][y] == 0 && (open_candidates[cell] & bit));
    const unit_place* own = t.places_of_cell[cell];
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
    const cell_crossings& cross = t.crossings_of_cell[cell];
    place_mask in_box = open_places[box.unit][v] & ~box.bit;
    place_mask in_line = open_places[line.unit][v] & ~cross.on_line;
    place_mask in_column = open_places[column.unit][v] & ~cross.on_column;
    open_places[line.unit][v] = open_places[column.unit][v] = open_places[box.unit][v] = 0;
    single_place[line.unit] &= ~bit;
    single_place[column.unit] &= ~bit;
    single_place[box.unit] &= ~bit;
    for (; in_box != 0; in_box &= in_box - 1) {
        int p = t.unit_cells[box.unit][std::countr_zero(in_box)];
        peer_loses(p, bit);
        const unit_place* peer = t.places_of_cell[p];
        if (peer[IN_LINE].unit != line.unit) lose_open_place(peer[IN_LINE], v, bit);
        if (peer[IN_COLUMN].unit != column.unit) lose_open_place(peer[IN_COLUMN], v, bit);
    }
    for (; in_line != 0; in_line &= in_line - 1) {
        int p = t.unit_cells[line.unit][std::countr_zero(in_line)];
        peer_loses(p, bit);
        lose_open_place(t.places_of_cell[p][IN_COLUMN], v, bit);
        lose_open_place(t.places_of_cell[p][IN_BOX], v, bit);
    }
    for (; in_column != 0; in_column &= in_column - 1) {
        int p = t.unit_cells[column.unit][std::countr_zero(in_column)];
        peer_loses(p, bit);
        lose_open_place(t.places_of_cell[p][IN_LINE], v, bit);
        lose_open_place(t.places_of_cell[p][IN_BOX], v, bit);
    }
    b.place_value(v, x, y);
}

// The cell's lone candidate, else its smallest hidden single, from the
// candidates and places the passes keep; 0 when it is neither.
template <class G>
int deduction<G>::counted_single(int x, int y) const {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    int cell = t.cell_index(x, y);
    value_mask m = open_candidates[cell];
    if (one_bit(m)) return lowest_value(m);
    const cell_units& units = t.units_of_cell[cell];
    m &= single_place[units.line] | single_place[units.column] | single_place[units.box];
    return m != 0 ? lowest_value(m) : 0;
}

// Each pass walks the marked cells in list order; a cell marked by a
// placement ahead of it is looked at in the same pass, one behind it in the
// next. The passes end when one places nothing, which leaves nothing marked.
// The open cells left keep their order.
template <class G>
deduction_outcome deduction<G>::deduce(board<G>& b) {
    int count = 0;
    if (deduction_outcome loaded = load_givens(b, count); loaded.kind != deduction_outcome::open) return loaded;
    if (count == 0) return {deduction_outcome::no_empty_cell};
    count_open_places(b, count);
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
                    place_counted(b, v, x, y);
                    placed = true;
                    --open;
                }
            }
    }
    if (open == 0) return {deduction_outcome::determined};
    int still_open = 0;
    for (int i = 0; i < count; ++i)
        if (b.cells[pending[i].x][pending[i].y] == 0) {
            pending[still_open] = pending[i];
            ++still_open;
        }
    pending_left = still_open;
    return {};
}

template <class G>
deduction_outcome deduction<G>::load_open_cells(board<G>& b) {
    int count = 0;
    if (deduction_outcome loaded = load_givens(b, count); loaded.kind != deduction_outcome::open) return loaded;
    count_open_places(b, count);
    pending_left = count;
    return {};
}

#define ZIFRA_INSTANTIATE(G) template class deduction<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
