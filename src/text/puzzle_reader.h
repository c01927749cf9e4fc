// Reading the puzzle text into a board's cells.
#pragma once

#include <cstdio>

#include "board.h"

namespace zifra::core {

// What stopped the reading of a puzzle, if anything.
struct read_fault {
    enum kind_t {
        none,
        input_ends,    // the text ended after `line` data lines
        data_ends,     // the data line ended before cell (x, y)
        out_of_range,  // the number of cell (x, y) lies outside 0 to SIZE
    } kind = none;
    int x = 0, y = 0;  // the cell, from 0
    int line = 0;      // input_ends: the data lines read
};

// Reads the first SIZE data lines of the stream into b.cells, skipping
// comment and empty lines; the masks are left alone. Returns the first
// layout or range fault, or an input that ends early. The stream should be
// in binary mode: line ends and the end-of-text byte are translated here.
template <class G>
read_fault read_puzzle(std::FILE* in, board<G>& b);

}  // namespace zifra::core
