// Reading puzzles in the notations people paste, and writing them back.
//
// Notations:
//   line  one puzzle a line: SIZE * SIZE symbols, 1-9 then A-P (either case)
//         for 10-25, '.', '0', '_', '-' or '*' for an empty cell; whatever
//         follows the cells after a blank, ':' or ',' is ignored. A line of
//         SIZE * SIZE numbers separated by blanks or commas (up to a ':') is
//         one too, as collections of the larger grids write them, and so are
//         comma-separated values (an empty field an empty cell) and SIZE *
//         SIZE symbols in groups of one length (rows, boxes).
//   grid  SIZE rows of symbols or numbers, with or without blanks, commas or
//         '|' between them, and box lines ("---+---", "|-----|", "*---*",
//         ".---.", Unicode's box drawing) between bands and around the
//         grid; an empty line may stand between every band; grids are
//         separated by empty lines, or follow one another
//   text  the five programs' puzzle text: SIZE lines of SIZE numbers
//         separated by blanks ("+5", "-0" too), 0 empty, '#' comment lines;
//         empty lines may stand between its lines, and a remark after a
//         line's last number
// In every notation a line with '#' in its first column is a remark.
// The size follows from the number of cells (36, 81, 144, 256 or 625), for a
// grid from the cells of its first row (6, 9, 12, 16 or 25).
//
// Told from the text (notation::automatic), a line where a puzzle may start
// is a box line, never a puzzle; a puzzle on one line when it holds more
// cells than a row can (more than 25 symbols before its first blank, more
// than 25 numbers or comma-separated fields, or more than 25 symbols in
// groups of one length such as rows) and no '|'; a grid's title when it
// reads as no row and holds words; or else the first row of a grid. The
// programs' text reads as a grid of numbers, its remarks after a row too;
// only its empty lines anywhere need the notation forced.
//
// A row reads as its symbols one a byte or as its tokens one a cell,
// whichever gives the grid's size; a row with a number from 10 to 25 in it
// is read as numbers only, so "10" is never split into 1 and 0. What the
// symbols and the boxes stand for is chosen from the whole puzzle (see
// symbol_reading and reading_rules below).
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle.h"

namespace zifra {

// boxed and boxed_unicode are grids drawn whole, written only: a text in
// them reads as a grid.
enum class notation { automatic, line, grid, text, boxed, boxed_unicode };

// How the symbols of a puzzle stand for values:
//   one_based   1-9 then A-P for 10-25, 0 (like . _ - *) an empty cell
//   zero_based  0-9 then A-O for 1-25 ("hex" for a 16x16), . _ - * empty
//   letters     A-Y for 1-25, 0 . _ - * empty
// Told from the text (automatic), a puzzle is read 1-based unless its
// symbols show another reading: 0 beside another empty mark, or letters
// and no digit. When two readings both fit, the puzzle is refused and
// the reading asked for: the answers would differ.
enum class symbol_reading { automatic, one_based, zero_based, letters };

// What the command line tells the readers.
struct reading_rules {
    notation from = notation::automatic;
    symbol_reading symbols = symbol_reading::automatic;
    // Boxes asked for, one geometry a size at most: a 6x6 or 12x12 grid's
    // boxes lie either way (3 across and 2 down, or 2 across and 3 down),
    // and a grid without box lines does not tell which.
    std::vector<geometry> boxes;
};

// The notation of a name as the options spell it ("line", "grid", "text",
// "auto"; "boxed", "boxed-unicode" for writing), if it is one.
std::optional<notation> notation_named(const std::string& name);

// Where a puzzle was found, or where reading it failed, as an editor counts:
// lines and columns from 1, a column counting bytes.
struct text_position {
    std::string file;
    long line = 0;
    long column = 0;
};

// One puzzle of an input, or why the text there is not one. A text that is
// not a puzzle never turns into a different puzzle: it is reported once,
// and reading goes on with the next puzzle: on the next line after a puzzle
// on one line; after a fault in a grid's first row or in the text, after
// the next empty line; after a fault further in a grid, past the grid's
// rows or at an empty line that is not between its bands (and, told from
// the text, at the next puzzle on one line). A grid is handed over as soon
// as its last row is read.
//
// problem is English, what was found and what was expected, to be printed
// after "FILE:LINE:COLUMN: ", for example
//   found '?', expected a digit, a letter A-Y or one of . 0 _ - *
//   found 80 cells, expected 36, 81, 144, 256 or 625
//   value 12 is larger than the grid's 9
//   found 8 cells in a row, expected 9
//   found an empty line after 8 rows, expected 9 rows
struct puzzle_record {
    text_position where;   // the puzzle's first line (a grid's first row); for an error, the fault
    bool readable = false;
    puzzle value;          // when readable
    notation form = notation::line;  // the notation it was read in
    symbol_reading symbols = symbol_reading::one_based;  // how its symbols were read
    std::string problem;   // when not: what was found and what was expected
};

// Reads the puzzles of one stream one after another, holding no more of it
// than the puzzle being read, so an input of any length is read in bounded
// memory. The stream is read as bytes, and is the source's alone: it is
// read through its file descriptor, past its buffer.
class puzzle_source {
public:
    puzzle_source(std::FILE* in, std::string name, reading_rules rules);
    puzzle_source(std::FILE* in, std::string name, notation forced = notation::automatic)
        : puzzle_source(in, std::move(name), reading_rules{forced, symbol_reading::automatic, {}}) {}
    ~puzzle_source();
    puzzle_source(const puzzle_source&) = delete;
    puzzle_source& operator=(const puzzle_source&) = delete;

