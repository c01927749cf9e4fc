#include "puzzle.h"

namespace zifra {

std::optional<geometry> geometry_of_size(int size) {
    for (const geometry& g : geometries)
        if (g.size == size) return g;
    return std::nullopt;
}

std::optional<geometry> geometry_of_cells(int cells) {
    for (const geometry& g : geometries)
        if (g.size * g.size == cells) return g;
    return std::nullopt;
}

}  // namespace zifra
