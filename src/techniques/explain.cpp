// The solving path: from the position, at each step the first technique of
// the table that makes progress, its step applied, until nothing is open,
// nothing applies, or the grid is found contradictory. explain(), next_step()
// and rate() are that one loop with a different use of each step.
#include <algorithm>

#include "technique_table.h"

namespace zifra {

using namespace techniques_detail;

void step::clear() {
    technique = -1;
    units.clear();
    cells.clear();
    first_colour = 0;
    values = 0;
    cell_values.clear();
    place_cell = -1;
    place_value = 0;
    eliminations.clear();
}

namespace {

// Walks the path, handing each step to take(step), which returns false to
// stop there (the end is then stuck, as if nothing had applied). Sets open
// to the cells left open.
template <typename Take>
outcome walk(const puzzle& p, const explain_options& options, int& open, Take&& take) {
    candidate_grid grid(layout_of(p.shape));
    const bool loaded = grid.load(p.cells);
    open = grid.open_cells();
    if (!loaded) return outcome::contradiction;
    const auto table = technique_table();
    step s;
    while (grid.open_cells() > 0) {
        bool found = false;
        for (std::size_t i = 0; i < table.size() && !found; ++i) {
            if (table[i].info.needs_unique && !options.unique) continue;
            s.clear();
            if (table[i].find(grid, s)) {
                s.technique = static_cast<int>(i);
                found = true;
            }
        }
        if (!found || !take(s)) break;
        grid.apply(s);
        open = grid.open_cells();
        if (grid.broken()) return outcome::contradiction;
    }
    return grid.open_cells() == 0 ? outcome::solved : outcome::stuck;
}

}  // namespace

explanation explain(const puzzle& p, const explain_options& options) {
    explanation e;
    e.end = walk(p, options, e.open_cells, [&](const step& s) {
        e.steps.push_back(s);
        return true;
    });
    return e;
}

std::optional<step> next_step(const puzzle& p, const explain_options& options) {
    std::optional<step> first;
    int open = 0;
    walk(p, options, open, [&](const step& s) {
        first = s;
        return false;
    });
    return first;
}

rating rate(const puzzle& p, const explain_options& options) {
    const auto table = technique_table();
    rating r;
    r.uses.assign(table.size(), 0);
    int hardest_weight = 0;
    const outcome end = walk(p, options, r.open_cells, [&](const step& s) {
        const technique_info& t = table[static_cast<std::size_t>(s.technique)].info;
        ++r.uses[static_cast<std::size_t>(s.technique)];
        ++r.steps;
        if (t.level != grade::easy) r.score += t.weight;
        if (t.weight >= hardest_weight) {
            hardest_weight = t.weight;
            r.hardest = s.technique;
        }
        return true;
    });
    r.needs_search = end != outcome::solved;
    if (r.needs_search) hardest_weight = SEARCH_WEIGHT;
    r.score += 10L * hardest_weight;
    r.level = r.needs_search ? grade::extreme
              : r.hardest < 0 ? grade::easy
                              : table[static_cast<std::size_t>(r.hardest)].info.level;
    return r;
}

}  // namespace zifra
