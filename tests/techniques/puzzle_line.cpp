#include "puzzle_line.h"

#include <vector>

namespace zifra::techniques_testing {

static int symbol_value(char ch) {
    if (ch >= '1' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'P') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'p') return ch - 'a' + 10;
    if (ch == '.' || ch == '0' || ch == '_' || ch == '-' || ch == '*') return 0;
    return -1;
}

static std::optional<geometry> shape_of_cells(std::size_t cells) {
    for (const geometry& g : geometries)
        if (static_cast<std::size_t>(g.size * g.size) == cells) return g;
    return std::nullopt;
}

std::optional<puzzle_line> read_puzzle_line(std::string_view line) {
    if (line.empty() || line[0] == '#') return std::nullopt;
    puzzle_line out;
    const std::size_t colon = line.find(':');
    std::string_view cells = line.substr(0, colon);
    if (colon != std::string_view::npos) out.rest = std::string(line.substr(colon + 1));
    std::vector<int> values;
    if (cells.find(' ') != std::string_view::npos) {
        int number = -1;
        for (char ch : cells) {
            if (ch >= '0' && ch <= '9') {
                number = (number < 0 ? 0 : number * 10) + (ch - '0');
            } else if (number >= 0) {
                values.push_back(number);
                number = -1;
            }
        }
        if (number >= 0) values.push_back(number);
    } else {
        for (char ch : cells) {
            if (ch == '\r') continue;
            const int v = symbol_value(ch);
            if (v < 0) return std::nullopt;
            values.push_back(v);
        }
    }
    const auto shape = shape_of_cells(values.size());
    if (!shape) return std::nullopt;
    out.cells = {*shape, std::move(values)};
    return out;
}

puzzle transposed(const puzzle& p) {
    puzzle t{{p.shape.size, p.shape.box_h, p.shape.box_w}, p.cells};
    const int n = p.shape.size;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) t.cells[static_cast<std::size_t>(x * n + y)] = p.at(x, y);
    return t;
}

}  // namespace zifra::techniques_testing
