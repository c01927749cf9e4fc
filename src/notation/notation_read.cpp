// Which lines make a puzzle, in each notation, and where reading resumes
// after one that does not read. A line is read once, as it arrives; a
// puzzle is held only as its cells.
//
// Telling the notations apart, line by line where a puzzle may start:
//   '#' in the first column        a remark, in every notation
//   empty, or blanks only          between puzzles; ends a grid
//   box line ("---+---", "|---|")  decoration of a grid, never a puzzle
//   more than a row's 25 cells     one puzzle a line
//   anything else                  the first row of a grid
// A grid's size follows from its first row; it ends after that many rows.
// The programs' puzzle text is a grid of numbers to these rules, so only its
// own liberties need the notation forced: empty lines inside a puzzle and a
// remark after a row's last number.
#include <utility>

#include "notation.h"
#include "notation_cells.h"
#include "text_lines.h"

namespace zifra {

struct puzzle_source::state {
    text_lines lines;
    std::string name;
    notation forced;
    cell_list cells;  // of the line being read
    std::vector<int> values;  // of the puzzle being read

    // The next puzzle's record from the current line (or, for an error, the
    // line and column of the fault).
    bool read(puzzle_record& record);
    bool read_failed() const { return lines.read_failed(); }

private:
    // The record is the caller's, often the same one again: its strings
    // keep their room from one puzzle to the next.
    void start(puzzle_record& record, long line) {
        record.where.file.assign(name);
        record.where.line = line;
        record.where.column = 1;
        record.readable = false;
        record.problem.clear();
    }
    void fail(puzzle_record& record, long line, int column, std::string problem) {
        record.where.file.assign(name);
        record.where.line = line;
        record.where.column = column;
        record.readable = false;
        record.problem = std::move(problem);
    }
    void fail(puzzle_record& record, const line_fault& fault) {
        fail(record, lines.number(), fault.column, fault.problem);
    }
    void fail_too_long(puzzle_record& record) {
        fail(record, lines.number(), static_cast<int>(longest_line_bytes) + 1,
             "found a line longer than " + std::to_string(longest_line_bytes) + " bytes, expected at most " +
                 std::to_string(longest_line_bytes));
    }
    void take_cells(int size) { values.insert(values.end(), cells.values.begin(), cells.values.begin() + size); }
    // The values go to the record by a swap, which hands the record's old
    // vector back for the next puzzle.
    void finish(puzzle_record& record, int cell_count) {
        record.readable = true;
        record.value.shape = *geometry_of_cells(cell_count);
        record.value.cells.swap(values);
    }

    void read_line_puzzle(puzzle_record& record);
    void read_grid(puzzle_record& record);
    void read_text(puzzle_record& record);
    void skip_rest_of_puzzle();
    bool ends_grid_here() const {
        return forced == notation::automatic && looks_like_one_line_puzzle(lines.text());
    }
    std::string rows_text(int rows, int size) const {
        return std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", expected " + std::to_string(size) + " rows";
    }
    static std::string ordinal(int n) {
        const char* suffix = n % 10 == 1 && n % 100 != 11   ? "st"
                             : n % 10 == 2 && n % 100 != 12 ? "nd"
                             : n % 10 == 3 && n % 100 != 13 ? "rd"
                                                            : "th";
        return std::to_string(n) + suffix;
    }
};

bool puzzle_source::state::read(puzzle_record& record) {
    while (lines.next()) {
        if (lines.too_long()) {
            fail_too_long(record);
            return true;
        }
        std::string_view text = lines.text();
        if (is_remark_line(text) || is_blank_line(text)) continue;
        switch (forced) {
        case notation::line:
            record.form = notation::line;
            read_line_puzzle(record);
            return true;
        case notation::text:
            record.form = notation::text;
            read_text(record);
            return true;
        case notation::automatic:
            if (!is_box_line(text) && looks_like_one_line_puzzle(text)) {
                record.form = notation::line;
                read_line_puzzle(record);
                return true;
            }
            [[fallthrough]];
        case notation::grid:
            if (is_box_line(text)) continue;
            record.form = notation::grid;
            read_grid(record);
            return true;
        }
    }
    return false;
}

void puzzle_source::state::read_line_puzzle(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_line_cells(lines.text(), cells)) return fail(record, *fault);
    values.clear();
    take_cells(cells.count);
    finish(record, cells.count);
}

