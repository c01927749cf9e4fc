// Every reading of the symbols is tried on the whole puzzle: the one that
// fits is taken. Taking the first reading that fits was rejected: a 16x16
// written 0-F with '.' for empty fits the 1-based reading too (its '0'
// then empty and no 'G' to refute it), and reads as another puzzle.
#include "notation_choice.h"

#include <algorithm>
#include <iterator>

#include "validity.h"

namespace zifra {

namespace {

struct reading {
    symbol_reading name;
    const char* option;  // as --symbols spells it
    const char* description;
    // The value of a cell, or -1 when the reading has no such symbol.
    int (*value)(int v, cell_kind kind);
};

int one_based(int v, cell_kind kind) { return kind == EMPTY_MARK || kind == ZERO ? 0 : v; }
int zero_based(int v, cell_kind kind) { return kind == EMPTY_MARK ? 0 : v + 1; }
int letters(int v, cell_kind kind) {
    return kind == LETTER ? v - 9 : kind == NUMERAL ? -1 : 0;
}

constexpr reading readings[] = {
    {symbol_reading::one_based, "1", "from 1 (0 an empty cell)", one_based},
    {symbol_reading::zero_based, "0", "from 0", zero_based},
    {symbol_reading::letters, "letters", "as letters from A", letters},
};

// The first cell the reading gives no value of the grid, or -1.
int first_misfit(const puzzle_cells& cells, int size, const reading& r) {
    for (std::size_t k = 0; k < cells.values.size(); ++k) {
        int v = r.value(cells.values[k], cells.kinds[k]);
        if (v < 0 || v > size) return static_cast<int>(k);
    }
    return -1;
}

// Whether the text shows the reading at all: 0 and another empty mark side
// by side, or letters with no digit. The 1-based reading needs no sign.
bool shown(const puzzle_cells& cells, symbol_reading name) {
    int marks = 0, zeros = 0, numerals = 0, letter_count = 0;
    for (cell_kind k : cells.kinds) {
        marks += k == EMPTY_MARK;
        zeros += k == ZERO;
        numerals += k == NUMERAL;
        letter_count += k == LETTER;
    }
    switch (name) {
    case symbol_reading::zero_based: return zeros > 0 && marks > 0;
    case symbol_reading::letters: return letter_count > 0 && numerals == 0;
    default: return true;
    }
}

// The first cell whose symbol the two readings take apart, for the fault.
std::size_t first_told_apart(const puzzle_cells& cells, const reading& a, const reading& b) {
    for (std::size_t k = 0; k < cells.values.size(); ++k)
        if (a.value(cells.values[k], cells.kinds[k]) != b.value(cells.values[k], cells.kinds[k])) return k;
    return 0;
}

choice_fault fault_at(const puzzle_cells& cells, std::size_t k, std::string problem) {
    return {cells.lines[k], cells.columns[k], std::move(problem)};
}

void apply(puzzle_cells& cells, const reading& r) {
    for (std::size_t k = 0; k < cells.values.size(); ++k) cells.values[k] = r.value(cells.values[k], cells.kinds[k]);
}

// The misfit of the 1-based reading, in the words of a line's reader.
choice_fault misfit_fault(const puzzle_cells& cells, std::size_t k, int size) {
    int v = cells.values[k];
    std::string shown_value = cells.kinds[k] == LETTER ? std::string(1, static_cast<char>('A' + v - 10)) + " (" +
                                                             std::to_string(v) + ")"
                                                       : std::to_string(v);
    return fault_at(cells, k, "value " + shown_value + " is larger than the grid's " + std::to_string(size));
}

unsigned multiples_below(int step, int size) {
    unsigned mask = 0;
    for (int k = step; k < size; k += step) mask |= 1u << k;
    return mask;
}

geometry transposed(const geometry& g) { return {g.size, g.box_h, g.box_w}; }

}  // namespace

void puzzle_cells::clear() {
    values.clear();
    kinds.clear();
    lines.clear();
    columns.clear();
    bars = bands = 0;
}

void puzzle_cells::take(const cell_list& cells, int count, long line) {
    auto n = static_cast<std::size_t>(count);
    values.insert(values.end(), cells.values.begin(), cells.values.begin() + static_cast<std::ptrdiff_t>(n));
    kinds.insert(kinds.end(), cells.kinds.begin(), cells.kinds.begin() + static_cast<std::ptrdiff_t>(n));
    columns.insert(columns.end(), cells.columns.begin(), cells.columns.begin() + static_cast<std::ptrdiff_t>(n));
    lines.insert(lines.end(), n, line);
}

std::optional<choice_fault> choose_symbols(puzzle_cells& cells, int size, symbol_reading asked,
                                           symbol_reading& chosen) {
    // Most puzzles show no reading but the 1-based one, whose values are
    // those read: one pass tells, and leaves the values as they are.
    if (asked == symbol_reading::automatic || asked == symbol_reading::one_based) {
        unsigned kinds_seen = 0;  // bit k: a cell of kind k
        int largest = 0;
        for (cell_kind kind : cells.kinds) kinds_seen |= 1u << kind;
        for (int v : cells.values) largest = std::max(largest, v);
        auto seen = [&](cell_kind kind) { return (kinds_seen >> kind & 1u) != 0; };
        const bool marks = seen(EMPTY_MARK), zeros = seen(ZERO), numerals = seen(NUMERAL), letter_seen = seen(LETTER);
        const bool others_shown = asked == symbol_reading::automatic && ((zeros && marks) || (letter_seen && !numerals));
        if (!others_shown && largest <= size) {
            chosen = symbol_reading::one_based;
            return std::nullopt;
        }
    }
    const reading* fitting[std::size(readings)];
    std::size_t fits = 0;
    for (const reading& r : readings) {
        if (asked == symbol_reading::automatic ? !shown(cells, r.name) : r.name != asked) continue;
        if (first_misfit(cells, size, r) < 0) fitting[fits++] = &r;
    }
    if (fits == 1) {
        apply(cells, *fitting[0]);
        chosen = fitting[0]->name;
        return std::nullopt;
    }
    if (fits == 0) {
        const reading& r = asked == symbol_reading::automatic ? readings[0] : *std::find_if(
            std::begin(readings), std::end(readings), [&](const reading& x) { return x.name == asked; });
        auto k = static_cast<std::size_t>(first_misfit(cells, size, r));
        if (r.name == symbol_reading::one_based) return misfit_fault(cells, k, size);
        return fault_at(cells, k, std::string("a symbol of no value with --symbols ") + r.option);
    }
    std::size_t k = first_told_apart(cells, *fitting[0], *fitting[1]);
    return fault_at(cells, k, std::string("the symbols read both ") + fitting[0]->description + " and " +
                                  fitting[1]->description + "; choose with --symbols " + fitting[0]->option +
                                  " or --symbols " + fitting[1]->option);
}

std::optional<choice_fault> choose_boxes(const puzzle_cells& cells, int size, const reading_rules& rules,
                                         long first_line, geometry& shape) {
    const geometry native = *geometry_of_size(size);
    geometry candidates[2] = {native, transposed(native)};
    std::size_t count = native.box_w == native.box_h ? 1 : 2;
    auto keep = [&](auto holds) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k)
            if (holds(candidates[k])) candidates[kept++] = candidates[k];
        count = kept;
    };
    auto both_text = [&] { return boxes_text(native) + " or " + boxes_text(transposed(native)); };
    if (cells.bars != 0 || cells.bands != 0) {
        keep([&](const geometry& g) {
            return (cells.bars == 0 || cells.bars == multiples_below(g.box_w, size)) &&
                   (cells.bands == 0 || cells.bands == multiples_below(g.box_h, size));
        });
        if (count == 0)
            return choice_fault{first_line, 1, "the box lines draw no boxes of a " + std::to_string(size) + "x" +
                                                   std::to_string(size) + " grid, expected " +
                                                   (native.box_w == native.box_h ? boxes_text(native) : both_text())};
    }
    // Asked for boxes are those of the grids that draw none: in an input of
    // both, the drawn ones keep theirs.
    for (const geometry& asked : rules.boxes)
        if (asked.size == size && count == 2) {
            candidates[0] = asked;
            count = 1;
        }
    if (count == 2 && rules.from == notation::text) count = 1;
    if (count == 2) {
        puzzle p{{}, cells.values};
        keep([&](const geometry& g) {
            p.shape = g;
            return !first_clash(p).has_value();
        });
        if (count == 0) {
            candidates[0] = native;
            count = 1;
        }
    }
    if (count == 2)
        return choice_fault{first_line, 1, "a " + std::to_string(size) + "x" + std::to_string(size) +
                                               " grid without box lines may have boxes of " + both_text() +
                                               ", and its givens fit both; choose with --boxes " +
                                               boxes_text(native) + " or --boxes " + boxes_text(transposed(native))};
    shape = candidates[0];
    return std::nullopt;
}

std::string boxes_text(const geometry& g) { return std::to_string(g.box_w) + "x" + std::to_string(g.box_h); }

}  // namespace zifra
