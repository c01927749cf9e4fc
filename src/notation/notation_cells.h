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

// What a cell was written as, for the reading of a whole puzzle's symbols
// (0-based or 1-based, digits or letters), which one line cannot decide.
enum cell_kind : signed char {
    EMPTY_MARK,  // . _ - *
    ZERO,        // the digit 0 or the number 0: empty, or the first value
    NUMERAL,     // a digit 1-9 or a number from 1
    LETTER,      // A-Y either case, valued 10-34 as they follow 9
};

// The cells of a line: their values (0 empty) and the bytes each came from,
// in fixed arrays so that reading a line allocates nothing. Only the first
// MAX_CELLS are kept, but all are counted.
struct cell_list {
    static constexpr int MAX_CELLS = 626;  // the largest grid's cells, and one past them
    std::array<int, MAX_CELLS> values;
    std::array<int, MAX_CELLS> columns;  // from 1
    std::array<int, MAX_CELLS> lengths;
    std::array<cell_kind, MAX_CELLS> kinds;
    int count = 0;
    int end_column = 1;  // just past the last byte of the last cell

    int kept() const { return count < MAX_CELLS ? count : MAX_CELLS; }
    void clear() {
        count = 0;
        end_column = 1;
    }
    void add(int value, int column, int length, cell_kind kind) {
        if (count < MAX_CELLS) {
            auto k = static_cast<std::size_t>(count);
            values[k] = value;
            columns[k] = column;
            lengths[k] = length;
            kinds[k] = kind;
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
// values are checked against that grid's size (a letter against the size
// as it would be read as A for 1: which reading holds is the whole
// puzzle's to tell).
std::optional<line_fault> read_line_cells(std::string_view line, cell_list& out);

// A row of a grid: its symbols one a byte, or its numbers and symbols one a
// token between blanks, commas and '|', whichever gives size cells; size 0
// stands for the first row, which may have the cells of any grid's row.
std::optional<line_fault> read_grid_row(std::string_view line, int size, cell_list& out);

// A data line of the programs' puzzle text: numbers separated by blanks
// ("+5", "05" and "-0" too, as the programs read them), anything after the
// row's last number a remark; size 0 as above.
std::optional<line_fault> read_text_row(std::string_view line, int size, cell_list& out);

// Blanks are the bytes that separate numbers in the programs' text.
bool is_blank_line(std::string_view line);
bool is_remark_line(std::string_view line);  // '#' in the first column
// Lines of '-', '+', '=' and '|' drawn between bands of boxes and around a
// grid, with corners of '.', '*', ':', '\'' or '`' too ("*---*", ".---.---."). A line
// without '+' or '=' counts only when it has two dashes in a row, so that
// "- - -" stays a row of empty cells.
bool is_box_line(std::string_view line);
// A line of words above a grid ("Puzzle 1", "Grid 01", "[Puzzle]"): two
// letters in a row, which no row has, or a '[' first. Asked only of a line
// that reads as no row.
bool is_title_line(std::string_view line);
// The line with the box-drawing characters of Unicode (U+2500 to U+257F:
// "┌─┬", "║", "╔═╦") as the ASCII ones they stand for, each of its three
// bytes kept as one, so that columns stay those of the line: a vertical one
// as "|  ", a horizontal one as "---", any other as "+  ". room holds the
// new text when there is any; the line itself comes back when it has none.
std::string_view plain_box_drawing(std::string_view line, std::string& room);
// Whether the text after a row's numbers reads as a remark rather than as
// more cells: words, or a first byte that is no symbol, sign or digit.
bool is_remark_after_row(std::string_view rest);
// The cells a '|' stands before in a row read into cells: bit k for a bar
// between cell k - 1 and cell k.
unsigned bars_between_cells(std::string_view line, const cell_list& cells);
// Whether a line holds more cells than any grid's row, so that it can only
// be a whole puzzle on one line.
bool looks_like_one_line_puzzle(std::string_view line);

// "80 cells" style counts and the list of sizes, for the readers' own texts.
std::string cells_text(int count);

}  // namespace zifra
