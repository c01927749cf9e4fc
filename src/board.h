// The grid and its candidate masks. Every value placed through place_value
// clears its bit in the masks of its line, column and box, and remove_value
// sets it again, so a cell's candidates are always the AND of three masks.
//
// x is a cell's column within its line, y the line, both from 0; v is a value
// from 1 to SIZE; a mask holds value v as bit v + 1 (bits 0 and 1 unused).
#pragma once

#include <cstdint>

#include "bits.h"
#include "core_assert.h"
#include "geometry.h"

ZIFRA_CORE_BEGIN

using value_mask = std::uint32_t;

// A cell by its column and its line, in two bytes side by side, as the lists
// of open cells keep it.
struct cell_position {
    unsigned char x, y;
};

extern ZIFRA_PER_THREAD signed char board[SIZE][SIZE];         // board[x][y]: 0 empty, else the value
extern ZIFRA_PER_THREAD value_mask value_bit[SIZE + 1];        // value_bit[v]: the mask bit of value v
extern ZIFRA_PER_THREAD value_mask value_clear[SIZE + 1];      // value_clear[v]: ~value_bit[v]
extern ZIFRA_PER_THREAD value_mask all_values;                 // every value's bit
extern ZIFRA_PER_THREAD value_mask row_free[SIZE];             // row_free[y]: values not yet in line y
extern ZIFRA_PER_THREAD value_mask col_free[SIZE];             // col_free[x]: values not yet in column x
extern ZIFRA_PER_THREAD value_mask box_free[BOXES_ACROSS][BOXES_DOWN];  // box_free[bx][by]
extern ZIFRA_PER_THREAD int box_of_x[SIZE];                    // box column of column x
extern ZIFRA_PER_THREAD int box_of_y[SIZE];                    // box row of line y
extern ZIFRA_PER_THREAD int box_first_x[SIZE];                 // first column of the box of column x
extern ZIFRA_PER_THREAD int box_first_y[SIZE];                 // first line of the box of line y

// Fills the value bits and geometry tables and marks every value free in
// every line, column and box. Leaves board alone.
void init_tables();

// The smallest value in a non-empty mask.
inline int lowest_value(value_mask m) { return lowest_bit(m) - 1; }

// The values that may still go into the cell.
inline value_mask candidates_of(int x, int y) {
    return box_free[box_of_x[x]][box_of_y[y]] & col_free[x] & row_free[y];
}

// Writes v into the cell and takes v out of its three masks. v must be a
// candidate of the cell (checked only where asserts are on); the cell may
// already show v, as a given does when it is loaded.
inline void place_value(int v, int x, int y) {
    ZIFRA_ASSERT(v >= 1 && v <= SIZE && (candidates_of(x, y) & value_bit[v]));
    ZIFRA_ASSERT(board[x][y] == 0 || board[x][y] == v);
    board[x][y] = static_cast<signed char>(v);
    col_free[x] &= value_clear[v];
    row_free[y] &= value_clear[v];
    box_free[box_of_x[x]][box_of_y[y]] &= value_clear[v];
}

// Undoes place_value(v, x, y).
inline void remove_value(int v, int x, int y) {
    ZIFRA_ASSERT(board[x][y] == v);
    board[x][y] = 0;
    col_free[x] |= value_bit[v];
    row_free[y] |= value_bit[v];
    box_free[box_of_x[x]][box_of_y[y]] |= value_bit[v];
}

ZIFRA_CORE_END
