// Locked candidates: where a box meets a line and a value's places in one
// of them all lie in the meeting, the value is out of the rest of the other.
// Pointing: the box's places lie on one line, which loses the value outside
// the box. Claiming: a line's places lie in one box, which loses the value
// off the line.
#include "finders.h"

namespace zifra::techniques_detail {

// The places of a line of the grid inside a box: a row's columns box_left..,
// a column's rows box_top...
static std::uint32_t segment(int start, int length) { return low_bits(length) << start; }

static bool locked(const candidate_grid& grid, int from, std::uint32_t pattern, int to, std::uint32_t removed, int v,
                   step& out) {
    out.units.assign({from, to});
    out.cells.clear();
    for (std::uint32_t m = pattern; m; m = clear_low_bit(m)) out.cells.push_back(grid.layout().cell(from, low_bit(m)));
    out.values = value_bit(v);
    out.eliminations.clear();
    add_removals(grid, to, removed, v, out);
    return true;
}

bool find_pointing(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    const geometry& s = g.shape;
    for (int box = 2 * g.size; box < 3 * g.size; ++box) {
        const int top = g.box_top(box), left = g.box_left(box);
        for (std::uint32_t vs = grid.all_values() & ~grid.placed_values(box); vs; vs = clear_low_bit(vs)) {
            const int v = low_bit(vs) + 1;
            const std::uint32_t m = grid.places(box, v);
            if (bit_count(m) < 2) continue;  // none is a contradiction, one a hidden single
            for (int dy = 0; dy < s.box_h; ++dy) {
                if (m & ~g.box_line_places[static_cast<std::size_t>(dy)]) continue;
                const int row = top + dy;
                const std::uint32_t removed = grid.places(row, v) & ~segment(left, s.box_w);
                if (removed) return locked(grid, box, m, row, removed, v, out);
            }
            for (int dx = 0; dx < s.box_w; ++dx) {
                if (m & ~g.box_column_places[static_cast<std::size_t>(dx)]) continue;
                const int column = g.size + left + dx;
                const std::uint32_t removed = grid.places(column, v) & ~segment(top, s.box_h);
                if (removed) return locked(grid, box, m, column, removed, v, out);
            }
        }
    }
    return false;
}

bool find_claiming(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    const geometry& s = g.shape;
    for (int line = 0; line < 2 * g.size; ++line) {
        const bool is_row = line < g.size;
        const int index = is_row ? line : line - g.size;
        // A row crosses boxes box_w places at a time, a column box_h.
        const int length = is_row ? s.box_w : s.box_h;
        for (std::uint32_t vs = grid.all_values() & ~grid.placed_values(line); vs; vs = clear_low_bit(vs)) {
            const int v = low_bit(vs) + 1;
            const std::uint32_t m = grid.places(line, v);
            if (bit_count(m) < 2) continue;
            const int start = low_bit(m) / length * length;
            if (m & ~segment(start, length)) continue;
            const int box = is_row ? 2 * g.size + index / s.box_h * g.boxes_across + start / s.box_w
                                   : 2 * g.size + start / s.box_h * g.boxes_across + index / s.box_w;
            const std::uint32_t inside = is_row ? g.box_line_places[static_cast<std::size_t>(index % s.box_h)]
                                                : g.box_column_places[static_cast<std::size_t>(index % s.box_w)];
            const std::uint32_t removed = grid.places(box, v) & ~inside;
            if (removed) return locked(grid, line, m, box, removed, v, out);
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
