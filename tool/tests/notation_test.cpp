// The readers of every notation and the writers, through puzzle_source and
// format_puzzle only. A case is an input and the records it must give, each
// written as "LINE ok PUZZLE-ON-ONE-LINE" or "LINE:COLUMN problem".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <zifra/notation.h>
#include "text_lines.h"

namespace zifra {
namespace {

// Feeds text to a source through a file, as the tool's are, or through a
// memory stream, which has no descriptor and is read the other way.
// The boxes of the programs, for grids that draw none.
const std::vector<geometry> PROGRAMS_BOXES(std::begin(geometries), std::end(geometries));

// The rules of a notation, with the programs' boxes.
reading_rules rules_of(notation from) { return {from, symbol_reading::automatic, PROGRAMS_BOXES}; }

std::vector<puzzle_record> read_all(const std::string& text, const reading_rules& rules, bool from_memory = false) {
    std::string bytes = text;
    std::FILE* in = from_memory ? fmemopen(bytes.data(), bytes.size(), "rb") : std::tmpfile();
    if (!from_memory) {
        std::fwrite(text.data(), 1, text.size(), in);
        std::rewind(in);
    }
    std::vector<puzzle_record> records;
    puzzle_source source(in, "p.txt", rules);
    puzzle_record r;
    while (source.next(r)) records.push_back(r);
    std::fclose(in);
    return records;
}

// A puzzle's boxes are told only when they are not the program's.
std::string describe(const puzzle_record& r) {
    if (r.readable) {
        std::string line = format_puzzle(r.value, notation::line);
        line.pop_back();
        const geometry& g = r.value.shape;
        if (geometry_of_size(g.size)->box_w != g.box_w)
            line += " " + std::to_string(g.box_w) + "x" + std::to_string(g.box_h);
        return std::to_string(r.where.line) + " ok " + line;
    }
    return std::to_string(r.where.line) + ":" + std::to_string(r.where.column) + " " + r.problem;
}

std::vector<std::string> read_described(const std::string& text, const reading_rules& rules, bool from_memory = false) {
    std::vector<std::string> out;
    for (const puzzle_record& r : read_all(text, rules, from_memory)) {
        EXPECT_EQ(r.where.file, "p.txt");
        out.push_back(describe(r));
    }
    return out;
}

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += s;
    return out;
}

// Made-up puzzles: their givens need not stand together for reading.
const std::string P6 = "1.3..6" "......" "..5.2." ".4...." "6....1" "..2...";
const std::string P9 = repeat("1.3.5.7.9", 9);
const std::string P16 = repeat("abcdefg1........", 16);           // letters either case
const std::string P16_UPPER = repeat("ABCDEFG1........", 16);
const std::string P25 = repeat("123456789ABCDEFGHIJKLMNOP", 25);
const std::string P9_ROWS = "1.3.5.7.9\n";                       // one row of P9

// One input with its outcome. The records are compared as a whole list and in order, so one record
// too many, such as a second fault for the same line, fails a case as surely as a wrong one.
struct reading_case {
    const char* name;
    notation forced;
    std::string input;
    std::vector<std::string> records;
};

// googletest finds this function through the namespace of its argument, so it must stay in the
// namespace of reading_case. Without it a failing case would be shown as raw bytes instead of its
// name.
void PrintTo(const reading_case& c, std::ostream* os) { *os << c.name; }

class Reads : public ::testing::TestWithParam<reading_case> {};

TEST_P(Reads, EachPuzzleOrFaultWhereItStands) {
    const reading_case& c = GetParam();
    EXPECT_EQ(read_described(c.input, rules_of(c.forced)), c.records);
}

const std::string EXPECTED_SYMBOL = ", expected a digit, a letter A-Y or one of . 0 _ - *";

// One puzzle a line, told from the text and forced.
INSTANTIATE_TEST_SUITE_P(Line, Reads, ::testing::Values(
    reading_case{"every_size_every_empty_symbol", notation::automatic,
        P6 + "\n" + repeat("1.3_5-7*0", 8) + "9.3_5-7*0\n" + P16 + "\n" + P25 + "\n",
        {"1 ok " + P6, "2 ok " + repeat("1.3.5.7..", 8) + "9.3.5.7..", "3 ok " + P16_UPPER, "4 ok " + P25}},
    reading_case{"what_follows_the_cells_is_ignored", notation::automatic,
        P9 + ":3:" + P9 + "\n" + P9 + ",x\n" + P9 + " 17 givens\n" + P9 + "\t#\n",
        {"1 ok " + P9, "2 ok " + P9, "3 ok " + P9, "4 ok " + P9}},
    reading_case{"remarks_empty_lines_crlf_and_no_final_line_feed", notation::automatic,
        "# a collection\r\n\r\n  \r\n" + P9 + "\r\n#" + P9 + "\n" + P9,
        {"4 ok " + P9, "6 ok " + P9}},
    reading_case{"ctrl_z_ends_a_text_only_as_its_last_byte", notation::automatic,
        P9 + "\r\n\x1A" + P9 + "\r\n\x1A",
        {"1 ok " + P9, "2:1 found byte 0x1A" + EXPECTED_SYMBOL}},
    reading_case{"byte_order_mark_is_not_a_column", notation::automatic,
        "\xEF\xBB\xBF" + P9 + "\n\xEF\xBB\xBF" + P9 + "\n",
        {"1 ok " + P9, "2:1 found '\xEF\xBB\xBF'" + EXPECTED_SYMBOL}},
    reading_case{"numbers_separated_by_blanks_or_commas", notation::automatic,
        repeat("0 12 ", 72) + "\n" + repeat("5,", 80) + "0:1\n",
        {"1 ok " + repeat(".C", 72), "2 ok " + repeat("5", 80) + "."}},
    reading_case{"rows_or_boxes_in_groups", notation::automatic,
        "1.3..6 ...... ..5.2. .4.... 6....1 ..2...\n" + repeat("1.3 .5. 7.9 ", 9) + "\n"
        "1.3..6 ...... ..5.2. .4.... 6....1 ..2.x.\n" + P9.substr(0, 80) + " x\n" +
        P9.substr(0, 80) + " 5\n",
        {"1 ok " + P6, "2 ok " + P9, "3:40 found 'x', expected a digit up to 6, a letter up to F or one of . 0 _ - *",
         "4:81 found 80 cells, expected 36, 81, 144, 256 or 625",
         "5:81 found 80 cells, expected 36, 81, 144, 256 or 625"}},
    reading_case{"forced_line_reads_dashes_and_short_lines_as_cells", notation::line,
        repeat("-", 81) + "\n1.3.5.7.9\n",
        {"1 ok " + repeat(".", 81), "2:10 found 9 cells, expected 36, 81, 144, 256 or 625"}},
    reading_case{"faults_and_reading_resumes_on_the_next_line", notation::automatic,
        P9.substr(0, 40) + "x" + P9.substr(41) + "\n" +
        P9.substr(1) + ":1\n" +
        P9.substr(0, 80) + "G\n" +
        P9 + P9.substr(0, 2) + "\n" +
        P6.substr(0, 35) + "7\n" +
        repeat("1 ", 143) + "x\n" +
        repeat("1 ", 79) + "1\n" +
        P9 + "\n",
        {"1:41 found 'x', expected a digit up to 9, a letter up to I or one of . 0 _ - *",
         "2:81 found 80 cells, expected 36, 81, 144, 256 or 625",
         "3:81 value G (16) is larger than the grid's 9",
         "4:84 found 83 cells, expected 36, 81, 144, 256 or 625",
         "5:36 value 7 is larger than the grid's 6",
         "6:287 found 'x', expected a digit, a letter up to L or one of . 0 _ - *",
         "7:160 found 80 cells, expected 36, 81, 144, 256 or 625",
         "8 ok " + P9}},
    reading_case{"bytes_no_text_has", notation::automatic,
        P9.substr(0, 9) + std::string(1, '\0') + P9.substr(10) + "\n" +
        P9.substr(0, 3) + "\xFF" + P9.substr(4) + "\n" +
        P9.substr(0, 3) + "\xEF\xBC\x95" + P9.substr(4) + "\n" +
        P9.substr(0, 3) + "\xE2\x80" + "\n",
        {"1:10 found byte 0x00" + EXPECTED_SYMBOL,
         "2:4 found byte 0xFF" + EXPECTED_SYMBOL,
         "3:4 found '\xEF\xBC\x95'" + EXPECTED_SYMBOL,
         "4:4 found byte 0xE2" + EXPECTED_SYMBOL}}));

const std::string GRID6 =
    "1 . 3 | . . 6\n"
    ". . . | . . .\n"
    "------+------\n"
    ". . 5 | . 2 .\n"
    ". 4 . | . . .\n"
    "------+------\n"
    "6 . . | . . 1\n"
    ". . 2 | . . .\n";

// Rows of a 12x12 as numbers: P12 on one line, and its rows.
const std::string P12 = repeat(".AB.........", 12);
// Each row has 12 numbers but 14 digits, so it is read rightly only if 10 and 11 are taken as one
// number each.
const std::string P12_ROWS = repeat("0 10 11 0 0 0 0 0 0 0 0 0\n", 12);

INSTANTIATE_TEST_SUITE_P(Grid, Reads, ::testing::Values(
    reading_case{"symbols_with_box_lines", notation::automatic, GRID6, {"1 ok " + P6}},
    reading_case{"symbols_without_blanks_framed", notation::automatic,
        "+---+---+\n|1.3|..6|\n|...|...|\n+---+---+\n|..5|.2.|\n|.4.|...|\n+---+---+\n"
        "|6..|..1|\n|..2|...|\n+---+---+\n",
        {"2 ok " + P6}},
    reading_case{"compact_rows_and_comma_rows", notation::automatic,
        "1.3..6\n......\n..5.2.\n.4....\n6....1\n..2...\n\n"
        "1,0,3,0,0,6\n0,0,0,0,0,0\n0,0,5,0,2,0\n0,4,0,0,0,0\n6,0,0,0,0,1\n0,0,2,0,0,0\n",
        {"1 ok " + P6, "8 ok " + P6}},
    reading_case{"rows_of_numbers_past_nine", notation::automatic,
        "# 12x12\n" + P12_ROWS + "\n" + P12_ROWS,
        {"2 ok " + P12, "15 ok " + P12}},
    reading_case{"grids_one_after_another_and_between_line_puzzles", notation::automatic,
        P9 + "\n" + GRID6 + "\n" + GRID6 + "\n\n" + P9 + "\n",
        {"1 ok " + P9, "2 ok " + P6, "11 ok " + P6, "21 ok " + P9}},
    reading_case{"forced_grid_reads_a_lone_row_of_dashes_as_a_box_line", notation::grid,
        "---------\n" + repeat(P9_ROWS, 9),
        {"2 ok " + P9}},
    reading_case{"row_faults", notation::automatic,
        "1 . 3 | . . 6\n. . . | . .\n. . 5 | . 2 .\n\n"
        "1 . 3 | . . 6\n. . . | . . . 4\n\n"
        "1 . 3 | . . 6\n. . . | . x .\n\n"
        "1 . 3 | . . 6\n. . . | . . 7\n\n"
        "1 2 3 4 5 6 7 8 12\n\n"
        "1 2 3 4 5 6 7 8\n\n"
        "0 0 0 0 0 0 0 10 0 0 0 0 0 0 0\n\n"
        + repeat("0 10 11 0 0 0 0 0 0 0 0 0\n", 5) + "0 10 0 0 0 0 0 0 0 0 0\n\n"
        "530 070 000\n" + repeat("000 000 000\n", 8),
        {"2:12 found 5 cells in a row, expected 6",
         "6:15 found 7 cells in a row, expected 6",
         "9:11 found 'x', expected a digit up to 6, a letter up to F or one of . 0 _ - *",
         "12:13 value 7 is larger than the grid's 6",
         "14:17 value 12 is larger than the grid's 9",
         "16:16 found 8 cells in the first row, expected 6, 9, 12, 16 or 25",
         "18:31 found 15 cells in the first row, expected 6, 9, 12, 16 or 25",
         "25:23 found 11 cells in a row, expected 12",
         "27 ok 53..7" + repeat(".", 76)}},
    reading_case{"grid_ends_early_or_the_next_begins", notation::automatic,
        repeat(P9_ROWS, 8) + "\n" +
        repeat(P9_ROWS, 3) + P9 + "\n" +
        repeat(P9_ROWS, 10) + "\n" + P9 + "\n" +
        repeat(P9_ROWS, 5),
        {"9:1 found an empty line after 8 rows, expected 9 rows",
         "13:1 found a puzzle on one line after 3 rows, expected 9 rows",
         "13 ok " + P9,
         "14 ok " + P9,
         "24:1 found an empty line after 1 row, expected 9 rows",
         "25 ok " + P9,
         "31:1 found the end of the input after 5 rows, expected 9 rows"}},
    reading_case{"a_fault_skips_the_grid_up_to_the_empty_line", notation::automatic,
        "1 . 3 | . . 6\n. . . | x . .\n" + repeat(". . . | . . .\n", 4) + "\n" + GRID6,
        {"2:9 found 'x', expected a digit up to 6, a letter up to F or one of . 0 _ - *", "8 ok " + P6}},
    reading_case{"a_title_begins_no_grid_and_a_fault_is_one_answer", notation::automatic,
        "Grid 01\n" + repeat(P9_ROWS, 9) + "Grid 02\n" + repeat(P9_ROWS, 9) +
        "1 . 3 | . x 6\n" + repeat(". . . | . . .\n", 5) + "\n" + GRID6,
        {"2 ok " + P9, "12 ok " + P9, "21:11 found 'x', expected a digit up to 6, a letter up to F or one of . 0 _ - *", "28 ok " + P6}}));

// In this notation an empty line or a remark between rows leaves the grid open, so four rows and
// five more make one puzzle of 9, while a line of blanks ends it as a fault. An empty cell is 0
// only; a dot is refused. Words are passed over once a row has its numbers, but an x in place of
// the eighth number is a fault.
INSTANTIATE_TEST_SUITE_P(Text, Reads, ::testing::Values(
    reading_case{"the_programs_liberties", notation::text,
        "# 9x9\n" + repeat("1 0 3 0 5 0 7 0 9\n", 4) + "\n# half\n" +
        repeat("1 0 3 0 5 0 7 0 9   a remark after the row\n", 5) + "\n" +
        repeat(" 1 0 10 11 0 0 0 0 0 0 0 0\n", 12),
        {"2 ok " + P9, "14 ok " + repeat("1.AB........", 12)}},
    reading_case{"faults", notation::text,
        "1 0 3 0 5 0 7 0 .\n\n"
        "1 0 3 0 5 0 7 0 9\n  \n"
        "1 0 3 0 5 0 7 0 9\n1 0 3 0 5 0 7\n\n"
        "1 0 3 0 5 0 7 0 12\n\n"
        "1 0 3 0 5 0 7 x\n\n"
        "1 0 3 0 5 0 7 0 9\n",
        {"1:17 found '.', expected a number",
         "4:1 found a line of blanks after 1 row, expected 9 rows of numbers",
         "6:14 found 7 numbers in a row, expected 9",
         "8:17 value 12 is larger than the grid's 9",
         "10:15 found 'x', expected a number",
         "13:1 found the end of the input after 1 row, expected 9 rows"}}));

// Decorations and liberties of the notations people paste, told from the
// text; each puzzle reads as itself, a title or border as nothing.
const std::string SUDOKU =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

// SUDOKU's rows as "5 3 . | . 7 . | . . .", bars and bands drawn by the
// strings given, empty lines between bands when apart.
std::string drawn_grid(const std::string& bar, const std::string& border, bool apart = false) {
    std::string out = border + "\n";
    for (int y = 0; y < 9; ++y) {
        if (y > 0 && y % 3 == 0) out += apart ? "\n" : border + "\n";
        out += bar;
        for (int x = 0; x < 9; ++x) {
            out += std::string(" ") + SUDOKU[static_cast<std::size_t>(y * 9 + x)];
            if (x % 3 == 2) out += " " + bar;
        }
        out += "\n";
    }
    return out + border + "\n";
}

std::string rows_of(const std::string& cells, int size, const std::string& between = "", const std::string& after = "") {
    std::string out;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x > 0) out += between;
            out += cells[static_cast<std::size_t>(y * size + x)];
        }
        out += after + "\n";
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pasted, Reads, ::testing::Values(
    reading_case{"box_drawing_characters", notation::automatic,
        drawn_grid("\xE2\x94\x82", "\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80\xE2\x94\xBC\xE2\x94\x80\xE2\x94\x80\xE2\x94\xA4") +
        "\n" + drawn_grid("\xE2\x95\x91", "\xE2\x95\xA0\xE2\x95\x90\xE2\x95\x90\xE2\x95\xAC\xE2\x95\x90\xE2\x95\x90\xE2\x95\xA3"),
        {"2 ok " + SUDOKU, "16 ok " + SUDOKU}},
    reading_case{"borders_of_dots_stars_and_quotes_are_no_puzzle", notation::automatic,
        ".-------.-------.-------.-------.-------.-------.-------.-------.-------.-------.\n\n" +
        drawn_grid("|", ".-------.-------.-------.") + drawn_grid("|", "*-------*-------*-------*") +
        drawn_grid("|", "'-------'-------'-------'"),
        {"4 ok " + SUDOKU, "17 ok " + SUDOKU, "30 ok " + SUDOKU}},
    reading_case{"titles_before_grids_are_passed_over", notation::automatic,
        "Puzzle 1\n" + rows_of(SUDOKU, 9) + "\nGrid 01\n" + rows_of(SUDOKU, 9, " ") + "[Puzzle]\n" + drawn_grid("|", "+-------+-------+-------+"),
        {"2 ok " + SUDOKU, "13 ok " + SUDOKU, "24 ok " + SUDOKU}},
    reading_case{"empty_lines_between_every_band_or_none", notation::automatic,
        drawn_grid("", "", true) + "\n" +
        rows_of(SUDOKU, 9).substr(0, 30) + "\n" + rows_of(SUDOKU, 9),
        {"2 ok " + SUDOKU, "15:1 found empty lines between some bands only, expected them between every band or none",
         "28:1 found the end of the input after 3 rows, expected 9 rows"}},
    reading_case{"two_grids_with_no_empty_line_between", notation::automatic,
        rows_of(SUDOKU, 9) + rows_of(SUDOKU, 9, " "),
        {"1 ok " + SUDOKU, "10 ok " + SUDOKU}},
    reading_case{"the_programs_text_with_remarks_signs_and_a_long_remark", notation::automatic,
        "5 3 0 0 7 0 0 0 0   a remark after the row\n+6 0 0 1 9 5 0 0 -0\n" +
        rows_of(SUDOKU, 9, " ").substr(36, 18) + "8 0 0 0 6 0 0 0 3 " + repeat("x", 70000) + "\n" +
        rows_of(SUDOKU, 9, " ").substr(72),
        {"1 ok " + SUDOKU}},
    reading_case{"comma_separated_values_with_empty_fields", notation::automatic,
        [] {
            std::string line, rows;
            for (int k = 0; k < 81; ++k) {
                std::string field = SUDOKU[static_cast<std::size_t>(k)] == '.' ? "" : std::string(1, SUDOKU[static_cast<std::size_t>(k)]);
                line += (k ? "," : "") + field;
                rows += field + (k % 9 == 8 ? ",\n" : ",");
            }
            return line + "\n" + rows;
        }(),
        {"1 ok " + SUDOKU, "2 ok " + SUDOKU}}));

