#include "cell_tables.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD cell_units units_of_cell[CELLS];
ZIFRA_PER_THREAD int unit_cells[UNITS][SIZE];
ZIFRA_PER_THREAD int peers_of_cell[CELLS][PEERS];
constinit ZIFRA_PER_THREAD unit_place places_of_cell[CELLS][3] = {};
constinit ZIFRA_PER_THREAD cell_crossings crossings_of_cell[CELLS] = {};
constinit ZIFRA_PER_THREAD unit_crossing crossings_at[UNITS][SIZE][2] = {};

namespace {

// Each part is built by a function of its own, kept out of line: in one
// function with the rest, GCC compiles the peers' loops into code that takes
// a tenth more time, which a 25x25 run's start pays.
[[gnu::noinline]] void build_units() {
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
}

[[gnu::noinline]] void build_places() {
    // Within a box, the places of one of its lines or of one of its columns;
    // along a line or column, the places where it crosses one box.
    place_mask box_line_places[BOX_H] = {}, box_column_places[BOX_W] = {};
    place_mask line_segment[BOXES_ACROSS] = {}, column_segment[BOXES_DOWN] = {};
    for (int j = 0; j < SIZE; ++j) {
        box_line_places[j / BOX_W] |= place_mask{1} << j;
        box_column_places[j % BOX_W] |= place_mask{1} << j;
        line_segment[j / BOX_W] |= place_mask{1} << j;
        column_segment[j / BOX_H] |= place_mask{1} << j;
    }
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            const cell_units& u = units_of_cell[cell];
            int in_box = (y % BOX_H) * BOX_W + x % BOX_W;
            places_of_cell[cell][IN_LINE] = {u.line, place_mask{1} << x};
            places_of_cell[cell][IN_COLUMN] = {u.column, place_mask{1} << y};
            places_of_cell[cell][IN_BOX] = {u.box, place_mask{1} << in_box};
            place_mask on_line = line_segment[x / BOX_W], on_column = column_segment[y / BOX_H];
            place_mask box_line = box_line_places[y % BOX_H], box_column = box_column_places[x % BOX_W];
            crossings_of_cell[cell] = {on_line, on_column, ~box_line & ~box_column};
            crossings_at[u.line][x][0] = {on_line, u.box, box_line};
            crossings_at[u.column][y][0] = {on_column, u.box, box_column};
            crossings_at[u.box][in_box][0] = {box_line, u.line, on_line};
            crossings_at[u.box][in_box][1] = {box_column, u.column, on_column};
        }
}

}  // namespace

void build_cell_tables() {
    static ZIFRA_PER_THREAD bool built = false;
    if (built) return;
    build_units();
    build_places();
    built = true;
}

ZIFRA_CORE_END
