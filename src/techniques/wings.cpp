// Wings: a few cells of two or three candidates that see each other in a
// way that puts a value z in one of two cells (the pincers), so that z is
// out of every cell that sees both.
//   XY-wing:  pivot {x,y}, pincers {x,z} and {y,z}, each seeing the pivot.
//   XYZ-wing: pivot {x,y,z}, pincers {x,z} and {y,z}; z is out of the cells
//             that see all three.
//   W-wing:   two cells {x,y} that do not see each other, and a unit where
//             x has two places, one seen by each: z is y.
#include <utility>

#include "finders.h"

namespace zifra::techniques_detail {

namespace {

// Every cell seeing a and b (and c when c >= 0), other than those, that has
// a candidate of z, as eliminations in cell order.
void remove_seen_by(const candidate_grid& grid, int a, int b, int c, std::uint32_t z, step& out) {
    const grid_layout& g = grid.layout();
    out.eliminations.clear();
    for (int i = g.peer_start[static_cast<std::size_t>(a)]; i < g.peer_start[static_cast<std::size_t>(a) + 1]; ++i) {
        const int d = g.peers[static_cast<std::size_t>(i)];
        if ((grid.candidates(d) & z) && g.sees(d, b) && (c < 0 || g.sees(d, c))) out.eliminations.push_back({d, z});
    }
    sort_removals(out);
}

bool wing(const candidate_grid& grid, int pivot, int a, int b, std::uint32_t values, step& out) {
    if (out.eliminations.empty()) return false;
    out.units.clear();
    out.cells.assign({pivot, a, b});
    out.cell_values.assign({grid.candidates(pivot), grid.candidates(a), grid.candidates(b)});
    out.values = values;
    return true;
}

// The peers of c with two candidates that are all in mask (subset) or that
// share exactly one with it.
int bivalue_peers(const candidate_grid& grid, int c, bool subset, int* found) {
    const grid_layout& g = grid.layout();
    const std::uint32_t mask = grid.candidates(c);
    int count = 0;
    for (int i = g.peer_start[static_cast<std::size_t>(c)]; i < g.peer_start[static_cast<std::size_t>(c) + 1]; ++i) {
        const int d = g.peers[static_cast<std::size_t>(i)];
        const std::uint32_t m = grid.candidates(d);
        if (bit_count(m) != 2) continue;
        if (subset ? (m & ~mask) == 0 : bit_count(m & mask) == 1) found[count++] = d;
    }
    return count;
}

}  // namespace

bool find_xy_wing(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    int pincers[3 * MAX_SIZE];
    for (int pivot = 0; pivot < g.cells; ++pivot) {
        const std::uint32_t xy = grid.candidates(pivot);
        if (bit_count(xy) != 2) continue;
        const int count = bivalue_peers(grid, pivot, false, pincers);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t a = grid.candidates(pincers[i]);
            for (int j = i + 1; j < count; ++j) {
                const std::uint32_t b = grid.candidates(pincers[j]);
                const std::uint32_t z = a & ~xy;
                if ((a & xy) == (b & xy) || (b & ~xy) != z) continue;
                remove_seen_by(grid, pincers[i], pincers[j], -1, z, out);
                if (wing(grid, pivot, pincers[i], pincers[j], xy | z, out)) return true;
            }
        }
    }
    return false;
}

bool find_xyz_wing(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    int pincers[3 * MAX_SIZE];
    for (int pivot = 0; pivot < g.cells; ++pivot) {
        const std::uint32_t xyz = grid.candidates(pivot);
        if (bit_count(xyz) != 3) continue;
        const int count = bivalue_peers(grid, pivot, true, pincers);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t a = grid.candidates(pincers[i]);
            for (int j = i + 1; j < count; ++j) {
                const std::uint32_t b = grid.candidates(pincers[j]);
                if (a == b || (a | b) != xyz) continue;
                remove_seen_by(grid, pincers[i], pincers[j], pivot, a & b, out);
                if (wing(grid, pivot, pincers[i], pincers[j], xyz, out)) return true;
            }
        }
    }
    return false;
}

bool find_w_wing(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    int pairs[MAX_CELLS];
    int count = 0;
    for (int c = 0; c < g.cells; ++c)
        if (bit_count(grid.candidates(c)) == 2) pairs[count++] = c;
    for (int i = 0; i < count; ++i) {
        const int a = pairs[i];
        const std::uint32_t xy = grid.candidates(a);
        for (int j = i + 1; j < count; ++j) {
            const int b = pairs[j];
            if (grid.candidates(b) != xy || g.sees(a, b)) continue;
            for (std::uint32_t link = xy; link; link = clear_low_bit(link)) {
                const int x = low_bit(link) + 1;
                const std::uint32_t y = xy & ~value_bit(x);
                for (int u : g.scan_order) {
                    const std::uint32_t m = grid.places(u, x);
                    if (bit_count(m) != 2) continue;
                    int e = g.cell(u, low_bit(m)), f = g.cell(u, low_bit(clear_low_bit(m)));
                    if (!(g.sees(e, a) && g.sees(f, b))) std::swap(e, f);
                    if (e == a || e == b || f == a || f == b || !g.sees(e, a) || !g.sees(f, b)) continue;
                    remove_seen_by(grid, a, b, -1, y, out);
                    if (out.eliminations.empty()) break;  // no other link changes what a and b both see
                    out.units.assign(1, u);
                    out.cells.assign({a, b, e, f});
                    out.values = xy;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
