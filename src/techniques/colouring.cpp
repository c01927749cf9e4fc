// Simple colouring of one value along its strong links (units where it has
// exactly two places): of two linked cells one holds the value. Two cells
// of a colour that see each other make that colour false (a colour wrap);
// a cell that sees both colours cannot hold the value (a colour trap).
#include "colouring.h"

#include <algorithm>

#include "finders.h"

namespace zifra::techniques_detail {

namespace {

bool strongly_linked(const candidate_grid& grid, int a, int b, int v) {
    const grid_layout& g = grid.layout();
    for (int kind = 0; kind < 3; ++kind) {
        const int u = g.unit_of(a, kind);
        if (u == g.unit_of(b, kind) && bit_count(grid.places(u, v)) == 2) return true;
    }
    return false;
}

bool report(const colouring& k, std::uint32_t values, step& out) {
    if (out.eliminations.empty()) return false;
    sort_removals(out);
    out.units.clear();
    out.cells.assign(k.cells, k.cells + k.count);
    std::sort(out.cells.begin(), out.cells.begin() + k.first_colour);
    std::sort(out.cells.begin() + k.first_colour, out.cells.end());
    out.first_colour = k.first_colour;
    out.values = values;
    return true;
}

// The eliminations of a colour trap: the members outside the component
// that see a cell of each colour lose the values.
void trap(const candidate_grid& grid, const colouring& k, const int* members, int count, std::uint32_t values,
          step& out) {
    const grid_layout& g = grid.layout();
    out.eliminations.clear();
    for (int i = 0; i < count; ++i) {
        const int d = members[i];
        if (k.colour[d] == 0 || k.colour[d] == 1) continue;  // in the component
        bool sees[2] = {false, false};
        for (int j = 0; j < k.count && !(sees[0] && sees[1]); ++j)
            if (g.sees(d, k.cells[j])) sees[j < k.first_colour ? 0 : 1] = true;
        if (sees[0] && sees[1]) out.eliminations.push_back({d, grid.candidates(d) & values});
    }
}

}  // namespace

bool find_simple_colouring(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    colouring k;
    int members[MAX_CELLS];
    for (int v = 1; v <= g.size; ++v) {
        const std::uint32_t z = value_bit(v);
        int count = 0;
        for (int c = 0; c < g.cells; ++c)
            if (grid.candidates(c) & z) members[count++] = c;
        for (int i = 0; i < count; ++i) k.colour[members[i]] = -1;
        for (int i = 0; i < count; ++i) {
            if (k.colour[members[i]] >= 0) continue;
            colour_component(k, members, count, members[i],
                             [&](int a, int b) { return strongly_linked(grid, a, b, v); });
            // Two cells linked once say no more than locked candidates did.
            if (k.count < 3) continue;
            out.eliminations.clear();
            for (int side = 0; side < 2 && out.eliminations.empty(); ++side) {
                const int from = side == 0 ? 0 : k.first_colour, to = side == 0 ? k.first_colour : k.count;
                bool wrap = false;
                for (int a = from; a < to && !wrap; ++a)
                    for (int b = a + 1; b < to && !wrap; ++b) wrap = g.sees(k.cells[a], k.cells[b]);
                if (wrap)
                    for (int a = from; a < to; ++a) out.eliminations.push_back({k.cells[a], z});
            }
            if (out.eliminations.empty()) trap(grid, k, members, count, z, out);
            if (report(k, z, out)) return true;
            // Cells of a finished component keep their colour, so that the
            // next component leaves them out.
            for (int j = 0; j < k.count; ++j) k.colour[k.cells[j]] = 2;
        }
    }
    return false;
}

bool find_remote_pairs(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    colouring k;
    int members[MAX_CELLS];
    int pairs[MAX_CELLS];
    int pair_count = 0;
    for (int c = 0; c < g.cells; ++c) {
        k.colour[c] = -1;
        if (bit_count(grid.candidates(c)) == 2) pairs[pair_count++] = c;
    }
    for (int i = 0; i < pair_count; ++i) {
        const std::uint32_t xy = grid.candidates(pairs[i]);
        if (k.colour[pairs[i]] >= 0) continue;
        int count = 0;
        for (int j = i; j < pair_count; ++j)
            if (grid.candidates(pairs[j]) == xy) members[count++] = pairs[j];
        if (count < 4) continue;
        // Two cells of one colour that see each other: no solution, no move.
        const bool consistent =
            colour_component(k, members, count, pairs[i], [&](int a, int b) { return g.sees(a, b); });
        if (consistent && k.count >= 4) {
            // Every cell with either value may be trapped, not only the pairs.
            int seen[MAX_CELLS];
            int seen_count = 0;
            for (int c = 0; c < g.cells; ++c)
                if ((grid.candidates(c) & xy) && k.colour[c] < 0) seen[seen_count++] = c;
            trap(grid, k, seen, seen_count, xy, out);
            if (report(k, xy, out)) return true;
        }
        for (int j = 0; j < k.count; ++j) k.colour[k.cells[j]] = 2;
    }
    return false;
}

}  // namespace zifra::techniques_detail
