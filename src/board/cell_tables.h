// Where each cell lies: its line, column and box, the cells of each of those
// units, and where its units cross. Cells are numbered y * SIZE + x; units
// are the lines, then the columns, then the boxes from the top left, across
// first; a box's cells go across, then down.
//
// The tables depend on the geometry alone, so they are built by the compiler
// (cell_tables_of<G>) and shared, read-only, by every solver of every thread.
#pragma once

#include <cstdint>

#include "geometry.h"

namespace zifra::core {

// Places within a unit, bit j for its j-th cell in unit_cells.
using place_mask = std::uint32_t;

struct cell_units {
    int line, column, box;
};

// A cell's place in one of its units: the unit and the cell's bit there.
struct unit_place {
    int unit;
    place_mask bit;
};

// places_of_cell[cell][IN_LINE], [IN_COLUMN], [IN_BOX]: its place in its
// line, its column and its box, in the order of cell_units.
inline constexpr int IN_LINE = 0, IN_COLUMN = 1, IN_BOX = 2;

// Per cell, in its own units: where its line crosses its box (along the
// line) and where its column does (along the column), and the places of its
// box off both its line and its column.
struct cell_crossings {
    place_mask on_line, on_column, box_off_lines;
};

// Where a unit crosses another (a line or column a box, a box a line or a
// column), as the places of the crossing in each. A line or column crosses
// one box at each place; its second entry, with no places, never holds a
// value.
struct unit_crossing {
    place_mask here;   // in u
    int unit;          // the unit crossed
    place_mask there;  // in it
};

template <class G>
struct cell_tables {
    static constexpr int SIZE = G::SIZE, BOX_W = G::BOX_W, BOX_H = G::BOX_H, CELLS = G::CELLS;
    static constexpr int UNITS = 3 * SIZE;  // there are as many boxes as lines
    static_assert(SIZE <= 32, "a unit's places fit a place_mask");

    static constexpr int cell_index(int x, int y) { return y * SIZE + x; }
    static constexpr int box_unit(int x, int y) { return 2 * SIZE + (y / BOX_H) * G::BOXES_ACROSS + x / BOX_W; }

    cell_units units_of_cell[CELLS] = {};
    int unit_cells[UNITS][SIZE] = {};  // unit_cells[u][j]: the j-th cell of unit u
    unit_place places_of_cell[CELLS][3] = {};
    cell_crossings crossings_of_cell[CELLS] = {};
    unit_crossing crossings_at[UNITS][SIZE][2] = {};  // crossings_at[u][j]: those of unit u through its j-th place

    constexpr cell_tables() {
        for (int i = 0; i < SIZE; ++i)
            for (int j = 0; j < SIZE; ++j) {
                unit_cells[i][j] = cell_index(j, i);
                unit_cells[SIZE + i][j] = cell_index(i, j);
                int x = (i % G::BOXES_ACROSS) * BOX_W + j % BOX_W;
                int y = (i / G::BOXES_ACROSS) * BOX_H + j / BOX_W;
                unit_cells[2 * SIZE + i][j] = cell_index(x, y);
            }
        // Within a box, the places of one of its lines or of one of its
        // columns; along a line or column, the places where it crosses one
        // box.
        place_mask box_line_places[BOX_H] = {}, box_column_places[BOX_W] = {};
        place_mask line_segment[G::BOXES_ACROSS] = {}, column_segment[G::BOXES_DOWN] = {};
        for (int j = 0; j < SIZE; ++j) {
            box_line_places[j / BOX_W] |= place_mask{1} << j;
            box_column_places[j % BOX_W] |= place_mask{1} << j;
            line_segment[j / BOX_W] |= place_mask{1} << j;
            column_segment[j / BOX_H] |= place_mask{1} << j;
        }
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                int cell = cell_index(x, y);
                cell_units u{y, SIZE + x, box_unit(x, y)};
                units_of_cell[cell] = u;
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
};

// The tables of geometry G, made at compile time.
template <class G>
inline constexpr cell_tables<G> cell_tables_of{};

}  // namespace zifra::core
