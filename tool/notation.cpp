// Stand-in until the readers of every notation are in: one puzzle a line.
#include "notation.h"

namespace zifra {

std::optional<notation> notation_named(const std::string& name) {
    if (name == "auto") return notation::automatic;
    if (name == "line") return notation::line;
    if (name == "grid") return notation::grid;
    if (name == "text") return notation::text;
    return std::nullopt;
}

struct puzzle_source::state {
    std::FILE* in;
    std::string name;
    // Counts remark and empty lines too, so positions match what an editor shows.
    long line = 0;
};

puzzle_source::puzzle_source(std::FILE* in, std::string name, notation)
    : state_(new state{in, std::move(name)}) {}
// Defined here because unique_ptr can delete a state only where the type is complete.
puzzle_source::~puzzle_source() = default;

namespace {
// A to P in either case stand for 10 to 25. '0' gives -1, so next has to test for empty cells
// first.
int symbol_value(int c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'P') return c - 'A' + 10;
    if (c >= 'a' && c <= 'p') return c - 'a' + 10;
    return -1;
}
}  // namespace

// True also for a line that is no puzzle, with problem set and readable left false, so callers can
// report it and go on. A last line without a line feed still counts.
bool puzzle_source::next(puzzle_record& record) {
    std::string text;
    for (;;) {
        text.clear();
        int c;
        while ((c = std::getc(state_->in)) != EOF && c != '\n') text += static_cast<char>(c);
        if (c == EOF && text.empty()) return false;
        ++state_->line;
        if (!text.empty() && text[0] != '#') break;
    }
    record = puzzle_record{};
    record.where = {state_->name, state_->line, 1};
    std::vector<int> cells;
    for (char ch : text) {
        if (ch == ' ' || ch == ':' || ch == ',' || ch == '\r') break;
        if (ch == '.' || ch == '0' || ch == '_' || ch == '-' || ch == '*') cells.push_back(0);
        else if (symbol_value(ch) > 0) cells.push_back(symbol_value(ch));
        else {
            // Every byte before this one gave exactly one cell, so for "12x" the column is 3.
            record.where.column = static_cast<long>(cells.size()) + 1;
            record.problem = "symbol not understood";
            return true;
        }
    }
    auto shape = geometry_of_cells(static_cast<int>(cells.size()));
    if (!shape) {
        record.problem = std::to_string(cells.size()) + " cells found";
        return true;
    }
    // The size is known only now: 36 cells make a 6x6 grid, in which a 7 is refused here.
    for (int v : cells)
        if (v > shape->size) {
            record.problem = "value too large";
            return true;
        }
    record.readable = true;
    record.value.shape = *shape;
    record.value.cells = std::move(cells);
    return true;
}

std::string format_puzzle(const puzzle& p, notation) {
    // The value is the index: 0 gives '.', 10 gives 'A' and 25 gives 'P', so cells must hold 0 to
    // 25.
    static const char symbols[] = ".123456789ABCDEFGHIJKLMNOP";
    std::string out;
    for (int v : p.cells) out += symbols[v];
    out += '\n';
    return out;
}

}  // namespace zifra
