// A puzzle as the tool handles it, whatever notation it came in: the values
// of its cells row by row from the top line, 0 for an empty cell. The grid's
// size follows from the number of cells; each size has the boxes of the
// program of that size.
#pragma once

#include <optional>
#include <vector>

#include "geometries.h"

namespace zifra {

struct geometry {
    int size;   // cells along a line, and the largest value
    int box_w;  // a box's cells across
    int box_h;  // a box's lines down
};

// The five grids, smallest first.
#define ZIFRA_GEOMETRY_ENTRY(unused, size, box_w, box_h) geometry{size, box_w, box_h},
inline constexpr geometry geometries[] = {ZIFRA_GEOMETRIES(ZIFRA_GEOMETRY_ENTRY, )};
#undef ZIFRA_GEOMETRY_ENTRY

// The geometry of a grid of that many cells along a line, if there is one.
std::optional<geometry> geometry_of_size(int size);
std::optional<geometry> geometry_of_cells(int cells);

struct puzzle {
    geometry shape{};
    std::vector<int> cells;  // cells[y * size + x], 0 for an empty cell

    int size() const { return shape.size; }
    int at(int x, int y) const { return cells[static_cast<std::size_t>(y * shape.size + x)]; }
};

}  // namespace zifra
