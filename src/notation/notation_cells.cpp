// Reading the cells of one line. Every byte is classed through one table
// (symbol_values) and one test per kind of separator; nothing here
// allocates but the text of a fault.
#include "notation_cells.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "zifra/json.h"
#include "puzzle.h"

namespace zifra {

namespace {

constexpr int NOT_A_SYMBOL = -1;
constexpr int LARGEST_LETTER = 34;  // Y, the 25th letter, as it follows 9

// symbol_values[byte]: a cell's value for a symbol (0 for an empty cell),
// NOT_A_SYMBOL for any other byte.
constexpr std::array<signed char, 256> symbol_values = [] {
    std::array<signed char, 256> values{};
    values.fill(NOT_A_SYMBOL);
    for (char empty : {'.', '0', '_', '-', '*'}) values[static_cast<unsigned char>(empty)] = 0;
    for (int v = 1; v <= 9; ++v) values[static_cast<std::size_t>('0' + v)] = static_cast<signed char>(v);
    for (int v = 10; v <= LARGEST_LETTER; ++v) {
        values[static_cast<std::size_t>('A' + v - 10)] = static_cast<signed char>(v);
        values[static_cast<std::size_t>('a' + v - 10)] = static_cast<signed char>(v);
    }
    return values;
}();

// symbol_kinds[byte]: what a symbol was written as (any other byte: none).
constexpr std::array<cell_kind, 256> symbol_kinds = [] {
    std::array<cell_kind, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        int v = symbol_values[static_cast<std::size_t>(b)];
        kinds[static_cast<std::size_t>(b)] = b == '0' ? ZERO : v == 0 ? EMPTY_MARK : v < 10 ? NUMERAL : LETTER;
    }
    return kinds;
}();

// The white space between the programs' numbers, CR included: a lone CR
// inside a line is no line end.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

constexpr int ENDS_RUN = -2;

// line_run_values[byte]: as symbol_values, and ENDS_RUN for the bytes that end
// the cells of a puzzle on one line.
constexpr std::array<signed char, 256> line_run_values = [] {
    std::array<signed char, 256> values = symbol_values;
    for (int b = 0; b < 256; ++b) {
        auto c = static_cast<char>(b);
        if (is_blank(c) || c == ':' || c == ',') values[static_cast<std::size_t>(b)] = ENDS_RUN;
    }
    return values;
}();

// A value past every grid's, where a long number stops being converted.
constexpr int TOO_LARGE = 1000;

constexpr int LARGEST_ROW = std::end(geometries)[-1].size;  // cells

constexpr const char* EXPECTED_SYMBOL = "expected a digit, a letter A-Y or one of . 0 _ - *";

// "6, 9, 12, 16 or 25", or the grids' cells.
std::string sizes_text(bool cells) {
    std::string text;
    for (const geometry& g : geometries) {
        if (!text.empty()) text += &g == std::end(geometries) - 1 ? " or " : ", ";
        text += std::to_string(cells ? g.size * g.size : g.size);
    }
    return text;
}
const std::string LINE_SIZES = sizes_text(true);
const std::string ROW_SIZES = sizes_text(false);

int symbol_value(char c) { return symbol_values[static_cast<unsigned char>(c)]; }
cell_kind symbol_kind(char c) { return symbol_kinds[static_cast<unsigned char>(c)]; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool ends_line_run(char c) { return line_run_values[static_cast<unsigned char>(c)] == ENDS_RUN; }
bool separates_line_numbers(char c) { return is_blank(c) || c == ','; }
bool separates_grid_cells(char c) { return is_blank(c) || c == ',' || c == '|'; }

bool is_row_size(int count) { return geometry_of_size(count).has_value(); }

int column_of(std::size_t at) { return static_cast<int>(at) + 1; }

// The bytes at line[at] as a message shows them: a printable character or a
// whole UTF-8 character in quotes, any other byte in hexadecimal.
std::string found_at(std::string_view line, std::size_t at) {
    auto b = static_cast<unsigned char>(line[at]);
    if (b > ' ' && b < 0x7F) return {'\'', line[at], '\''};
    const std::size_t length = b >= 0x80 ? valid_utf8_length(line, at) : 0;
    if (length > 0) {
        std::string quoted(1, '\'');
        quoted.append(line.substr(at, length));
        return quoted += '\'';
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", b);
    return hex;
}

line_fault symbol_fault(std::string_view line, std::size_t at) {
    return {column_of(at), "found " + found_at(line, at) + ", " + EXPECTED_SYMBOL};
}

// A number of a token of digits, saturated past every grid's values.
int number_value(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        if (value < TOO_LARGE) value = value * 10 + (c - '0');
    return value < TOO_LARGE ? value : TOO_LARGE;
}

bool all_digits(std::string_view token) {
    for (char c : token)
        if (!is_digit(c)) return false;
    return true;
}

// A value that some reading of the symbols fits in a grid of size: a letter
// may stand for 1 (A) on.
bool fits_some_reading(int value, cell_kind kind, int size) {
    return value <= size || (kind == LETTER && value - 9 <= size);
}

// Each value against the grid's size; a letter is named with its value.
std::optional<line_fault> check_values(std::string_view line, const cell_list& cells, int size) {
    const int kept = cells.kept();
    int k = 0;
    while (k < kept && fits_some_reading(cells.values[static_cast<std::size_t>(k)],
                                         cells.kinds[static_cast<std::size_t>(k)], size))
        ++k;
    if (k == kept) return std::nullopt;
    const auto at = static_cast<std::size_t>(k);
    const int value = cells.values[at];
    std::string_view found =
        line.substr(static_cast<std::size_t>(cells.columns[at] - 1), static_cast<std::size_t>(cells.lengths[at]));
    std::string shown;
    if (cells.kinds[at] == LETTER) {
        // Past the letters of every reading: what the grid takes instead.
        std::string letters = std::string(1, static_cast<char>('A' + size - 1));
        return line_fault{cells.columns[at], "found '" + std::string(found) + "', expected a digit" +
                                                 (size < 10 ? " up to " + std::to_string(size) : "") +
                                                 ", a letter up to " + letters + " or one of . 0 _ - *"};
    }
    if (found.size() == 1 && !is_digit(found[0]))
        shown = std::string(found) + " (" + std::to_string(value) + ")";
    else if (found.size() > 12)
        shown = std::string(found.substr(0, 12)) + "...";
    else
        shown = std::string(found);
    return line_fault{cells.columns[at], "value " + shown + " is larger than the grid's " + std::to_string(size)};
}

bool ends_at_colon(char c) { return c == ':'; }
bool never_ends(char) { return false; }

// The tokens of line from at to where ends says, each a number or one
// symbol; false when a token is neither (a bad byte, or symbols mixed).
template <class end_test, class separator_test>
bool read_tokens(std::string_view line, std::size_t at, end_test ends, separator_test separates, cell_list& out) {
    const std::size_t n = line.size();
    while (at < n && !ends(line[at])) {
        if (separates(line[at])) {
            ++at;
            continue;
        }
        std::size_t start = at;
        while (at < n && !ends(line[at]) && !separates(line[at])) ++at;
        std::string_view token = line.substr(start, at - start);
        int value;
        cell_kind kind;
        if (all_digits(token)) {
            value = number_value(token);
            kind = value == 0 ? ZERO : NUMERAL;
        } else if (token.size() == 1 && symbol_value(token[0]) != NOT_A_SYMBOL) {
            value = symbol_value(token[0]);
            kind = symbol_kind(token[0]);
        } else {
            return false;
        }
        out.add(value, column_of(start), static_cast<int>(token.size()), kind);
    }
    return true;
}

// The symbols of line from at to where ends says, one a byte, separators
// skipped.
template <class end_test, class separator_test>
std::optional<line_fault> read_symbols(std::string_view line, std::size_t at, end_test ends,
                                       separator_test separates, cell_list& out) {
    for (; at < line.size() && !ends(line[at]); ++at) {
        if (separates(line[at])) continue;
        int v = symbol_value(line[at]);
        if (v == NOT_A_SYMBOL) return symbol_fault(line, at);
        out.add(v, column_of(at), 1, symbol_kind(line[at]));
    }
    return std::nullopt;
}

// Whether the tokens of line from at up to a ':' are all of one length, as
// rows or boxes are. A puzzle one cell short with a remark after it ("...
// 5") is thus no puzzle in groups.
bool groups_are_equal(std::string_view line, std::size_t at) {
    std::size_t length = 0;
    while (at < line.size() && line[at] != ':') {
        if (separates_line_numbers(line[at])) {
            ++at;
            continue;
        }
        std::size_t start = at;
        while (at < line.size() && line[at] != ':' && !separates_line_numbers(line[at])) ++at;
        if (length != 0 && at - start != length) return false;
        length = at - start;
    }
    return true;
}

// The fields of a line of comma-separated values up to where ends says,
// blanks around them dropped: an empty field is an empty cell, as
// spreadsheets write them, and one comma after the last field ends the row
// ("1,,3,") when the cells fit without its empty field. False when a field
// is neither a number nor one symbol, or the count does not fit.
template <class end_test, class count_test>
bool read_fields(std::string_view line, end_test ends, count_test fits, cell_list& out) {
    std::size_t at = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (at < n && is_blank(line[at])) ++at;
        std::size_t start = at;
        while (at < n && !ends(line[at]) && line[at] != ',') ++at;
        std::size_t end = at;
        while (end > start && is_blank(line[end - 1])) --end;
        std::string_view field = line.substr(start, end - start);
        const bool last = at == n || ends(line[at]);
        if (field.empty()) {
            out.add(0, column_of(start), 0, EMPTY_MARK);
        } else if (all_digits(field)) {
            int value = number_value(field);
            out.add(value, column_of(start), static_cast<int>(field.size()), value == 0 ? ZERO : NUMERAL);
        } else if (field.size() == 1 && symbol_value(field[0]) != NOT_A_SYMBOL) {
            out.add(symbol_value(field[0]), column_of(start), 1, symbol_kind(field[0]));
        } else {
            return false;
        }
        if (last) {
            if (!fits(out.count) && field.empty() && fits(out.count - 1)) --out.count;
            return fits(out.count);
        }
        ++at;  // the comma
    }
}

void copy_cells(const cell_list& from, cell_list& to) {
    to.clear();
    for (std::size_t k = 0; k < static_cast<std::size_t>(from.kept()); ++k)
        to.add(from.values[k], from.columns[k], from.lengths[k], from.kinds[k]);
    to.count = from.count;
    to.end_column = from.end_column;
}

// The fault of a row of count cells where size were wanted: too few at its
// end, too many at the first cell past them.
line_fault row_count_fault(const cell_list& row, int size, const char* what) {
    std::string problem = "found " + std::to_string(row.count) + " " + what + " in a row, expected " + std::to_string(size);
    if (row.count < size) return {row.end_column, problem};
    return {row.columns[static_cast<std::size_t>(size)], problem};
}

// Whether a row's tokens include a number of two digits that can only be a
// value, 10 to 25: then its symbols, which would split it in two, are not
// what was meant. Digits grouped by boxes ("530 070 000") have none such.
bool holds_numbers_past_nine(std::string_view line, const cell_list& numbers) {
    bool any = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(numbers.kept()); ++k) {
        if (numbers.lengths[k] == 1) continue;
        if (line[static_cast<std::size_t>(numbers.columns[k] - 1)] == '0' || numbers.values[k] > LARGEST_ROW)
            return false;
        any = true;
    }
    return any;
}

int distance(int a, int b) { return a < b ? b - a : a - b; }

}  // namespace