// What the symbols and the boxes of a whole puzzle stand for: one reading
// that fits is taken, two are refused, and what the command line asks
// settles them.
struct choice_case {
    const char* name;
    notation from;
    symbol_reading symbols;
    geometry boxes;  // size 0: none asked for
    std::string input;
    std::vector<std::string> records;
};

void PrintTo(const choice_case& c, std::ostream* os) { *os << c.name; }

class Chooses : public ::testing::TestWithParam<choice_case> {};

TEST_P(Chooses, TheOneReadingThatFits) {
    const choice_case& c = GetParam();
    reading_rules rules{c.from, c.symbols, {}};
    if (c.boxes.size != 0) rules.boxes.push_back(c.boxes);
    EXPECT_EQ(read_described(c.input, rules), c.records);
}

// A 16x16 of hex digits 0-F, '.' empty, and its values read from 1.
const std::string HEX16 = "0123456789ABCDEF" + repeat(".", 240);
const std::string HEX16_READ = "123456789ABCDEFG" + repeat(".", 240);
// A 6x6 whose givens fit boxes of either way, and one whose two 1s clash
// in a box of 3x2 only.
const std::string EITHER6 = "1....." + repeat(".", 30);
const std::string ONLY_2X3 = "1....." "..1..." + repeat(".", 24);