// Lines up to the next empty one, or, when the notation is told from the
// text, up to a puzzle on one line, which is kept for the next read.
void puzzle_source::state::skip_rest_of_puzzle() {
    while (lines.next()) {
        if (lines.too_long()) continue;
        if (is_blank_line(lines.text())) return;
        if (ends_grid_here()) return lines.keep();
    }
}

// A grid begins only with a line that reads as a row: after one that does
// not, such as a title above each grid, reading goes on at the next line.
// Should that be the second row of a grid, the rows after it make too few,
// or, without an empty line after them, one too many.
void puzzle_source::state::read_grid(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_grid_row(lines.text(), 0, cells)) return fail(record, *fault);
    const int size = cells.count;
    values.clear();
    take_cells(size);
    for (int rows = 1; rows < size;) {
        if (!lines.next())
            return fail(record, lines.number() + 1, 1, "found the end of the input after " + rows_text(rows, size));
        if (lines.too_long()) {
            fail_too_long(record);
            return skip_rest_of_puzzle();
        }
        std::string_view text = lines.text();
        if (is_remark_line(text) || is_box_line(text)) continue;
        if (is_blank_line(text)) return fail(record, lines.number(), 1, "found an empty line after " + rows_text(rows, size));
        if (ends_grid_here()) {
            fail(record, lines.number(), 1, "found a puzzle on one line after " + rows_text(rows, size));
            return lines.keep();
        }
        if (auto fault = read_grid_row(text, size, cells)) {
            fail(record, *fault);
            return skip_rest_of_puzzle();
        }
        take_cells(size);
        ++rows;
    }
    // A row more would mean the grid was not the one its first row told.
    if (lines.next()) {
        std::string_view text = lines.text();
        if (!lines.too_long() && !is_remark_line(text) && !is_blank_line(text) && !is_box_line(text) &&
            !ends_grid_here() && !read_grid_row(text, size, cells)) {
            fail(record, lines.number(), 1, "found a " + ordinal(size + 1) + " row, expected " + std::to_string(size) + " rows");
            return skip_rest_of_puzzle();
        }
        lines.keep();
    }
    finish(record, size * size);
}

// The programs skip empty lines and remarks anywhere, and so does this; but
// a line of blanks is a row of empty cells to them, which a reader that
// wants every cell written refuses rather than guesses. Empty lines being
// no end, a fault even in the first line skips up to one: the rows after it
// would otherwise make a puzzle with the next one's first.
void puzzle_source::state::read_text(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_text_row(lines.text(), 0, cells)) {
        fail(record, *fault);
        return skip_rest_of_puzzle();
    }
    const int size = cells.count;
    values.clear();
    take_cells(size);
    for (int rows = 1; rows < size;) {
        if (!lines.next())
            return fail(record, lines.number() + 1, 1, "found the end of the input after " + rows_text(rows, size));
        if (lines.too_long()) {
            fail_too_long(record);
            return skip_rest_of_puzzle();
        }
        std::string_view text = lines.text();
        if (text.empty() || is_remark_line(text)) continue;
        if (is_blank_line(text))  // itself where reading resumes
            return fail(record, lines.number(), 1, "found a line of blanks after " + rows_text(rows, size) + " of numbers");
        if (auto fault = read_text_row(text, size, cells)) {
            fail(record, *fault);
            return skip_rest_of_puzzle();
        }
        take_cells(size);
        ++rows;
    }
    finish(record, size * size);
}

puzzle_source::puzzle_source(std::FILE* in, std::string name, notation forced)
    : state_(new state{text_lines(in), std::move(name), forced, {}, {}}) {}

puzzle_source::~puzzle_source() = default;

bool puzzle_source::next(puzzle_record& record) { return state_->read(record); }

bool puzzle_source::read_failed() const { return state_->read_failed(); }

}  // namespace zifra
