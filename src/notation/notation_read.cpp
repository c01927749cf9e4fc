// Which lines make a puzzle, in each notation, and where reading resumes
// after one that does not read. A line is read once, as it arrives; a
// puzzle is held only as its cells.
//
// Telling the notations apart, line by line where a puzzle may start:
//   '#' in the first column        a remark, in every notation
//   empty, or blanks only          between puzzles
//   box line ("---+---", "*---*")  decoration of a grid, never a puzzle
//   more than a row's 25 cells     one puzzle a line
//   a row of cells                 the first row of a grid
//   words ("Puzzle 1")             a title above a grid, passed over
// A grid's size follows from its first row; it ends after that many rows.
// Inside a grid, an empty line may stand between bands of boxes, and a row
// of numbers may have a remark after them, as the programs' text has; only
// the text's other liberty, empty lines anywhere, needs the notation forced.
// Box-drawing characters of Unicode read as the ASCII ones.
//
// Once all of a puzzle's cells are read, what its symbols and boxes stand
// for is chosen from the whole of it (notation_choice.h).
#include <utility>

#include "notation.h"
#include "notation_cells.h"
#include "notation_choice.h"
#include "text_lines.h"

namespace zifra {

namespace {

// Chooses what the read cells' symbols and boxes stand for and hands the
// puzzle over, or tells the fault; the record's cells go back to puzzle,
// whose room serves the next.
std::optional<choice_fault> finish_puzzle(puzzle_cells& puzzle, int size, const reading_rules& rules,
                                          puzzle_record& record) {
    if (auto fault = choose_symbols(puzzle, size, rules.symbols, record.symbols)) return fault;
    geometry shape{};
    if (auto fault = choose_boxes(puzzle, size, rules, record.where.line, shape)) return fault;
    record.readable = true;
    record.value.shape = shape;
    record.value.cells.swap(puzzle.values);
    return std::nullopt;
}

}  // namespace

struct puzzle_source::state {
    text_lines lines;
    std::string name;
    reading_rules rules;
    cell_list cells;        // of the line being read
    puzzle_cells puzzle;    // of the puzzle being read
    std::string plain_room;  // a line with its box drawing made plain
    std::string_view line;   // the current line, box drawing made plain

    // The next puzzle's record from the current line (or, for an error, the
    // line and column of the fault).
    // With cut, a puzzle on one line is not read but its line copied there
    // and its place given in record.
    bool read(puzzle_record& record, std::string* cut = nullptr);
    bool read_failed() const { return lines.read_failed(); }

private:
    bool advance() {
        if (!lines.next()) return false;
        line = plain_box_drawing(lines.text(), plain_room);
        return true;
    }
    // The record is the caller's, often the same one again: its strings
    // keep their room from one puzzle to the next.
    void start(puzzle_record& record, long at) {
        record.where.file.assign(name);
        record.where.line = at;
        record.where.column = 1;
        record.readable = false;
        record.problem.clear();
        puzzle.clear();
    }
    void fail(puzzle_record& record, long at, int column, std::string problem) {
        record.where.file.assign(name);
        record.where.line = at;
        record.where.column = column;
        record.readable = false;
        record.problem = std::move(problem);
    }
    void fail(puzzle_record& record, const line_fault& fault) { fail(record, lines.number(), fault.column, fault.problem); }
    void fail_too_long(puzzle_record& record) {
        fail(record, lines.number(), static_cast<int>(longest_line_bytes) + 1,
             "found a line longer than " + std::to_string(longest_line_bytes) + " bytes, expected at most " +
                 std::to_string(longest_line_bytes));
    }
    void take_cells(int size) {
        puzzle.take(cells, size, lines.number());
    }
    void finish(puzzle_record& record, int size);