INSTANTIATE_TEST_SUITE_P(Symbols, Chooses, ::testing::Values(
    choice_case{"hex_with_dots_fits_two_readings", notation::automatic, symbol_reading::automatic, {}, HEX16 + "\n",
        {"1:1 the symbols read both from 1 (0 an empty cell) and from 0; choose with --symbols 1 or --symbols 0"}},
    choice_case{"hex_asked_for", notation::automatic, symbol_reading::zero_based, {}, HEX16 + "\n", {"1 ok " + HEX16_READ}},
    choice_case{"one_based_asked_for", notation::automatic, symbol_reading::one_based, {}, HEX16 + "\n",
        {"1 ok .123456789ABCDEF" + repeat(".", 240)}},
    choice_case{"a_value_past_the_others_refutes_a_reading", notation::automatic, symbol_reading::automatic, {},
        "0123456789ABCDEG" + repeat(".", 240) + "\n" + repeat("0123456789ABCDEF", 16) + "\n",
        {"1 ok .123456789ABCDEG" + repeat(".", 240), "2 ok " + repeat(".123456789ABCDEF", 16)}},
    choice_case{"letters_alone_from_a", notation::automatic, symbol_reading::automatic, {},
        "ABCDEFGHIJKLMNOP" + repeat(".", 240) + "\n" + "ABCDEFGHIJKLMNOPQRSTUVWXY" + repeat(".", 600) + "\n" +
        "ABC" + repeat(".", 253) + "\n",
        {"1 ok 123456789ABCDEFG" + repeat(".", 240), "2 ok 123456789ABCDEFGHIJKLMNOP" + repeat(".", 600),
         "3:1 the symbols read both from 1 (0 an empty cell) and as letters from A; choose with --symbols 1 or --symbols letters"}},
    choice_case{"letters_past_the_grid", notation::automatic, symbol_reading::automatic, {}, "Q" + repeat(".", 255) + "\n",
        {"1:1 found 'Q', expected a digit, a letter up to P or one of . 0 _ - *"}}));

