// The singles: a unit with one open cell (full house), a cell with one
// candidate (naked single), a value with one place in a unit (hidden single).
#include "finders.h"

namespace zifra::techniques_detail {

static bool placement(int u, int c, int v, step& out) {
    out.units.clear();
    if (u >= 0) out.units.push_back(u);
    out.cells.assign(1, c);
    out.values = value_bit(v);
    out.place_cell = c;
    out.place_value = v;
    return true;
}

bool find_full_house(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    for (int u : g.scan_order) {
        const std::uint32_t open = grid.open_places(u);
        if (open == 0 || clear_low_bit(open) != 0) continue;
        const int c = g.cell(u, low_bit(open));
        const std::uint32_t missing = grid.all_values() & ~grid.placed_values(u);
        // A missing value that is no candidate is a contradiction, not a move.
        if (bit_count(missing) == 1 && (grid.candidates(c) & missing))
            return placement(u, c, low_bit(missing) + 1, out);
    }
    return false;
}

bool find_naked_single(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    for (int c = 0; c < g.cells; ++c) {
        const std::uint32_t m = grid.candidates(c);
        if (m != 0 && clear_low_bit(m) == 0) return placement(-1, c, low_bit(m) + 1, out);
    }
    return false;
}

bool find_hidden_single(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    for (int u : g.scan_order) {
        if (grid.open_places(u) == 0) continue;
        for (std::uint32_t left = grid.all_values() & ~grid.placed_values(u); left; left = clear_low_bit(left)) {
            const int v = low_bit(left) + 1;
            const std::uint32_t m = grid.places(u, v);
            if (m != 0 && clear_low_bit(m) == 0) return placement(u, g.cell(u, low_bit(m)), v, out);
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