    // The next puzzle or unreadable text; false at the end of the stream,
    // or at a read error.
    bool next(puzzle_record& record);
    // As next, but a puzzle on one line is only cut out: its line's bytes go
    // to cut and its line number to record.where.line (nothing else of
    // record is set: the file's name is the caller's to keep), and a
    // line_puzzle_reader reads it later, maybe on another thread, to the
    // record next would have given. cut is left empty for any other record.
    bool next(puzzle_record& record, std::string& cut);
    // Whether the reading stopped at a read error rather than the end; the
    // stream's error indicator is set then too.
    bool read_failed() const;
    // Whether next would wait for input that is not there yet (at a
    // terminal, on a pipe); false while the next puzzle's first line is
    // read already or the stream is a file.
    bool next_would_wait() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

// Reads the lines puzzle_source::next cuts out; one a thread, its room kept
// from one puzzle to the next.
class line_puzzle_reader {
public:
    line_puzzle_reader();
    ~line_puzzle_reader();
    line_puzzle_reader(const line_puzzle_reader&) = delete;
    line_puzzle_reader& operator=(const line_puzzle_reader&) = delete;

    // The puzzle of a cut line, by the rules of its source, into record,
    // whose place (file and line) is the one the cut gave.
    void read(std::string_view line, const reading_rules& rules, puzzle_record& record);

private:
    struct state;
    std::unique_ptr<state> state_;
};

// Every puzzle of a text in memory, or why a text there is not one, as a
// puzzle_source reads them; name is the file name their places give.
std::vector<puzzle_record> read_puzzles(std::string_view text, const reading_rules& rules, const std::string& name);
std::vector<puzzle_record> read_puzzles(std::string_view text, notation forced = notation::automatic,
                                        const std::string& name = "<text>");

// "FILE:LINE:COLUMN: problem", the place as an editor jumps to it.
std::string located(const text_position& where, const std::string& problem);

// The puzzle in a notation (not automatic), ending in a line feed:
//   line  the symbols on one line, '.' for an empty cell
//   grid  SIZE rows of symbols separated by blanks, '|' between boxes and a
//         line of '-' and '+' between bands of boxes
//   text  SIZE lines of numbers separated by blanks, as the programs read it
//   boxed  the grid framed and split by ASCII lines, as people draw it:
//         "+-------+-------+-------+" above, between bands and below, and
//         "| 5 3 . | . 7 . | . . . |" rows
//   boxed_unicode  the same in box-drawing characters (UTF-8): "┌───┬───┐",
//         "│ 5 3 │", "├───┼───┤", "└───┴───┘"
// Puzzles written one after another in grid or text notation are separated
// by an empty line, which the caller writes. Symbols are written in the
// reading given (the text's numbers are always the programs'): a puzzle
// written 0-F comes back 0-F.
std::string format_puzzle(const puzzle& p, notation to, symbol_reading symbols = symbol_reading::one_based);

}  // namespace zifra
