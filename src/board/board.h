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

namespace zifra::core {

using value_mask = std::uint32_t;

// A cell by its column and its line, in two bytes side by side, as the lists
// of open cells keep it.
struct cell_position {
    unsigned char x, y;
};

// The mask bit of value v.
constexpr value_mask value_bit(int v) { return value_mask{2} << v; }

// The smallest value in a non-empty mask.
constexpr int lowest_value(value_mask m) { return lowest_bit(m) - 1; }

template <class G>
struct board {
    static constexpr int SIZE = G::SIZE;
    // Every value's bit.
    static constexpr value_mask ALL_VALUES = ((value_mask{1} << SIZE) - 1) << 2;

    signed char cells[SIZE][SIZE];                           // cells[x][y]: 0 empty, else the value
    value_mask row_free[SIZE];                               // row_free[y]: values not yet in line y
    value_mask col_free[SIZE];                               // col_free[x]: values not yet in column x
    value_mask box_free[G::BOXES_ACROSS][G::BOXES_DOWN];     // box_free[bx][by]

    // Marks every value free in every line, column and box; leaves the
    // cells alone, as they hold the givens read before their loading.
    void free_every_value() {
        for (int i = 0; i < SIZE; ++i) row_free[i] = col_free[i] = ALL_VALUES;
        for (auto& box_column : box_free)
            for (value_mask& m : box_column) m = ALL_VALUES;
    }

    // The values that may still go into the cell.
    value_mask candidates_of(int x, int y) const {
        return box_free[x / G::BOX_W][y / G::BOX_H] & col_free[x] & row_free[y];
    }

    // Writes v into the cell and takes v out of its three masks. v must be a
    // candidate of the cell (checked only where asserts are on); the cell
    // may already show v, as a given does when it is loaded.
    void place_value(int v, int x, int y) {
        ZIFRA_ASSERT(v >= 1 && v <= SIZE && (candidates_of(x, y) & value_bit(v)));
        ZIFRA_ASSERT(cells[x][y] == 0 || cells[x][y] == v);
        cells[x][y] = static_cast<signed char>(v);
        col_free[x] &= ~value_bit(v);
        row_free[y] &= ~value_bit(v);
        box_free[x / G::BOX_W][y / G::BOX_H] &= ~value_bit(v);
    }

    // Undoes place_value(v, x, y).
    void remove_value(int v, int x, int y) {
        ZIFRA_ASSERT(cells[x][y] == v);
        cells[x][y] = 0;
        col_free[x] |= value_bit(v);
        row_free[y] |= value_bit(v);
        box_free[x / G::BOX_W][y / G::BOX_H] |= value_bit(v);
    }
};

}  // namespace zifra::core
