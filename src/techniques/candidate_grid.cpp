// The candidate grid: its layouts by geometry, and the two views of the
// candidates kept in step as values are placed and candidates removed.
#include "candidate_grid.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace zifra::techniques_detail {

static grid_layout build_layout(const geometry& shape) {
    grid_layout g;
    g.shape = shape;
    g.size = shape.size;
    g.cells = shape.size * shape.size;
    g.units = 3 * shape.size;
    g.boxes_across = shape.size / shape.box_w;
    const int n = shape.size;
    g.unit_cells.assign(static_cast<std::size_t>(g.units * n), 0);
    g.cell_units.resize(static_cast<std::size_t>(g.cells));
    g.cell_places.resize(static_cast<std::size_t>(g.cells));
    for (int c = 0; c < g.cells; ++c) {
        const int y = c / n, x = c % n;
        const int box = y / shape.box_h * g.boxes_across + x / shape.box_w;
        const int in_box = y % shape.box_h * shape.box_w + x % shape.box_w;
        g.cell_units[static_cast<std::size_t>(c)] = {y, n + x, 2 * n + box};
        g.cell_places[static_cast<std::size_t>(c)] = {x, y, in_box};
        for (int kind = 0; kind < 3; ++kind)
            g.unit_cells[static_cast<std::size_t>(g.unit_of(c, kind) * n + g.place_in(c, kind))] = c;
    }
    for (int c = 0; c < g.cells; ++c) {
        g.peer_start.push_back(static_cast<int>(g.peers.size()));
        for (int d = 0; d < g.cells; ++d)
            if (g.sees(c, d)) g.peers.push_back(d);
    }
    g.peer_start.push_back(static_cast<int>(g.peers.size()));
    for (int u = 2 * n; u < 3 * n; ++u) g.scan_order.push_back(u);
    for (int u = 0; u < 2 * n; ++u) g.scan_order.push_back(u);
    for (int dy = 0; dy < shape.box_h; ++dy) g.box_line_places.push_back(low_bits(shape.box_w) << (dy * shape.box_w));
    for (int dx = 0; dx < shape.box_w; ++dx) {
        std::uint32_t m = 0;
        for (int dy = 0; dy < shape.box_h; ++dy) m |= 1u << (dy * shape.box_w + dx);
        g.box_column_places.push_back(m);
    }
    return g;
}

// Layouts are built once a geometry and never change after, so that any
// number of threads read them; the lock guards only the lookup.
const grid_layout& layout_of(const geometry& shape) {
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::unique_ptr<grid_layout>> layouts;
    const std::lock_guard<std::mutex> held(lock);
    auto& slot = layouts[{shape.box_w, shape.box_h}];
    if (!slot) slot = std::make_unique<grid_layout>(build_layout(shape));
    return *slot;
}

bool candidate_grid::load(const std::vector<int>& values) {
    const grid_layout& g = *layout_;
    const std::uint32_t all = all_values();
    broken_ = false;
    open_cells_ = g.cells;
    for (int c = 0; c < g.cells; ++c) {
        value_[static_cast<std::size_t>(c)] = 0;
        candidates_[static_cast<std::size_t>(c)] = all;
    }
    for (int u = 0; u < g.units; ++u) {
        open_places_[static_cast<std::size_t>(u)] = low_bits(g.size);
        placed_values_[static_cast<std::size_t>(u)] = 0;
        single_place_values_[static_cast<std::size_t>(u)] = 0;
        for (int v = 1; v <= g.size; ++v) places_[index(u, v)] = low_bits(g.size);
    }
    last_cell_units_ = {};
    single_cells_ = {};
    for (int c = 0; c < g.cells; ++c) {
        const int v = values[static_cast<std::size_t>(c)];
        if (v == 0) continue;
        if (v < 0 || v > g.size || !(candidates(c) & value_bit(v))) {
            broken_ = true;
            return false;
        }
        place(c, v);
    }
    return !broken_;
}

void candidate_grid::note_candidates(int c) {
    const std::uint32_t m = candidates_[static_cast<std::size_t>(c)];
    std::uint64_t& word = single_cells_[static_cast<std::size_t>(c / 64)];
    const std::uint64_t bit = std::uint64_t{1} << (c % 64);
    if (one_bit(m)) word |= bit;
    else word &= ~bit;
    if (m == 0) broken_ = true;
}

