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

#include <bit>
#include <cstdint>
#include <type_traits>

#include "board.h"
#include "cell_tables.h"

ZIFRA_CORE_BEGIN

// Places are worked on as place_mask but kept in 16 bits where they fit,
// which halves the state that each branch copies.
using kept_places = std::conditional_t<SIZE <= 16, std::uint16_t, std::uint32_t>;

// The open cells as bits of words, so that the branching looks only at them.
using cell_word = std::uint64_t;
constexpr int CELL_WORD_BITS = 64;
constexpr int CELL_WORDS = (CELLS + CELL_WORD_BITS - 1) / CELL_WORD_BITS;

struct grid_state {
    value_mask candidates[CELLS];
    cell_word open[CELL_WORDS];  // bit cell % 64 of word cell / 64: the cell is open
    kept_places places[UNITS][SIZE + 1];  // places[u][v]
    unsigned char value[CELLS];
    unsigned char open_cells[UNITS];  // open cells of each unit
};

// One state per nesting level of the search: each level fills at least one
// cell, so there are never more than CELLS + 1 of them.
extern ZIFRA_PER_THREAD grid_state state_stack[CELLS + 1];

// Fills s from board and what deduction left of the open cells' candidates
// and places, and propagates what they force (all of the rules of
// place_and_propagate). Returns false when that leaves no solution.
bool load_state(grid_state& s);

// Places v, a candidate of the open cell, and every value that follows from
// it: a cell with one candidate left, a value with one place left in a
// column, line or box; with locked_too also, where a line crosses a box, a
// value confined to the crossing within one of them is taken out of the
// rest of the other. Returns false when a cell or a value in a unit is left
// without any place, so the state admits no solution.
bool place_and_propagate(grid_state& s, int cell, int v, bool locked_too);

// Takes v, a candidate of the open cell, out of its candidates, and
// propagates what follows with all of the rules of place_and_propagate.
// Returns false when that leaves no solution.
bool take_out_and_propagate(grid_state& s, int cell, int v);

// Grids this large are hard enough that steering the branching by where
// placements failed pays for its cost; smaller ones are solved fastest by
// the plain fewest ways.
constexpr bool WEIGHTED_BRANCHING = SIZE >= 20;

// Per unit, how often a placement ran into a dead end there since load_state
// (counted with WEIGHTED_BRANCHING only): the branching prefers cells in units
// that keep failing, which finds the conflicts of a hard grid early.
// constinit for the reason given in cell_tables.h.
extern constinit ZIFRA_PER_THREAD unsigned unit_failures[UNITS];

ZIFRA_CORE_END