std::string cells_text(int count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

std::optional<line_fault> read_line_cells(std::string_view line, cell_list& out) {
    out.clear();
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at])) ++at;
    const std::size_t start = at;
    // The common case, a run of a grid's symbols, in locals: stores through
    // out would reload its count at every byte.
    const std::size_t room = std::min(line.size(), start + cell_list::MAX_CELLS);
    int largest = 0;
    for (; at < room; ++at) {
        int v = line_run_values[static_cast<unsigned char>(line[at])];
        if (v < 0) break;
        out.values[at - start] = v;
        out.kinds[at - start] = symbol_kinds[static_cast<unsigned char>(line[at])];
        largest = std::max(largest, v);
    }
    if (at < line.size() && line_run_values[static_cast<unsigned char>(line[at])] == NOT_A_SYMBOL)
        return symbol_fault(line, at);
    const int run_count = static_cast<int>(at - start);
    if (auto shape = geometry_of_cells(run_count); shape) {
        out.count = run_count;
        out.end_column = column_of(at);
        for (std::size_t k = 0; k < at - start; ++k) {
            out.columns[k] = column_of(start + k);
            out.lengths[k] = 1;
        }
        if (largest <= shape->size) return std::nullopt;
        return check_values(line, out, shape->size);
    }
    for (; at < line.size() && !ends_line_run(line[at]); ++at)
        if (symbol_value(line[at]) == NOT_A_SYMBOL) return symbol_fault(line, at);
    const int run_end = column_of(at);
    const int whole_run = static_cast<int>(at - start);

    // Not a puzzle of symbols: perhaps one of comma-separated values, of
    // numbers as collections of the larger grids have them, or its rows or
    // boxes in groups of symbols.
    out.clear();
    auto fits_a_grid = [](int count) { return geometry_of_cells(count).has_value(); };
    if (line.find(',') != std::string_view::npos && read_fields(line.substr(start), ends_at_colon, fits_a_grid, out))
        if (auto shape = geometry_of_cells(out.count)) {
            for (int k = 0; k < out.kept(); ++k) out.columns[static_cast<std::size_t>(k)] += static_cast<int>(start);
            return check_values(line, out, shape->size);
        }
    out.clear();
    const bool numbers_read = read_tokens(line, start, ends_at_colon, separates_line_numbers, out);
    if (numbers_read)
        if (auto shape = geometry_of_cells(out.count)) return check_values(line, out, shape->size);
    if (numbers_read && out.count > whole_run)
        return line_fault{out.end_column, "found " + cells_text(out.count) + ", expected " + LINE_SIZES};
    out.clear();
    auto groups_fault = read_symbols(line, start, ends_at_colon, separates_line_numbers, out);
    const bool groups_read = !groups_fault && groups_are_equal(line, start);
    if (groups_read)
        if (auto shape = geometry_of_cells(out.count)) return check_values(line, out, shape->size);
    // A fault past a run of a whole puzzle's length is taken for a remark
    // the run lacks the blank before; past a shorter run, for a fault of
    // the groups.
    if (groups_fault && whole_run <= LARGEST_ROW) return groups_fault;
    if (groups_read && out.count > whole_run)
        return line_fault{out.end_column, "found " + cells_text(out.count) + ", expected " + LINE_SIZES};
    return line_fault{run_end, "found " + cells_text(whole_run) + ", expected " + LINE_SIZES};
}

