#include "validity.h"

#include <array>
#include <cstdint>

namespace zifra {

namespace {

// Whether any value stands twice in a unit: most puzzles have no clash, and
// for them this is the whole test. A cell's box comes from tables of a
// row's band and a column's box made first, so that no cell costs a
// division, which would cost more than the rest of its work.
bool any_clash(const puzzle& p) {
    const int n = p.size(), w = p.shape.box_w, h = p.shape.box_h;
    int band_of_row[25], box_in_band[25];
    for (int i = 0; i < n; ++i) {
        band_of_row[i] = i / h * (n / w);
        box_in_band[i] = i / w;
    }
    std::uint32_t columns[25] = {}, boxes[25] = {}, twice = 0;
    const int* cell = p.cells.data();
    for (int y = 0; y < n; ++y, cell += n) {
        std::uint32_t row = 0;
        for (int x = 0; x < n; ++x) {
            if (cell[x] == 0) continue;
            const std::uint32_t bit = std::uint32_t{1} << cell[x];
            const int box = band_of_row[y] + box_in_band[x];
            twice |= (row | columns[x] | boxes[box]) & bit;
            row |= bit;
            columns[x] |= bit;
            boxes[box] |= bit;
        }
    }
    return twice != 0;
}

}  // namespace

// Per unit, the values seen so far as bits; only when a value is seen twice
// is the earlier cell looked for.
std::optional<clash> first_clash(const puzzle& p) {
    if (!any_clash(p)) return std::nullopt;
    const int n = p.size();
    const int boxes_across = n / p.shape.box_w;
    std::array<std::uint32_t, 3 * 25> seen{};
    static const char* const unit_names[] = {"line", "column", "box"};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int v = p.at(x, y);
            if (v == 0) continue;
            int box = (y / p.shape.box_h) * boxes_across + x / p.shape.box_w;
            int units[3] = {y, n + x, 2 * n + box};
            std::uint32_t bit = std::uint32_t{1} << v;
            for (int kind = 0; kind < 3; ++kind) {
                if (!(seen[static_cast<std::size_t>(units[kind])] & bit)) continue;
                for (int earlier = 0; earlier < y * n + x; ++earlier) {
                    int ex = earlier % n, ey = earlier / n;
                    int eunits[3] = {ey, n + ex, 2 * n + (ey / p.shape.box_h) * boxes_across + ex / p.shape.box_w};
                    if (p.cells[static_cast<std::size_t>(earlier)] == v && eunits[kind] == units[kind])
                        return clash{ex, ey, x, y, v, unit_names[kind]};
                }
            }
            for (int u : units) seen[static_cast<std::size_t>(u)] |= bit;
        }
    return std::nullopt;
}

std::string describe(const clash& c) {
    auto cell = [](int x, int y) { return "r" + std::to_string(y + 1) + "c" + std::to_string(x + 1); };
    return cell(c.first_x, c.first_y) + " and " + cell(c.second_x, c.second_y) + " both hold " +
           std::to_string(c.value) + " in a " + c.unit;
}

}  // namespace zifra
