// Where each cell lies: its line, column and box, the cells of each of those
// units and the cells that share one with it (its peers). Cells are numbered
// y * SIZE + x; units are the lines, then the columns, then the boxes from
// the top left, across first; a box's cells go across, then down.
#pragma once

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

// Fills the tables; they depend on the geometry only, so later calls do nothing.
void build_cell_tables();

ZIFRA_CORE_END