std::optional<line_fault> read_grid_row(std::string_view line, int size, cell_list& out) {
    out.clear();
    if (line.find(',') != std::string_view::npos && line.find('|') == std::string_view::npos &&
        read_fields(line, never_ends, [&](int count) { return size == 0 ? is_row_size(count) : count == size; }, out))
        return check_values(line, out, out.count);
    out.clear();
    if (auto fault = read_symbols(line, 0, never_ends, separates_grid_cells, out)) return fault;
    cell_list numbers;
    bool numbers_read = read_tokens(line, 0, never_ends, separates_grid_cells, numbers);
    bool numbers_meant = numbers_read && holds_numbers_past_nine(line, numbers);

    if (size == 0) {
        if (numbers_read && is_row_size(numbers.count))
            copy_cells(numbers, out);
        else if (numbers_meant || !is_row_size(out.count)) {
            const cell_list& meant = numbers_meant ? numbers : out;
            return line_fault{meant.end_column,
                              "found " + cells_text(meant.count) + " in the first row, expected " + ROW_SIZES};
        }
        size = out.count;
    } else if (out.count != size || numbers_meant) {
        if (numbers_read && numbers.count == size)
            copy_cells(numbers, out);
        else if (numbers_meant || (numbers_read && distance(numbers.count, size) < distance(out.count, size)))
            return row_count_fault(numbers, size, "cells");
        else
            return row_count_fault(out, size, "cells");
    }
    return check_values(line, out, size);
}

