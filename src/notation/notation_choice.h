// What a whole puzzle's symbols and boxes stand for, once all its cells are
// read: a line alone cannot tell 0-based symbols from 1-based ones, nor the
// boxes of a 6x6 or 12x12 grid that draws none. Shared by the readers of
// puzzle_source; not part of the tool's interface.
//
// Glossary: a reading is one way of turning symbols into values; a
// candidate is a reading (or a geometry) that the text allows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "notation.h"
#include "notation_cells.h"

namespace zifra {

// The cells of one puzzle as read, row by row, and the box lines drawn
// between them.
struct puzzle_cells {
    std::vector<int> values;  // as a line's reader gives them (0 empty, letters from 10)
    std::vector<cell_kind> kinds;
    std::vector<long> lines;  // where each cell stands
    std::vector<int> columns;
    unsigned bars = 0;   // bit k: a '|' between cells k - 1 and k of some row
    unsigned bands = 0;  // bit r: a box line or an empty line between rows r - 1 and r

    void clear();
    // The first count cells of a line's.
    void take(const cell_list& cells, int count, long line);
};

struct choice_fault {
    long line;
    int column;
    std::string problem;
};

// Turns the values into those of the one reading that fits them (or the one
// asked for), in a grid of size cells a line. A fault when none fits, or
// when, told from the text, two do.
std::optional<choice_fault> choose_symbols(puzzle_cells& cells, int size, symbol_reading asked,
                                           symbol_reading& chosen);

// The boxes: the ones drawn, else the ones asked for, else the program's;
// of two that both fit (a 6x6 or 12x12 grid that draws none), the one its
// givens do not clash in, and a fault when they clash in neither. The
// programs' text (from, notation::text) has the programs' boxes.
std::optional<choice_fault> choose_boxes(const puzzle_cells& cells, int size, const reading_rules& rules,
                                         long first_line, geometry& shape);

// "3x2": across by down.
std::string boxes_text(const geometry& g);

}  // namespace zifra
