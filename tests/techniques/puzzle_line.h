// One puzzle a line, as the fixtures and the collections hold them: size*size
// symbols (1-9, then A-P for 10-25; . 0 _ - * for an empty cell) or
// numbers separated by blanks, 0 for an empty cell. What follows the cells
// after a ':' is kept as the rest of the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <zifra/puzzle.h>

namespace zifra::techniques_testing {

struct puzzle_line {
    puzzle cells;
    std::string rest;
};

// The puzzle of the line with the given boxes, or none for a comment, an
// empty line or one whose cell count fits no geometry.
std::optional<puzzle_line> read_puzzle_line(std::string_view line);

// The same puzzle with lines and columns swapped: a 6x6 with boxes 3 across
// and 2 down becomes one with boxes 2 across and 3 down.
puzzle transposed(const puzzle& p);

}  // namespace zifra::techniques_testing
