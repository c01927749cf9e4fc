// Writing a puzzle in each notation, and the names of the notations. Every
// text written here reads back as the same puzzle, in its own notation and
// when the notation is told from the text.
#include <array>
#include <utility>

#include "notation.h"

namespace zifra {

namespace {

// The symbol of value v in each reading, '.' for an empty cell.
constexpr std::string_view ONE_BASED = ".123456789ABCDEFGHIJKLMNOP";
constexpr std::string_view ZERO_BASED = ".0123456789ABCDEFGHIJKLMNO";
constexpr std::string_view LETTERS = ".ABCDEFGHIJKLMNOPQRSTUVWXY";

std::string_view symbols_of(symbol_reading reading) {
    return reading == symbol_reading::zero_based ? ZERO_BASED : reading == symbol_reading::letters ? LETTERS : ONE_BASED;
}

constexpr std::pair<const char*, notation> notation_names[] = {
    {"auto", notation::automatic},
    {"line", notation::line},
    {"grid", notation::grid},
    {"text", notation::text},
    {"boxed", notation::boxed},
    {"boxed-unicode", notation::boxed_unicode},
};

// The strokes a drawn grid is made of: a frame line's left end, its run
// above a box, the joint between boxes and its right end, for the lines
// above, between bands and below, and the bar beside and between boxes.
struct strokes {
    std::string_view top[4];
    std::string_view middle[4];
    std::string_view bottom[4];
    std::string_view bar;
};
constexpr strokes ASCII_STROKES = {{"+", "-", "+", "+"}, {"+", "-", "+", "+"}, {"+", "-", "+", "+"}, "|"};
constexpr strokes UNICODE_STROKES = {{"┌", "─", "┬", "┐"}, {"├", "─", "┼", "┤"}, {"└", "─", "┴", "┘"}, "│"};


// A line of '-' under each box's cells and '+' where a '|' stands in the rows.
std::string band_line(const geometry& g) {
    const int boxes = g.size / g.box_w;
    std::string line;
    for (int box = 0; box < boxes; ++box) {
        if (box > 0) line += '+';
        int blanks_beside_bars = (box > 0) + (box + 1 < boxes);
        line.append(static_cast<std::size_t>(2 * g.box_w - 1 + blanks_beside_bars), '-');
    }
    return line;
}

std::string format_line(const puzzle& p, std::string_view symbols) {
    std::string out;
    out.reserve(p.cells.size() + 1);
    for (int v : p.cells) out += symbols[static_cast<std::size_t>(v)];
    out += '\n';
    return out;
}

// Rows as "5 3 . | . 7 . | . . ." and bands split by "------+-------+------".
std::string format_grid(const puzzle& p, std::string_view symbols) {
    const geometry& g = p.shape;
    const std::string between_bands = band_line(g) + '\n';
    std::string out;
    for (int y = 0; y < g.size; ++y) {
        if (y > 0 && y % g.box_h == 0) out += between_bands;
        for (int x = 0; x < g.size; ++x) {
            if (x > 0) out += x % g.box_w == 0 ? " | " : " ";
            out += symbols[static_cast<std::size_t>(p.at(x, y))];
        }
        out += '\n';
    }
    return out;
}

// A frame line: each box's run as wide as its row's part, " 5 3 . ".
std::string frame_line(const geometry& g, const std::string_view (&ends)[4]) {
    std::string line(ends[0]);
    for (int box = 0; box < g.size / g.box_w; ++box) {
        if (box > 0) line += ends[2];
        for (int k = 0; k < 2 * g.box_w + 1; ++k) line += ends[1];
    }
    line += ends[3];
    line += '\n';
    return line;
}

// The grid drawn whole: framed, with a frame line between bands.
std::string format_boxed(const puzzle& p, std::string_view symbols, const strokes& s) {
    const geometry& g = p.shape;
    std::string out = frame_line(g, s.top);
    for (int y = 0; y < g.size; ++y) {
        if (y > 0 && y % g.box_h == 0) out += frame_line(g, s.middle);
        for (int x = 0; x < g.size; ++x) {
            if (x % g.box_w == 0) {
                out += s.bar;
                out += ' ';
            }
            out += symbols[static_cast<std::size_t>(p.at(x, y))];
            out += ' ';
        }
        out += s.bar;
        out += '\n';
    }
    return out + frame_line(g, s.bottom);
}

// Numbers separated by one blank, as the programs read them.
std::string format_text(const puzzle& p) {
    std::string out;
    for (int y = 0; y < p.size(); ++y) {
        for (int x = 0; x < p.size(); ++x) {
            if (x > 0) out += ' ';
            out += std::to_string(p.at(x, y));
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::optional<notation> notation_named(const std::string& name) {
    for (const auto& [spelling, named] : notation_names)
        if (name == spelling) return named;
    return std::nullopt;
}

std::string format_puzzle(const puzzle& p, notation to, symbol_reading reading) {
    switch (to) {
    case notation::grid:
        return format_grid(p, symbols_of(reading));
    case notation::text:
        return format_text(p);
    case notation::boxed:
        return format_boxed(p, symbols_of(reading), ASCII_STROKES);
    case notation::boxed_unicode:
        return format_boxed(p, symbols_of(reading), UNICODE_STROKES);
    case notation::line:
    case notation::automatic:
        break;
    }
    return format_line(p, symbols_of(reading));
}

}  // namespace zifra