    void read_line_puzzle(puzzle_record& record);
    bool read_grid(puzzle_record& record);
    void read_text(puzzle_record& record);
    std::optional<line_fault> read_row(int size);
    void skip_rest_of_paragraph();
    void skip_rest_of_grid(int rows, int size, bool bands_apart);
    bool ends_grid_here() const {
        return rules.from == notation::automatic && looks_like_one_line_puzzle(line);
    }
    static bool between_bands(int rows, int size) {
        const geometry g = *geometry_of_size(size);
        return rows > 0 && rows < size && (rows % g.box_h == 0 || rows % g.box_w == 0);
    }
    std::string rows_text(int rows, int size) const {
        return std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", expected " + std::to_string(size) + " rows";
    }
};

bool puzzle_source::state::read(puzzle_record& record, std::string* cut) {
    auto take_line_puzzle = [&] {
        record.form = notation::line;
        if (cut == nullptr) return read_line_puzzle(record);
        record.where.line = lines.number();
        cut->assign(line);
    };
    while (advance()) {
        if (lines.too_long()) {
            fail_too_long(record);
            return true;
        }
        if (is_remark_line(line) || is_blank_line(line)) continue;
        switch (rules.from) {
        case notation::line:
            take_line_puzzle();
            return true;
        case notation::text:
            record.form = notation::text;
            read_text(record);
            return true;
        case notation::automatic:
            if (!is_box_line(line) && looks_like_one_line_puzzle(line)) {
                take_line_puzzle();
                return true;
            }
            [[fallthrough]];
        case notation::grid:
        case notation::boxed:
        case notation::boxed_unicode:
            if (is_box_line(line)) continue;
            record.form = notation::grid;
            if (read_grid(record)) return true;
            continue;  // a title
        }
    }
    return false;
}

void puzzle_source::state::finish(puzzle_record& record, int size) {
    if (auto fault = finish_puzzle(puzzle, size, rules, record)) fail(record, fault->line, fault->column, fault->problem);
}

void puzzle_source::state::read_line_puzzle(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_line_cells(line, cells)) return fail(record, *fault);
    take_cells(cells.count);
    finish(record, geometry_of_cells(cells.count)->size);
}

// Lines up to the next empty one, or, when the notation is told from the
// text, up to a puzzle on one line, which is kept for the next read.
void puzzle_source::state::skip_rest_of_paragraph() {
    while (advance()) {
        if (lines.too_long()) continue;
        if (is_blank_line(line)) return;
        if (ends_grid_here()) return lines.keep();
    }
}

// The rest of a grid of size rows that holds a fault, rows of them read:
// its other rows, up to an empty line (or once size rows are past). When
// the grid had shown empty lines between its bands, one where a band ends
// is passed over too, so that the grid gives one answer.
void puzzle_source::state::skip_rest_of_grid(int rows, int size, bool bands_apart) {
    while (rows < size && advance()) {
        if (lines.too_long()) {
            ++rows;
            continue;
        }
        if (is_remark_line(line) || is_box_line(line)) continue;
        if (is_blank_line(line)) {
            if (!bands_apart || !between_bands(rows, size)) return;
            continue;
        }
        if (ends_grid_here()) return lines.keep();
        ++rows;
    }
}

// A row of size cells from the current line, into cells: symbols or
// numbers as a grid has them, or the programs' numbers with a remark after
// them. A line too long is read from its start, but only as numbers whose
// remark begins there.
std::optional<line_fault> puzzle_source::state::read_row(int size) {
    auto remark_after = [&] {
        return is_remark_after_row(line.substr(static_cast<std::size_t>(cells.end_column - 1)));
    };
    if (lines.too_long()) {
        if (size != 0 && !read_text_row(line, size, cells) && cells.end_column <= static_cast<int>(line.size()) &&
            remark_after())
            return std::nullopt;
        return line_fault{static_cast<int>(longest_line_bytes) + 1,
                          "found a line longer than " + std::to_string(longest_line_bytes) +
                              " bytes, expected at most " + std::to_string(longest_line_bytes)};
    }
    auto fault = read_grid_row(line, size, cells);
    if (!fault) return fault;
    if (!read_text_row(line, size, cells) && remark_after()) return std::nullopt;
    return fault;
}