INSTANTIATE_TEST_SUITE_P(Boxes, Chooses, ::testing::Values(
    choice_case{"no_box_lines_and_givens_that_fit_both", notation::automatic, symbol_reading::automatic, {}, EITHER6 + "\n",
        {"1:1 a 6x6 grid without box lines may have boxes of 3x2 or 2x3, and its givens fit both; "
         "choose with --boxes 3x2 or --boxes 2x3"}},
    choice_case{"givens_that_clash_one_way", notation::automatic, symbol_reading::automatic, {}, ONLY_2X3 + "\n", {"1 ok " + ONLY_2X3 + " 2x3"}},
    choice_case{"asked_for", notation::automatic, symbol_reading::automatic, {6, 2, 3}, EITHER6 + "\n",
        {"1 ok " + EITHER6 + " 2x3"}},
    choice_case{"the_programs_text_has_the_programs_boxes", notation::text, symbol_reading::automatic, {},
        rows_of(std::string("100000") + repeat("0", 30), 6, " "), {"1 ok " + EITHER6}},
    choice_case{"drawn_either_way", notation::automatic, symbol_reading::automatic, {},
        "1 . . | . . .\n. . . | . . .\n------+------\n" + repeat(". . . | . . .\n", 2) + "------+------\n" +
        repeat(". . . | . . .\n", 2) + "\n" +
        "1 . | . . | . .\n" + repeat(". . | . . | . .\n", 2) + "--+---+--\n" + repeat(". . | . . | . .\n", 3) + "\n" +
        "1 . . . . .\n. . . . . .\n. . . . . .\n\n" + repeat(". . . . . .\n", 3),
        {"1 ok " + EITHER6, "10 ok " + EITHER6 + " 2x3", "18 ok " + EITHER6 + " 2x3"}},
    choice_case{"drawn_as_no_grid_has_or_otherwise_than_asked", notation::automatic, symbol_reading::automatic, {6, 3, 2},
        "1 . | . . | . .\n" + repeat(". . | . . | . .\n", 5) + "\n" + "1 . | . . | . .\n. . | . . | . .\n------\n" + repeat(". . | . . | . .\n", 2) + "------\n" +
        repeat(". . | . . | . .\n", 2),
        {"1 ok " + EITHER6 + " 2x3",
         "8:1 the box lines draw no boxes of a 6x6 grid, expected 3x2 or 2x3"}}));

