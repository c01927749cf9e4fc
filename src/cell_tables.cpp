#include "cell_tables.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD cell_units units_of_cell[CELLS];
ZIFRA_PER_THREAD int unit_cells[UNITS][SIZE];
ZIFRA_PER_THREAD int peers_of_cell[CELLS][PEERS];

void build_cell_tables() {
    static ZIFRA_PER_THREAD bool built = false;
    if (built) return;
    for (int i = 0; i < SIZE; ++i)
        for (int j = 0; j < SIZE; ++j) {
            unit_cells[i][j] = cell_index(j, i);
            unit_cells[SIZE + i][j] = cell_index(i, j);
            int x = (i % BOXES_ACROSS) * BOX_W + j % BOX_W;
            int y = (i / BOXES_ACROSS) * BOX_H + j / BOX_W;
            unit_cells[2 * SIZE + i][j] = cell_index(x, y);
        }
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            units_of_cell[cell] = {y, SIZE + x, box_unit(x, y)};
            int n = 0;
            for (int py = 0; py < SIZE; ++py)
                for (int px = 0; px < SIZE; ++px) {
                    bool same_box = box_unit(px, py) == box_unit(x, y);
                    if ((px == x) != (py == y) || (same_box && px != x && py != y))
                        peers_of_cell[cell][n++] = cell_index(px, py);
                }
        }
    built = true;
}

ZIFRA_CORE_END
