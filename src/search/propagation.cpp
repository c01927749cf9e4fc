#include "propagation.h"

#include <bit>

#include "core_assert.h"
#include "geometries.h"
#include "matching.h"

namespace zifra::core {

namespace {

// The bit of the cell in its word of a state's open cells (as unsigned: a
// shift, not a signed division).
cell_word open_bit(int cell) { return cell_word{1} << (static_cast<unsigned>(cell) % CELL_WORD_BITS); }

}  // namespace

// A propagation without locked values never reads shrunk, so it is cleared
// only for one with them: what a propagation without them left there is
// only more to look at, never a wrong find.
template <class G>
void propagation<G>::start_propagation(bool locked_too) {
    forced_count = 0;
    one_place_count = 0;
    if (locked_too && any_shrunk) {
        for (value_mask& m : shrunk) m = 0;
        any_shrunk = false;
    }
    if constexpr (MATCHING)
        for (bool& stale : unit_stale) stale = false;
    failed_unit = failed_cell = -1;
}

// Takes a cell's place in one of its units out of the state's places of v
// there, noting a place left alone for fill_singles; false when that leaves
// v no place there.
template <class G>
bool propagation<G>::drop_place(grid_state<G>& s, const unit_place& where, int v, value_mask bit) {
    place_mask left = s.places[where.unit][v] & ~where.bit;
    s.places[where.unit][v] = static_cast<stored_places>(left);
    if ((left & (left - 1)) == 0) {
        if (left == 0) {
            failed_unit = where.unit;
            return false;
        }
        one_place_values[one_place_count++] = {where.unit, v};
    }
    shrunk[where.unit] |= bit;
    if constexpr (MATCHING) unit_stale[where.unit] = true;
    return true;
}

// Takes v out of the candidates of an open cell; false when that leaves it
// none.
template <class G>
bool propagation<G>::drop_candidate(grid_state<G>& s, int p, value_mask bit) {
    value_mask m = s.candidates[p] & ~bit;
    s.candidates[p] = m;
    if ((m & (m - 1)) == 0) {
        if (m == 0) {
            failed_cell = p;
            return false;
        }
        forced[forced_count++] = p;
    }
    return true;
}

// Fills the open cell with v: its other candidates leave its units, and v
// leaves its peers and their other units; false when that leaves a peer
// without candidate or a value without place. The peers that may take v are
// read off v's places in the cell's three units, the box's taken apart from
// those on the cell's line and column. In the cell's own units v then has
// its one place.
template <class G>
[[gnu::always_inline]] inline bool propagation<G>::fill(grid_state<G>& s, int cell, int v) {
    value_mask bit = value_bit(v);
    ZIFRA_ASSERT(s.value[cell] == 0 && (s.candidates[cell] & bit));
    const unit_place* own = tables.places_of_cell[cell];
    s.value[cell] = static_cast<unsigned char>(v);
    s.open[static_cast<unsigned>(cell) / CELL_WORD_BITS] &= ~open_bit(cell);
    any_shrunk = true;
    for (value_mask others = s.candidates[cell] & ~bit; others != 0; others &= others - 1) {
        int w = lowest_value(others);
        value_mask w_bit = others & (~others + 1);
        for (int k = 0; k < 3; ++k)
            if (!drop_place(s, own[k], w, w_bit)) return false;
    }
    s.candidates[cell] = bit;
    for (int k = 0; k < 3; ++k) --s.open_in_unit[own[k].unit];
    int line = own[IN_LINE].unit, column = own[IN_COLUMN].unit, box = own[IN_BOX].unit;
    const cell_crossings& cross = tables.crossings_of_cell[cell];
    for (place_mask at = s.places[line][v] & ~own[IN_LINE].bit; at != 0; at &= at - 1) {
        int j = std::countr_zero(at);
        int p = tables.unit_cells[line][j];
        if (!drop_candidate(s, p, bit) || !drop_place(s, tables.places_of_cell[p][IN_COLUMN], v, bit)) return false;
        if (!(cross.on_line >> j & 1) && !drop_place(s, tables.places_of_cell[p][IN_BOX], v, bit)) return false;
    }
    for (place_mask at = s.places[column][v] & ~own[IN_COLUMN].bit; at != 0; at &= at - 1) {
        int j = std::countr_zero(at);
        int p = tables.unit_cells[column][j];
        if (!drop_candidate(s, p, bit) || !drop_place(s, tables.places_of_cell[p][IN_LINE], v, bit)) return false;
        if (!(cross.on_column >> j & 1) && !drop_place(s, tables.places_of_cell[p][IN_BOX], v, bit)) return false;
    }
    for (place_mask at = s.places[box][v] & cross.box_off_lines; at != 0; at &= at - 1) {
        int p = tables.unit_cells[box][std::countr_zero(at)];
        if (!drop_candidate(s, p, bit) || !drop_place(s, tables.places_of_cell[p][IN_LINE], v, bit) ||
            !drop_place(s, tables.places_of_cell[p][IN_COLUMN], v, bit))
            return false;
    }
    for (int k = 0; k < 3; ++k) s.places[own[k].unit][v] = static_cast<stored_places>(own[k].bit);
    return true;
}

// Fills every cell left with one candidate and every place left alone for
// its value, and what they force in turn. (One call of fill, so that it is
// made inline: it runs for nearly every cell the search fills.)
template <class G>
bool propagation<G>::fill_singles(grid_state<G>& s) {
    for (;;) {
        int cell, v;
        if (forced_count > 0) {
            cell = forced[--forced_count];
            v = lowest_value(s.candidates[cell]);
        } else if (one_place_count > 0) {
            unit_value single = one_place_values[--one_place_count];
            cell = tables.unit_cells[single.unit][std::countr_zero(s.places[single.unit][single.value])];
            v = single.value;
        } else {
            return true;
        }
        if (s.value[cell] == 0 && !fill(s, cell, v)) return false;
    }
}

// Takes v out of the open cells of unit u at the given places; false when
// that leaves a cell without candidate or a value without place.
template <class G>
bool propagation<G>::take_out(grid_state<G>& s, int u, place_mask at, int v, bool& changed) {
    value_mask bit = value_bit(v);
    for (; at != 0; at &= at - 1) {
        int cell = tables.unit_cells[u][std::countr_zero(at)];
        if (!drop_candidate(s, cell, bit)) return false;
        for (const unit_place& where : tables.places_of_cell[cell])
            if (!drop_place(s, where, v, bit)) return false;
        changed = true;
    }
    return true;
}

// Where a line crosses a box: a value whose places in the box all lie on the
// line has no place on the rest of the line, and one whose places on the
// line all lie in the box has none in the rest of the box. Only the units
// and values whose places shrank since the last look can show either.
template <class G>
bool propagation<G>::take_out_locked(grid_state<G>& s, bool& changed) {
    for (int u = 0; u < UNITS; ++u) {
        value_mask values = shrunk[u];
        if (values == 0) continue;
        shrunk[u] = 0;
        for (; values != 0; values &= values - 1) {
            int v = lowest_value(values);
            place_mask m = s.places[u][v];
            if ((m & (m - 1)) == 0) continue;  // placed, or about to be
            for (const unit_crossing& c : tables.crossings_at[u][std::countr_zero(m)]) {
                if (m & ~c.here) continue;
                place_mask beyond = s.places[c.unit][v] & ~c.there;
                if (beyond != 0 && !take_out(s, c.unit, beyond, v, changed)) return false;
                break;  // places within two crossings of a box are one place
            }
        }
    }
    return true;
}

// In a unit, the values are the slots of its cells.
template <class G>
bool propagation<G>::match_unit(grid_state<G>& s, int u, bool& changed) {
    place_mask allowed[SIZE], possible[SIZE];
    for (int j = 0; j < SIZE; ++j) allowed[j] = s.candidates[tables.unit_cells[u][j]] >> 2;  // value v as bit v - 1
    if (!match_all<G>(allowed, possible)) {
        failed_unit = u;
        return false;
    }
    for (int j = 0; j < SIZE; ++j)
        for (place_mask m = allowed[j] & ~possible[j]; m != 0; m &= m - 1)
            if (!take_out(s, u, place_mask{1} << j, std::countr_zero(m) + 1, changed)) return false;
    return true;
}

template <class G>
bool propagation<G>::match_stale_units(grid_state<G>& s, bool& changed) {
    for (int u = 0; u < UNITS; ++u)
        if (unit_stale[u]) {
            if (!match_unit(s, u, changed)) return false;
            unit_stale[u] = false;  // what it took out only concerned u's other units
        }
    return true;
}

template <class G>
bool propagation<G>::propagate(grid_state<G>& s, bool locked_too) {
    for (;;) {
        if (!fill_singles(s)) return false;
        if (!locked_too) return true;
        bool changed = false;
        if (!take_out_locked(s, changed)) return false;
        if (changed) continue;
        if constexpr (MATCHING)
            if (!match_stale_units(s, changed)) return false;
        if (!changed) return true;
    }
}

template <class G>
bool propagation<G>::load_state(grid_state<G>& s, const board<G>& b, const deduction<G>& d) {
    for (unsigned& f : unit_failures) f = 0;
    start_propagation();
    if constexpr (MATCHING)
        for (bool& stale : unit_stale) stale = true;
    // Deduction left the places of the open cells; a filled cell is its
    // value's one place in each of its units.
    for (int u = 0; u < UNITS; ++u) {
        s.open_in_unit[u] = 0;
        for (int v = 0; v <= SIZE; ++v) s.places[u][v] = static_cast<stored_places>(d.open_places[u][v]);
    }
    for (cell_word& w : s.open) w = 0;
    bool alive = true;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = tables.cell_index(x, y);
            int v = b.cells[x][y];
            s.value[cell] = static_cast<unsigned char>(v);
            if (v != 0) {
                s.candidates[cell] = value_bit(v);
                for (const unit_place& where : tables.places_of_cell[cell])
                    s.places[where.unit][v] = static_cast<stored_places>(where.bit);
                continue;
            }
            value_mask m = d.open_candidates[cell];
            s.candidates[cell] = m;
            s.open[static_cast<unsigned>(cell) / CELL_WORD_BITS] |= open_bit(cell);
            for (const unit_place& where : tables.places_of_cell[cell]) ++s.open_in_unit[where.unit];
            if (m == 0) alive = false;
            else if (one_bit(m)) forced[forced_count++] = cell;
        }
    // A value left with one place among the open cells is placed there; one
    // with no place at all leaves no solution; only those with two or more
    // can be locked where a line crosses a box.
    for (int u = 0; u < UNITS; ++u) {
        value_mask several = 0;
        for (int v = 1; v <= SIZE; ++v) {
            place_mask open = d.open_places[u][v];
            if (s.places[u][v] == 0) alive = false;
            else if (one_bit(open)) one_place_values[one_place_count++] = {u, v};
            else if (open != 0) several |= value_bit(v);
        }
        shrunk[u] = several;
    }
    any_shrunk = true;
    return alive && propagate(s, true);
}

template <class G>
bool propagation<G>::place_and_propagate(grid_state<G>& s, int cell, int v, bool locked_too) {
    start_propagation(locked_too);
    if (fill(s, cell, v) && propagate(s, locked_too)) return true;
    if constexpr (WEIGHTED_BRANCHING<G>) {
        if (failed_unit >= 0) ++unit_failures[failed_unit];
        if (failed_cell >= 0) {
            const cell_units& u = tables.units_of_cell[failed_cell];
            ++unit_failures[u.line];
            ++unit_failures[u.column];
            ++unit_failures[u.box];
        }
    }
    return false;
}

template <class G>
bool propagation<G>::take_out_and_propagate(grid_state<G>& s, int cell, int v) {
    ZIFRA_ASSERT(s.value[cell] == 0 && (s.candidates[cell] & value_bit(v)));
    start_propagation();
    bool changed = false;
    const unit_place& line = tables.places_of_cell[cell][IN_LINE];
    return take_out(s, line.unit, line.bit, v, changed) && propagate(s, true);
}

#define ZIFRA_INSTANTIATE(G) template class propagation<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