// A line past the longest is a fault of its own, and costs no memory: the
// next line is read as if nothing had been.
TEST(Reads, OverLongLineIsAFaultAndReadingGoesOn) {
    const std::string input = P9 + repeat("1", 1 << 20) + "\n" + P9 + "\n";
    const std::string problem = "found a line longer than " + std::to_string(longest_line_bytes) +
                                " bytes, expected at most " + std::to_string(longest_line_bytes);
    for (notation forced : {notation::automatic, notation::line, notation::grid, notation::text}) {
        auto records = read_described(input, rules_of(forced));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0], "1:" + std::to_string(longest_line_bytes + 1) + " " + problem);
    }
    const std::vector<std::string> expected = {"1:" + std::to_string(longest_line_bytes + 1) + " " + problem,
                                               "2 ok " + P9};
    EXPECT_EQ(read_described(input, rules_of(notation::automatic)), expected);
    EXPECT_EQ(read_described(input, rules_of(notation::automatic), true), expected);
    // The longest line itself is no fault, its CR LF not counted.
    const std::string longest = P9 + repeat(" ", static_cast<int>(longest_line_bytes) - 81) + "\r\n";
    EXPECT_EQ(read_described(longest, rules_of(notation::automatic)), std::vector<std::string>{"1 ok " + P9});
    EXPECT_EQ(read_described(longest, rules_of(notation::automatic), true), std::vector<std::string>{"1 ok " + P9});
}

