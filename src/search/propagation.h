// A grid state of the search, copied at each branch so that undoing a
// placement is dropping a copy, and what a placement forces.
//
// The state is kept in two views of the same candidates, so that both kinds
// of single show at once: per cell, the values it may take; per unit and
// value, the cells of the unit that may take it (bit j for the unit's j-th
// cell in unit_cells). A filled cell has its value and, as its candidates,
// that value's bit; an open cell has value 0. Cells are numbered as in
// cell_tables.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "board.h"
#include "cell_tables.h"
#include "deduction.h"

namespace zifra::core {

// The open cells as bits of words, so that the branching looks only at them.
using cell_word = std::uint64_t;
inline constexpr int CELL_WORD_BITS = 64;

template <class G>
struct grid_state {
    static constexpr int CELLS = G::CELLS, UNITS = cell_tables<G>::UNITS;
    static constexpr int CELL_WORDS = (CELLS + CELL_WORD_BITS - 1) / CELL_WORD_BITS;
    // Places are worked on as place_mask but stored in 16 bits where they
    // fit, which halves the state that each branch copies.
    using stored_places = std::conditional_t<G::SIZE <= 16, std::uint16_t, std::uint32_t>;

    value_mask candidates[CELLS];
    cell_word open[CELL_WORDS];  // bit cell % 64 of word cell / 64: the cell is open
    stored_places places[UNITS][G::SIZE + 1];  // places[u][v]
    unsigned char value[CELLS];
    unsigned char open_in_unit[UNITS];  // open cells of each unit
};

// Grids this large are hard enough that steering the branching by where
// placements failed pays for its cost; smaller ones are solved fastest by
// the plain fewest ways.
template <class G>
inline constexpr bool WEIGHTED_BRANCHING = G::SIZE >= 20;

// The propagation's own bookkeeping, reused by every placement of a search.
template <class G>
class propagation {
public:
    static constexpr int SIZE = G::SIZE, CELLS = G::CELLS, UNITS = cell_tables<G>::UNITS;

    // Per unit, how often a placement ran into a dead end there since
    // load_state (counted with WEIGHTED_BRANCHING only): the branching
    // prefers cells in units that keep failing, which finds the conflicts of
    // a hard grid early.
    unsigned unit_failures[UNITS] = {};

    // Fills s from b and what deduction left of the open cells' candidates
    // and places, and propagates what they force (all of the rules of
    // place_and_propagate). Returns false when that leaves no solution.
    bool load_state(grid_state<G>& s, const board<G>& b, const deduction<G>& d);

    // Places v, a candidate of the open cell, and every value that follows
    // from it: a cell with one candidate left, a value with one place left
    // in a column, line or box; with locked_too also, where a line crosses a
    // box, a value confined to the crossing within one of them is taken out
    // of the rest of the other. Returns false when a cell or a value in a
    // unit is left without any place, so the state admits no solution.
    bool place_and_propagate(grid_state<G>& s, int cell, int v, bool locked_too);

    // Takes v, a candidate of the open cell, out of its candidates, and
    // propagates what follows with all of the rules of place_and_propagate.
    // Returns false when that leaves no solution.
    bool take_out_and_propagate(grid_state<G>& s, int cell, int v);

private:
    static constexpr const cell_tables<G>& tables = cell_tables_of<G>;
    using stored_places = typename grid_state<G>::stored_places;

    // Grids this large branch so rarely for what a matching per unit prunes
    // that it pays; on smaller ones the simpler rules are faster.
    static constexpr bool MATCHING = SIZE >= 20;

    // What a propagation still has to look at: open cells left with one
    // candidate, and units in which a value was left with one place. Each
    // cell and each unit and value joins at most once, as candidates and
    // places only shrink.
    struct unit_value {
        int unit, value;
    };
    int forced[CELLS];
    int forced_count = 0;
    unit_value one_place_values[UNITS * SIZE];
    int one_place_count = 0;

    // Per unit, the values whose places shrank since locked values were last
    // looked for: only they can have come to lie where a line crosses a box.
    value_mask shrunk[UNITS] = {};
    bool any_shrunk = false;

    // The units whose candidates shrank since their matching was last checked.
    bool unit_stale[UNITS] = {};

    // Where the last dead end showed: a unit left without place for a value,
    // or a cell left without candidate (-1 when not that kind).
    int failed_unit = -1, failed_cell = -1;

    void start_propagation(bool locked_too = true);
    bool drop_place(grid_state<G>& s, const unit_place& where, int v, value_mask bit);
    bool drop_candidate(grid_state<G>& s, int p, value_mask bit);
    bool fill(grid_state<G>& s, int cell, int v);
    bool fill_singles(grid_state<G>& s);
    bool take_out(grid_state<G>& s, int u, place_mask at, int v, bool& changed);
    bool take_out_locked(grid_state<G>& s, bool& changed);
    bool match_unit(grid_state<G>& s, int u, bool& changed);
    bool match_stale_units(grid_state<G>& s, bool& changed);
    bool propagate(grid_state<G>& s, bool locked_too);
};

}  // namespace zifra::core
