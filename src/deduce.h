// Loading the givens and filling what the two singles rules force.
#pragma once

#include "board.h"
#include "cell_tables.h"

ZIFRA_CORE_BEGIN

extern ZIFRA_PER_THREAD cell_position pending[CELLS];  // the open cells, in column order
extern ZIFRA_PER_THREAD int pending_left;                 // open cells left when the rules stalled

// What the passes leave for the search to start from, cells and units
// numbered as in cell_tables.h: each open cell's candidates (0 for a filled
// cell) and, per unit and value, the open places of the unit that may take
// the value (bit j for its j-th cell).
extern ZIFRA_PER_THREAD value_mask open_candidates[CELLS];
extern ZIFRA_PER_THREAD place_mask open_places[UNITS][SIZE + 1];

// Places the givens in the masks, column by column, and lists the empty
// cells in pending in that order; returns how many there are. A given that
// clashes with one placed before it ends the run with its message (naming
// the later of the two) and the grid as read, status 1.
int load_givens();

// Ends the run for given v at (x, y), which clashes with one placed before
// it, as load_givens does.
[[noreturn]] void fail_on_clash(int x, int y, int v);

// Loads the givens into the masks, then places lone candidates and hidden
// singles in passes over the open cells. Returns 1 when the grid is complete,
// 0 when the rules stall with pending_left cells open. Clashing givens and a
// grid with no empty cell end the run with their message and status 1.
int deduce();

// Loads the givens as deduce does and leaves every empty cell open, with
// the candidates and places the search starts from, for a search whose
// propagation places the singles itself. Returns the number of open cells.
int load_open_cells();

// The cell's only candidate, or 0 when it has none or several.
int lone_candidate(int x, int y);

// The smallest candidate of the cell that has no other place in its column,
// its line or its box, or 0.
int hidden_single(int x, int y);

ZIFRA_CORE_END