std::optional<line_fault> read_text_row(std::string_view line, int size, cell_list& out) {
    out.clear();
    const std::size_t n = line.size();
    for (std::size_t at = 0; at < n;) {
        if (is_blank(line[at])) {
            ++at;
            continue;
        }
        if (size != 0 && out.count == size) break;  // a remark after the row
        std::size_t start = at;
        // A sign before digits, as the programs take it: "+5" is 5 and "-0"
        // is 0, while "-5" is no value of any grid.
        const bool minus = line[at] == '-';
        if ((minus || line[at] == '+') && at + 1 < n && is_digit(line[at + 1])) ++at;
        const std::size_t digits = at;
        while (at < n && is_digit(line[at])) ++at;
        if (at < n && !is_blank(line[at])) {
            if (size == 0 && at == start && is_row_size(out.count)) break;
            return line_fault{column_of(at), "found " + found_at(line, at) + ", expected a number"};
        }
        const int value = number_value(line.substr(digits, at - digits));
        if (minus && value != 0)
            return line_fault{column_of(start), "found '-', expected a number from 0"};
        out.add(value, column_of(start), static_cast<int>(at - start), value == 0 ? ZERO : NUMERAL);
    }
    if (size == 0) {
        if (!is_row_size(out.count))
            return line_fault{out.end_column, "found " + std::to_string(out.count) +
                                                  " numbers in the first row, expected " + ROW_SIZES};
        size = out.count;
    } else if (out.count < size) {
        return row_count_fault(out, size, "numbers");
    }
    return check_values(line, out, size);
}

bool is_blank_line(std::string_view line) {
    for (char c : line)
        if (!is_blank(c)) return false;
    return true;
}

bool is_remark_line(std::string_view line) { return !line.empty() && line[0] == '#'; }

