// Whether a puzzle's givens can stand together: no value twice in a line,
// a column or a box.
#pragma once

#include <optional>
#include <string>

#include "puzzle.h"

namespace zifra {

struct clash {
    int first_x, first_y;    // the given met first, reading row by row
    int second_x, second_y;  // the later one with the same value
    int value;
    const char* unit;        // "line", "column" or "box"
};

// The first clash reading row by row (the later of the two givens decides),
// if there is one.
std::optional<clash> first_clash(const puzzle& p);

// "r1c3 and r1c7 both hold 5 in a line": cells as rRcC, lines and columns from 1.
std::string describe(const clash& c);

}  // namespace zifra