// A file that cannot be read (here a folder) is no empty input.
TEST(Reads, ReadErrorIsToldApartFromTheEnd) {
    // On Linux a folder can be opened for reading, and it is the first read that fails.
    std::FILE* in = std::fopen("/", "rb");
    ASSERT_NE(in, nullptr);
    puzzle_source source(in, "/");
    puzzle_record r;
    // next() returns false at the end of the input as well, so a caller has to ask read_failed()
    // to tell the two apart.
    EXPECT_FALSE(source.next(r));
    EXPECT_TRUE(source.read_failed());
    // The read goes past the stream, which would not notice the error by itself; text_lines reads
    // once through the stream to set this indicator.
    EXPECT_TRUE(std::ferror(in));
    std::fclose(in);
}

// A puzzle is handed over as soon as its line is there, as at a terminal:
// reading must not wait for more of the stream.
TEST(Reads, ALineIsReadAsSoonAsItEnds) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* in = fdopen(ends[0], "rb");
    const std::string line = P9 + "\n";
    ASSERT_EQ(write(ends[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    puzzle_source source(in, "-");
    puzzle_record r;
    // The writing end is still open and has nothing more to give, so a reader that waited for a
    // full buffer would hang here rather than fail.
    ASSERT_TRUE(source.next(r));
    EXPECT_TRUE(r.readable);
    // Only with the last writing end closed does a read of the pipe report the end; otherwise the
    // next call would block.
    close(ends[1]);
    EXPECT_FALSE(source.next(r));
    EXPECT_FALSE(source.read_failed());
    std::fclose(in);
}

TEST(Reads, EmptyInputHasNoPuzzle) {
    for (const char* input : {"", "\n\n", "# only a remark", "\xEF\xBB\xBF"})
        EXPECT_TRUE(read_all(input, rules_of(notation::automatic)).empty()) << input;
}

// Random puzzles of every geometry, each written in every notation, read
// back as themselves, alone and after one another as the tool writes them.
TEST(RoundTrip, EveryNotationReadsBackTheSamePuzzle) {
    std::mt19937 random(20261220);
    for (const geometry& g : geometries) {
        std::vector<puzzle> puzzles;
        for (int k = 0; k < 20; ++k) {
            puzzle p{g, std::vector<int>(static_cast<std::size_t>(g.size * g.size))};
            std::uniform_int_distribution<int> value(0, g.size);
            std::bernoulli_distribution given(k / 19.0);
            for (int& cell : p.cells) cell = given(random) ? value(random) : 0;
            puzzles.push_back(p);
        }
        for (notation to : {notation::line, notation::grid, notation::text}) {
            std::string all;
            for (const puzzle& p : puzzles) all += format_puzzle(p, to) + (to == notation::line ? "" : "\n");
            for (notation from : {to, notation::automatic}) {
                // The tool writes 16x16 values from 10 as letters: a puzzle of
                // those alone reads back only as asked.
                auto records = read_all(all, {from, symbol_reading::one_based, PROGRAMS_BOXES});
                ASSERT_EQ(records.size(), puzzles.size()) << g.size << " " << all;
                for (std::size_t k = 0; k < puzzles.size(); ++k) {
                    ASSERT_TRUE(records[k].readable) << records[k].problem << "\n" << format_puzzle(puzzles[k], to);
                    EXPECT_EQ(records[k].value.shape.size, g.size);
                    EXPECT_EQ(records[k].value.cells, puzzles[k].cells) << format_puzzle(puzzles[k], to);
                }
            }
        }
    }
}

// A grid of every geometry, all given but its diagonal, which the programs
// fill from their lines alone: rows shift by a box's width, bands by one.
puzzle nearly_solved(const geometry& g, std::vector<int>& solution) {
    puzzle p{g, {}};
    solution.clear();
    for (int y = 0; y < g.size; ++y)
        for (int x = 0; x < g.size; ++x) {
            // For the 6 grid the first rows are 1 2 3 4 5 6 and 4 5 6 1 2 3, which fill the first
            // boxes with each value once. The third row begins the next band shifted by one, 2 3 4
            // 5 6 1, so that no column repeats a value.
            solution.push_back(((y % g.box_h) * g.box_w + y / g.box_h + x) % g.size + 1);
            // The diagonal takes one cell from each row and each column, so the other cells of its
            // row already fix the missing value and the solution is the only one.
            p.cells.push_back(x == y ? 0 : solution.back());
        }
    return p;
}

// The text notation is the programs' own: each program reads it and solves.
TEST(Format, TextIsWhatTheProgramsRead) {
    for (const geometry& g : geometries) {
        std::vector<int> solution;
        std::string text = format_puzzle(nearly_solved(g, solution), notation::text);
        // mkstemp writes the name it chose over the six X, so this has to be an array of its own
        // and not a pointer to a literal.
        char path[] = "/tmp/zifra_notation_test_XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        std::string command = std::string(ZIFRA_PROGRAMS_DIR) + "/zifra" + std::to_string(g.size) + " -U " + path;
        std::FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::vector<int> printed;
        // Reading by number makes the layout of the output irrelevant. Anything that is no number
        // stops the loop, and the comparison below then shows a list cut short.
        for (int v; std::fscanf(out, "%d", &v) == 1;) printed.push_back(v);
        // pclose waits for the program and gives its exit status, so the file is removed only
        // after the program is done with it.
        EXPECT_EQ(pclose(out), 0) << command;
        unlink(path);
        EXPECT_EQ(printed, solution) << text;
    }
}

TEST(Format, GridShowsBoxesAndBands) {
    puzzle p{geometries[0], {}};
    // Plain digits are enough here, as P6 has no letters; geometries[0] is the 6 grid.
    for (char c : P6) p.cells.push_back(c == '.' ? 0 : c - '0');
    EXPECT_EQ(format_puzzle(p, notation::grid), GRID6);
    EXPECT_EQ(format_puzzle(p, notation::line), P6 + "\n");
    // A row of six one-digit numbers with blanks and line feed takes 12 bytes, so 24 bytes are the
    // first two rows, with no box line between or after them.
    EXPECT_EQ(format_puzzle(p, notation::text).substr(0, 24), "1 0 3 0 0 6\n0 0 0 0 0 0\n");
}

TEST(Names, EveryNotationByItsName) {
    EXPECT_EQ(notation_named("auto"), notation::automatic);
    EXPECT_EQ(notation_named("line"), notation::line);
    EXPECT_EQ(notation_named("grid"), notation::grid);
    EXPECT_EQ(notation_named("text"), notation::text);
    // Case matters, and an unknown name gives nullopt instead of falling back to automatic.
    EXPECT_EQ(notation_named("Line"), std::nullopt);
}

}  // namespace
}  // namespace zifra
