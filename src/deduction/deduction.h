// Loading the givens and filling what the two singles rules force: a cell
// left with one candidate (a lone candidate), a value left with one place in
// a column, line or box (a hidden single).
#pragma once

#include <cstdint>

#include "board.h"
#include "cell_tables.h"
#include "outcomes.h"

namespace zifra::core {

template <class G>
class deduction {
public:
    static constexpr int SIZE = G::SIZE, CELLS = G::CELLS, UNITS = cell_tables<G>::UNITS;

    cell_position pending[CELLS];  // the open cells, in column order
    int pending_left = 0;          // open cells left when the rules stalled

    // What the passes leave for the search to start from, cells and units
    // numbered as in cell_tables.h: each open cell's candidates (0 for a
    // filled cell) and, per unit and value, the open places of the unit that
    // may take the value (bit j for its j-th cell).
    value_mask open_candidates[CELLS];
    place_mask open_places[UNITS][SIZE + 1];

    // b.cells hold the givens as read. Loads them into b's masks (every
    // value freed first), then places lone candidates and hidden singles in
    // passes over the open cells. Returns determined with the solution in
    // b.cells; open with pending_left cells open, in pending; clash, naming
    // the later of two clashing givens in column order, with b.cells as
    // read; no_empty_cell when the givens fill the grid.
    deduction_outcome deduce(board<G>& b);

    // Loads the givens as deduce does and leaves every empty cell open, with
    // the candidates and places the search starts from, for a search whose
    // propagation places the singles itself. Returns open or clash.
    deduction_outcome load_open_cells(board<G>& b);

private:
    using mark_word = std::uint64_t;
    static constexpr int MARK_BITS = 64;
    static constexpr int MARK_WORDS = (CELLS + MARK_BITS - 1) / MARK_BITS;

    // During the passes each unit keeps, per value, the places that still
    // may take it (open_places), and the mask of the values left with
    // exactly one place (single_place).
    value_mask single_place[UNITS];
    // A cell found to be no single stays so until it is left with one
    // candidate or one of its units gains a value with a single place, and
    // then only that place can have become a single. So a pass looks only
    // at the cells marked since they were last looked at, by their position
    // in pending.
    mark_word marked[MARK_WORDS];
    short list_position[CELLS];  // of each open cell in pending

    deduction_outcome load_givens(board<G>& b, int& count);
    void mark(int cell);
    void few_places_left(int u, value_mask bit, place_mask left);
    void lose_open_place(const unit_place& where, int v, value_mask bit);
    void count_open_places(const board<G>& b, int count);
    void peer_loses(int p, value_mask bit);
    void place_counted(board<G>& b, int v, int x, int y);
    int counted_single(int x, int y) const;
};

}  // namespace zifra::core