void candidate_grid::remove(int c, std::uint32_t values) {
    const std::uint32_t m = candidates_[static_cast<std::size_t>(c)] & values;
    if (m == 0) return;
    candidates_[static_cast<std::size_t>(c)] &= ~m;
    note_candidates(c);
    drop_places(c, m);
}

void candidate_grid::drop_places(int c, std::uint32_t m) {
    const grid_layout& g = *layout_;
    for (int kind = 0; kind < 3; ++kind) {
        const int u = g.unit_of(c, kind);
        const std::uint32_t p = ~(1u << g.place_in(c, kind));
        for (std::uint32_t left = m; left; left = clear_low_bit(left)) {
            const int v = low_bit(left) + 1;
            places_[index(u, v)] &= p;
            note_places(u, v);
        }
    }
}

void candidate_grid::note_places(int u, int v) {
    const std::uint32_t where = places_[index(u, v)];
    std::uint32_t& singles = single_place_values_[static_cast<std::size_t>(u)];
    if (one_bit(where)) {
        singles |= value_bit(v);
    } else if (where == 0) {
        singles &= ~value_bit(v);
        if (!(placed_values_[static_cast<std::size_t>(u)] & value_bit(v))) broken_ = true;
    }
}

void candidate_grid::place(int c, int v) {
    const grid_layout& g = *layout_;
    const std::uint32_t vb = value_bit(v);
    value_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
    --open_cells_;
    for (int kind = 0; kind < 3; ++kind) {
        const int u = g.unit_of(c, kind);
        placed_values_[static_cast<std::size_t>(u)] |= vb;
        std::uint32_t& open = open_places_[static_cast<std::size_t>(u)];
        open &= ~(1u << g.place_in(c, kind));
        const std::uint32_t unit_bit = 1u << (u - kind * g.size);
        if (one_bit(open)) last_cell_units_[static_cast<std::size_t>(kind)] |= unit_bit;
        else last_cell_units_[static_cast<std::size_t>(kind)] &= ~unit_bit;
    }
    // The cell's other values lose a place in its units; unlike remove(),
    // its emptying is no fault, as it is filled.
    const std::uint32_t others = candidates_[static_cast<std::size_t>(c)] & ~vb;
    candidates_[static_cast<std::size_t>(c)] = 0;
    single_cells_[static_cast<std::size_t>(c / 64)] &= ~(std::uint64_t{1} << (c % 64));
    drop_places(c, others);
    // The peers that still have v lose it: found through v's places in the
    // cell's units rather than by visiting every peer. A peer in two of
    // them is met twice and done once.
    for (int kind = 0; kind < 3; ++kind) {
        const int u = g.unit_of(c, kind);
        for (std::uint32_t m = places_[index(u, v)]; m; m = clear_low_bit(m)) {
            const int d = g.cell(u, low_bit(m));
            if (d == c || !(candidates_[static_cast<std::size_t>(d)] & vb)) continue;
            candidates_[static_cast<std::size_t>(d)] &= ~vb;
            note_candidates(d);
            // In u itself v is placed, and its places there are cleared below.
            for (int other = 0; other < 3; ++other) {
                if (other == kind) continue;
                const int w = g.unit_of(d, other);
                std::uint32_t& where = places_[index(w, v)];
                where &= ~(1u << g.place_in(d, other));
                note_places(w, v);
            }
        }
    }
    // v has found its place in the cell's units: no place is left, and none
    // is missing.
    for (int kind = 0; kind < 3; ++kind) {
        const int u = g.unit_of(c, kind);
        places_[index(u, v)] = 0;
        single_place_values_[static_cast<std::size_t>(u)] &= ~vb;
    }
}

void candidate_grid::apply(const step& s) {
    if (s.place_cell >= 0) {
        if (!(candidates(s.place_cell) & value_bit(s.place_value))) broken_ = true;
        else place(s.place_cell, s.place_value);
        return;
    }
    for (const elimination& e : s.eliminations) remove(e.cell, e.values);
}

void add_removals(const candidate_grid& grid, int u, std::uint32_t m, int v, step& out) {
    for (; m; m = clear_low_bit(m)) out.eliminations.push_back({grid.layout().cell(u, low_bit(m)), value_bit(v)});
}

void sort_removals(step& out) {
    auto& e = out.eliminations;
    std::sort(e.begin(), e.end(), [](const elimination& a, const elimination& b) { return a.cell < b.cell; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (kept > 0 && e[kept - 1].cell == e[i].cell) e[kept - 1].values |= e[i].values;
        else e[kept++] = e[i];
    }
    e.resize(kept);
}

}  // namespace zifra::techniques_detail
