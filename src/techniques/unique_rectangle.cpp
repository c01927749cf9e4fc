// Unique rectangle, type 1: four open cells at the corners of a rectangle
// of two rows and two columns spanning two boxes, three of them holding
// only {x,y}. Were the fourth x or y, x and y could trade places in all
// four and the puzzle would have two solutions; so where it has one, the
// fourth cell holds neither.
#include "finders.h"

namespace zifra::techniques_detail {

bool find_unique_rectangle(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    const int n = g.size;
    for (int a = 0; a < g.cells; ++a) {
        const std::uint32_t xy = grid.candidates(a);
        if (bit_count(xy) != 2) continue;
        const int ay = a / n, ax = a % n;
        for (int bx = 0; bx < n; ++bx) {
            const int b = ay * n + bx;
            if (bx == ax || grid.candidates(b) != xy) continue;
            for (int cy = 0; cy < n; ++cy) {
                const int c = cy * n + ax;
                if (cy == ay || grid.candidates(c) != xy) continue;
                const int d = cy * n + bx;
                if ((grid.candidates(d) & xy) != xy || grid.candidates(d) == xy) continue;
                const bool same_band = g.unit_of(a, BOX) == g.unit_of(b, BOX) || g.unit_of(a, BOX) == g.unit_of(c, BOX);
                if (!same_band) continue;  // four boxes: trading x and y would change what they hold
                out.eliminations.assign(1, {d, xy});
                out.units.clear();
                out.cells.assign({a, b, c, d});
                out.values = xy;
                return true;
            }
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
