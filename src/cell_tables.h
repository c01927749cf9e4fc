// Where each cell lies: its line, column and box, the cells of each of those
// units, the cells that share one with it (its peers), and where its units
// cross. Cells are numbered y * SIZE + x; units are the lines, then the
// columns, then the boxes from the top left, across first; a box's cells go
// across, then down.
#pragma once

#include <cstdint>

#include "geometry.h"

ZIFRA_CORE_BEGIN

constexpr int UNITS = 3 * SIZE;  // there are as many boxes as lines
// A cell sees the other cells of its line and column, and those of its box
// outside both.
constexpr int PEERS = 2 * (SIZE - 1) + (SIZE - BOX_W - BOX_H + 1);

inline int cell_index(int x, int y) { return y * SIZE + x; }
inline int box_unit(int x, int y) { return 2 * SIZE + (y / BOX_H) * BOXES_ACROSS + x / BOX_W; }

struct cell_units {
    int line, column, box;
};

extern ZIFRA_PER_THREAD cell_units units_of_cell[CELLS];
extern ZIFRA_PER_THREAD int unit_cells[UNITS][SIZE];     // unit_cells[u][j]: the j-th cell of unit u
extern ZIFRA_PER_THREAD int peers_of_cell[CELLS][PEERS];

// Places within a unit, bit j for its j-th cell in unit_cells.
using place_mask = std::uint32_t;
static_assert(SIZE <= 32, "a unit's places fit a place_mask");

// The tables below are read in the propagation's innermost loops. They are
// constinit (zero until built), so that where they are per thread (the tool)
// a read from another file skips the check for a dynamic initializer that an
// extern thread_local costs on every access.

// A cell's place in one of its units: the unit and the cell's bit there.
struct unit_place {
    int unit;
    place_mask bit;
};
// places_of_cell[cell][IN_LINE], [IN_COLUMN], [IN_BOX]: its place in its
// line, its column and its box, in the order of cell_units.
constexpr int IN_LINE = 0, IN_COLUMN = 1, IN_BOX = 2;
extern constinit ZIFRA_PER_THREAD unit_place places_of_cell[CELLS][3];

// Per cell, in its own units: where its line crosses its box (along the
// line) and where its column does (along the column), and the places of its
// box off both its line and its column.
struct cell_crossings {
    place_mask on_line, on_column, box_off_lines;
};
extern constinit ZIFRA_PER_THREAD cell_crossings crossings_of_cell[CELLS];

// Where a unit crosses another (a line or column a box, a box a line or a
// column), as the places of the crossing in each: crossings_at[u][j] are the
// crossings of unit u through its j-th place. A line or column crosses one
// box there; the second entry, with no places, never holds a value.
struct unit_crossing {
    place_mask here;   // in u
    int unit;          // the unit crossed
    place_mask there;  // in it
};
extern constinit ZIFRA_PER_THREAD unit_crossing crossings_at[UNITS][SIZE][2];

// Fills the tables; they depend on the geometry only, so later calls do nothing.
void build_cell_tables();

ZIFRA_CORE_END