// The corners drawn where box lines meet, beside '+'.
bool is_corner(char c) { return c == '.' || c == '*' || c == ':' || c == '\'' || c == '`'; }

bool is_box_line(std::string_view line) {
    bool drawn = false;
    char before = ' ';
    for (char c : line) {
        if (c == '+' || c == '=' || (c == '-' && before == '-'))
            drawn = true;
        else if (!is_corner(c) && c != '-' && c != '|' && !is_blank(c))
            return false;
        before = c;
    }
    return drawn;
}

bool is_title_line(std::string_view line) {
    auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at < line.size() && line[at] == '[') return true;
    for (std::size_t k = at; k + 1 < line.size(); ++k)
        if (is_letter(line[k]) && is_letter(line[k + 1])) return true;
    return false;
}

bool is_remark_after_row(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size() && is_blank(rest[at])) ++at;
    if (at == rest.size() || is_title_line(rest)) return true;
    char c = rest[at];
    return symbol_value(c) == NOT_A_SYMBOL && c != '+' && c != '|' && c != ',';
}

namespace {

// The code point of a box-drawing character at line[at], or 0.
int box_drawing_at(std::string_view line, std::size_t at) {
    if (at + 2 >= line.size()) return 0;
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(line[at + k]); };
    if (b(0) != 0xE2 || (b(1) != 0x94 && b(1) != 0x95) || (b(2) & 0xC0) != 0x80) return 0;
    return 0x2500 + (b(1) - 0x94) * 64 + (b(2) & 0x3F);
}

constexpr int VERTICAL_LINES[] = {0x2502, 0x2503, 0x2506, 0x2507, 0x250A, 0x250B, 0x254E, 0x254F, 0x2551};
constexpr int HORIZONTAL_LINES[] = {0x2500, 0x2501, 0x2504, 0x2505, 0x2508, 0x2509, 0x254C, 0x254D, 0x2550};

template <std::size_t N>
bool is_among(int code, const int (&codes)[N]) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

}  // namespace

std::string_view plain_box_drawing(std::string_view line, std::string& room) {
    if (line.find('\xE2') == std::string_view::npos) return line;
    room.assign(line);
    bool changed = false;
    for (std::size_t at = 0; at + 2 < line.size(); ++at) {
        int code = box_drawing_at(line, at);
        if (code == 0) continue;
        const char* plain = is_among(code, VERTICAL_LINES) ? "|  " : is_among(code, HORIZONTAL_LINES) ? "---" : "+  ";
        room.replace(at, 3, plain);
        at += 2;
        changed = true;
    }
    return changed ? std::string_view(room) : line;
}

unsigned bars_between_cells(std::string_view line, const cell_list& cells) {
    unsigned bars = 0;
    int k = 0;
    const int kept = cells.kept();
    for (std::size_t at = 0; at < line.size(); ++at) {
        while (k < kept && cells.columns[static_cast<std::size_t>(k)] <= column_of(at)) ++k;
        if (line[at] == '|' && k > 0 && k < kept && k < 32) bars |= 1u << k;
    }
    return bars;
}

bool looks_like_one_line_puzzle(std::string_view line) {
    if (line.find('|') != std::string_view::npos) return false;
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at])) ++at;
    int run = 0;
    for (std::size_t k = at; k < line.size() && !ends_line_run(line[k]); ++k)
        if (++run > LARGEST_ROW) return true;
    // More comma-separated fields than a row has, empty ones too.
    int commas = 0;
    for (std::size_t k = at; k < line.size() && line[k] != ':'; ++k)
        if (line[k] == ',' && ++commas > LARGEST_ROW) return true;
    // Past the first run: more tokens than a row has cells, or more symbols
    // in groups than a row has, which a row of numbers past nine can also
    // have, but not in tokens that are no numbers.
    int tokens = 0;
    std::size_t symbols = 0, group_length = 0;
    bool grouped = false, equal = true;
    for (std::size_t k = at; k < line.size() && line[k] != ':';) {
        if (separates_line_numbers(line[k])) {
            ++k;
            continue;
        }
        std::size_t start = k;
        bool number = true;
        for (; k < line.size() && line[k] != ':' && !separates_line_numbers(line[k]); ++k)
            number = number && is_digit(line[k]);
        if (++tokens > LARGEST_ROW) return true;
        symbols += k - start;
        grouped = grouped || (k - start > 1 && !number);
        equal = equal && (group_length == 0 || group_length == k - start);
        group_length = k - start;
    }
    // Rows or boxes come in groups of one length; a row with a remark after
    // it does not.
    return grouped && equal && symbols > static_cast<std::size_t>(LARGEST_ROW);
}

}  // namespace zifra