// A grid begins only with a line that reads as a row: a line of words
// before it is its title, passed over (false); any other line that reads
// as no row is a fault, and the text up to the next empty line its puzzle.
bool puzzle_source::state::read_grid(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_row(0)) {
        if (is_title_line(line)) return false;
        fail(record, *fault);
        skip_rest_of_paragraph();
        return true;
    }
    const int size = cells.count;
    unsigned empty_lines = 0;  // bit r: an empty line between rows r - 1 and r
    puzzle.bars |= bars_between_cells(line, cells);
    take_cells(size);
    for (int rows = 1; rows < size;) {
        if (!advance()) {
            fail(record, lines.number() + 1, 1, "found the end of the input after " + rows_text(rows, size));
            return true;
        }
        if (is_remark_line(line)) continue;
        if (is_box_line(line)) {
            puzzle.bands |= 1u << rows;
            continue;
        }
        if (is_blank_line(line) && !lines.too_long()) {
            if (between_bands(rows, size)) {
                empty_lines |= 1u << rows;
                continue;
            }
            fail(record, lines.number(), 1, "found an empty line after " + rows_text(rows, size));
            return true;
        }
        // A row first, as one with a long remark may look like a puzzle on
        // one line.
        auto fault = read_row(size);
        if (fault && ends_grid_here()) {
            fail(record, lines.number(), 1, "found a puzzle on one line after " + rows_text(rows, size));
            lines.keep();
            return true;
        }
        if (fault) {
            fail(record, *fault);
            skip_rest_of_grid(rows + 1, size, empty_lines != 0);
            return true;
        }
        puzzle.bars |= bars_between_cells(line, cells);
        take_cells(size);
        ++rows;
    }
    // Empty lines stand between every band or none: after only some, the
    // rows may be of two grids, one of them short.
    if (empty_lines != 0) {
        const geometry g = *geometry_of_size(size);
        auto every = [&](int band) {
            unsigned mask = 0;
            for (int r = band; r < size; r += band) mask |= 1u << r;
            return mask;
        };
        if (empty_lines != every(g.box_h) && empty_lines != every(g.box_w)) {
            fail(record, record.where.line, 1,
                 "found empty lines between some bands only, expected them between every band or none");
            return true;
        }
        puzzle.bands |= empty_lines;
    }
    finish(record, size);
    return true;
}

// The programs skip empty lines and remarks anywhere, and so does this; but
// a line of blanks is a row of empty cells to them, which a reader that
// wants every cell written refuses rather than guesses. Empty lines being
// no end, a fault even in the first line skips up to one: the rows after it
// would otherwise make a puzzle with the next one's first.
void puzzle_source::state::read_text(puzzle_record& record) {
    start(record, lines.number());
    if (auto fault = read_text_row(line, 0, cells)) {
        fail(record, *fault);
        return skip_rest_of_paragraph();
    }
    const int size = cells.count;
    take_cells(size);
    for (int rows = 1; rows < size;) {
        if (!advance()) {
            fail(record, lines.number() + 1, 1, "found the end of the input after " + rows_text(rows, size));
            return;
        }
        if (line.empty() || is_remark_line(line)) continue;
        if (is_blank_line(line) && !lines.too_long()) {  // itself where reading resumes
            fail(record, lines.number(), 1, "found a line of blanks after " + rows_text(rows, size) + " of numbers");
            return;
        }
        std::optional<line_fault> fault;
        if (lines.too_long())
            fault = read_row(size);
        else
            fault = read_text_row(line, size, cells);
        if (fault) {
            fail(record, *fault);
            return skip_rest_of_paragraph();
        }
        take_cells(size);
        ++rows;
    }
    finish(record, size);
}

puzzle_source::puzzle_source(std::FILE* in, std::string name, reading_rules rules)
    : state_(new state{text_lines(in), std::move(name), std::move(rules), {}, {}, {}, {}}) {}

puzzle_source::~puzzle_source() = default;

bool puzzle_source::next(puzzle_record& record) { return state_->read(record); }

bool puzzle_source::next_would_wait() const { return state_->lines.next_would_wait(); }

bool puzzle_source::next(puzzle_record& record, std::string& cut) {
    cut.clear();
    return state_->read(record, &cut);
}

struct line_puzzle_reader::state {
    cell_list cells;
    puzzle_cells puzzle;
};

line_puzzle_reader::line_puzzle_reader() : state_(new state{}) {}

line_puzzle_reader::~line_puzzle_reader() = default;

// As puzzle_source::state::read_line_puzzle, the place already given.
void line_puzzle_reader::read(std::string_view line, const reading_rules& rules, puzzle_record& record) {
    state& s = *state_;
    record.where.column = 1;
    record.readable = false;
    record.problem.clear();
    record.form = notation::line;
    s.puzzle.clear();
    auto fail = [&](long at, int column, std::string problem) {
        record.where.line = at;
        record.where.column = column;
        record.readable = false;
        record.problem = std::move(problem);
    };
    if (auto fault = read_line_cells(line, s.cells)) return fail(record.where.line, fault->column, fault->problem);
    s.puzzle.take(s.cells, s.cells.count, record.where.line);
    if (auto fault = finish_puzzle(s.puzzle, geometry_of_cells(s.cells.count)->size, rules, record))
        fail(fault->line, fault->column, fault->problem);
}

bool puzzle_source::read_failed() const { return state_->read_failed(); }

}  // namespace zifra
