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
    for (int kind : {BOX, ROW, COLUMN}) {  // the scan order of the units
        for (std::uint32_t units = grid.last_cell_units(kind); units; units = clear_low_bit(units)) {
            const int u = kind * g.size + low_bit(units);
            const int c = g.cell(u, low_bit(grid.open_places(u)));
            const std::uint32_t missing = grid.all_values() & ~grid.placed_values(u);
            // A missing value that is no candidate is a contradiction, not a move.
            if (one_bit(missing) && (grid.candidates(c) & missing)) return placement(u, c, low_bit(missing) + 1, out);
        }
    }
    return false;
}

bool find_naked_single(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    for (int word = 0; word * 64 < g.cells; ++word) {
        const std::uint64_t cells = grid.single_cells(word);
        if (cells == 0) continue;
        const int c = word * 64 + std::countr_zero(cells);
        return placement(-1, c, low_bit(grid.candidates(c)) + 1, out);
    }
    return false;
}

bool find_hidden_single(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    for (int u : g.scan_order) {
        const std::uint32_t values = grid.single_place_values(u);
        if (values == 0) continue;
        const int v = low_bit(values) + 1;
        return placement(u, g.cell(u, low_bit(grid.places(u, v))), v, out);
    }
    return false;
}

}  // namespace zifra::techniques_detail
