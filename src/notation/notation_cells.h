// The cells of one line in each notation's reading, and the problem texts
// of a line that does not read. Shared by the readers of puzzle_source; not
// part of the tool's interface.
//
// Glossary: a run is the bytes of a line up to its first separator; a token
// is a run of bytes between separators; a column counts bytes from 1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zifra {

// The cells of a line: their values (0 empty) and the bytes each came from,
// in fixed arrays so that reading a line allocates nothing. Only the first
// MAX_CELLS are kept, but all are counted.
struct cell_list {
    static constexpr int MAX_CELLS = 626;  // the largest grid's cells, and one past them
    std::array<int, MAX_CELLS> values;
    std::array<int, MAX_CELLS> columns;  // from 1
    std::array<int, MAX_CELLS> lengths;
    int count = 0;
    int end_column = 1;  // just past the last byte of the last cell

    int kept() const { return count < MAX_CELLS ? count : MAX_CELLS; }
    void clear() {
        count = 0;
        end_column = 1;
    }
    void add(int value, int column, int length) {
        if (count < MAX_CELLS) {
            auto k = static_cast<std::size_t>(count);
            values[k] = value;
            columns[k] = column;
            lengths[k] = length;
        }
        ++count;
        end_column = column + length;
    }
};

// Why a line does not read: the column of the fault and what was found there.
struct line_fault {
    int column;
    std::string problem;
};

// One puzzle a line: the cells up to the first blank, ':' or ',' as symbols,
// or else, when that run holds too few, the numbers and symbols separated by
// blanks or commas up to a ':'. The count must be a grid's; on success the
// values are checked against that grid's size.
std::optional<line_fault> read_line_cells(std::string_view line, cell_list& out);

// A row of a grid: its symbols one a byte, or its numbers and symbols one a
// token between blanks, commas and '|', whichever gives size cells; size 0
// stands for the first row, which may have the cells of any grid's row.
std::optional<line_fault> read_grid_row(std::string_view line, int size, cell_list& out);

// A data line of the programs' puzzle text: numbers separated by blanks,
// anything after the row's last number a remark; size 0 as above.
std::optional<line_fault> read_text_row(std::string_view line, int size, cell_list& out);

// Blanks are the bytes that separate numbers in the programs' text.
bool is_blank_line(std::string_view line);
bool is_remark_line(std::string_view line);  // '#' in the first column
// Lines of '-', '+', '=' and '|' drawn between bands of boxes and around a
// grid. A line of dashes alone counts only when it has two in a row, so that
// "- - -" stays a row of empty cells.
bool is_box_line(std::string_view line);
// Whether a line holds more cells than any grid's row, so that it can only
// be a whole puzzle on one line.
bool looks_like_one_line_puzzle(std::string_view line);

// "80 cells" style counts and the list of sizes, for the readers' own texts.
std::string cells_text(int count);

}  // namespace zifra
