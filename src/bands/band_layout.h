// How the 9x9 solver packs the grid into words, and the read-only tables it
// looks up in them, built at compile time and shared by both of its builds
// (band_engine.cpp).
//
// A band is three lines of the grid, 27 cells in one word: cell (x, y) of
// the grid is bit 9 * (y % 3) + x of band y / 3.
//
//              box 0        box 1        box 2
//            x=0  1  2    x=3  4  5    x=6  7  8
//   line 0:    0  1  2 |    3  4  5 |    6  7  8    LINE_CELLS << 0
//   line 1:    9 10 11 |   12 13 14 |   15 16 17    LINE_CELLS << 9
//   line 2:   18 19 20 |   21 22 23 |   24 25 26    LINE_CELLS << 18
//                                                   (bits 27-31 unused)
//   box k     BOX_CELLS << 3k:      bits 3k..3k+2 of every line
//   column x  COLUMN_CELLS << x:    bits x, 9 + x, 18 + x
//   triad t   triad_cells_of(t):    line t / 3 within box t % 3, three bits
//             (t = 3 * line + box, so triads 0-2 are line 0's)
//
// A band's columns, one bit a column, are a 9-bit word (columns_of): a
// column of the band holds places when any of its three cells does.
//
// Per value and band the solver keeps the word of the cells that hold the
// value or may still take it (its places). A band's values lie side by side
// as the 32-bit lanes of three 128-bit vectors, the lanes past value 9
// always empty, so that one vector operation works on four values:
//
//   lane     0  1  2  3 |  4  5  6  7 |  8  9 10 11
//   value    1  2  3  4 |  5  6  7  8 |  9  -  -  -
//            vector 0      vector 1      vector 2
//
// Inside the solver a value is its index, value - 1; a cell of a band is
// its bit i, and b is the band.
#pragma once

#include <cstdint>

#include "bits.h"
#include "geometries.h"

namespace zifra::core::bands {

using band = std::uint32_t;
using G = geometry9;

constexpr int VALUES = G::SIZE, BANDS = G::BOXES_DOWN, BAND_LINES = G::BOX_H, BAND_CELLS = BAND_LINES * G::SIZE;
constexpr int VALUE_LANES = 12;  // VALUES, rounded up to whole vectors of four lanes
constexpr unsigned ALL_COLUMNS = 0x1FF;
constexpr unsigned ALL_VALUES = (1u << VALUES) - 1;  // bit v for value index v
constexpr band LINE_CELLS = 0x1FF;      // line 0 of a band
constexpr band BOX_CELLS = 0x1C0E07;    // box 0 of a band: three runs of three
constexpr band COLUMN_CELLS = 0x40201;  // column 0 of a band
constexpr band ALL_CELLS = (band{1} << BAND_CELLS) - 1;

static_assert(G::SIZE == 9 && G::BOX_W == 3 && G::BOX_H == 3, "the band layout is drawn for 9x9 boxes of 3x3");
static_assert(VALUE_LANES >= VALUES && VALUE_LANES % 4 == 0);

// The bit of cell (x, y) in its band, y / 3.
constexpr int bit_in_band(int x, int y) { return G::SIZE * (y % BAND_LINES) + x; }

constexpr band triad_cells_of(int triad) { return band{7} << (9 * (triad / 3) + 3 * (triad % 3)); }

// A band's columns, one bit each, as cells on all three of its lines.
constexpr band on_every_line(unsigned columns) { return columns | columns << 9 | columns << 18; }

// The columns of a band that hold a cell of the word.
constexpr unsigned columns_of(band w) { return (w | w >> 9 | w >> 18) & ALL_COLUMNS; }

struct band_tables {
    unsigned char triads_of_line[512];  // the boxes (bits 0-2) a line's cells lie in
    // Within a band a value takes one triad of each line and of each box: a
    // permutation. Of the triads that still hold places, the cells of those
    // on some permutation; none when no permutation is left.
    band cells_on_permutation[512];
    // Of a band's columns that hold places, those alone in their box: the
    // value is in that column within the band, so in no other band.
    unsigned short alone_in_box[512];
    // Of the columns that only this band can fill, the box's columns to
    // keep: that column, or all three where it has none; MORE_THAN_ONE when
    // a box would need two.
    unsigned short kept_for_columns[512];
    band peers[BAND_CELLS];  // in the cell's band: its line, box and column, not itself
    unsigned every_third_bit[512];  // bit v of the index as bit 3 * v
    band column_of[BAND_CELLS];     // the cell's column in its band
    unsigned char line_start[BAND_CELLS];  // the first bit of the cell's line
    band box_of[BAND_CELLS];        // the cell's box in its band
    band triad_of[BAND_CELLS];      // the cell's triad
    unsigned char column_at[BAND_CELLS];  // the cell's column number
    unsigned char board_at[BAND_CELLS];   // the cell's offset in board cells in band 0; each band on lies 3 further
};
constexpr unsigned short MORE_THAN_ONE = 1 << 9;

constexpr band_tables make_band_tables() {
    band_tables t{};
    constexpr int permutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (unsigned m = 0; m < 512; ++m) {
        for (int box = 0; box < 3; ++box)
            if (m >> (3 * box) & 7) t.triads_of_line[m] |= static_cast<unsigned char>(1 << box);
        unsigned on = 0;
        for (const auto& p : permutations) {
            unsigned triads = 1u << p[0] | 1u << (3 + p[1]) | 1u << (6 + p[2]);
            if ((triads & ~m) == 0) on |= triads;
        }
        for (int triad = 0; triad < 9; ++triad)
            if (on >> triad & 1) t.cells_on_permutation[m] |= triad_cells_of(triad);
        unsigned alone = 0, kept = 0;
        for (int box = 0; box < 3; ++box) {
            unsigned columns = m >> (3 * box) & 7;
            if (one_bit(columns)) alone |= columns << (3 * box);
            if (columns == 0) kept |= 7u << (3 * box);
            else if (one_bit(columns)) kept |= columns << (3 * box);
            else kept |= MORE_THAN_ONE;
        }
        t.alone_in_box[m] = static_cast<unsigned short>(alone);
        t.kept_for_columns[m] = static_cast<unsigned short>(kept);
        for (int v = 0; v < 9; ++v)
            if (m >> v & 1) t.every_third_bit[m] |= 1u << (3 * v);
    }
    for (int i = 0; i < BAND_CELLS; ++i) {
        int line = i / 9, x = i % 9;
        band peers = LINE_CELLS << (9 * line) | BOX_CELLS << (3 * (x / 3)) | COLUMN_CELLS << x;
        t.peers[i] = peers & ~(band{1} << i);
        t.column_of[i] = COLUMN_CELLS << x;
        t.line_start[i] = static_cast<unsigned char>(9 * line);
        t.box_of[i] = BOX_CELLS << (3 * (x / 3));
        t.triad_of[i] = triad_cells_of(3 * line + x / 3);
        t.column_at[i] = static_cast<unsigned char>(x);
        t.board_at[i] = static_cast<unsigned char>(G::SIZE * x + line);
    }
    return t;
}

inline constexpr band_tables tables = make_band_tables();

}  // namespace zifra::core::bands
