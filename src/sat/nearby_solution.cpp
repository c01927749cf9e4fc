#include "nearby_solution.h"

#include <algorithm>
#include <bit>

namespace zifra::core {

nearby_solution::nearby_solution(int n, const std::vector<std::vector<int>>& units, const std::vector<int>& solution)
    : size(n), solution_(solution), units_(units), units_of_(solution.size()),
      holder_(units.size() * static_cast<std::size_t>(n)) {
    for (std::size_t u = 0; u < units_.size(); ++u)
        for (int cell : units_[u]) {
            units_of_[static_cast<std::size_t>(cell)].push_back(static_cast<int>(u));
            holder_[u * static_cast<std::size_t>(n) + static_cast<std::size_t>(solution_[static_cast<std::size_t>(cell)] - 1)] = cell;
        }
}

// A changed cell may take a value in a unit where no cell holds it now, or
// where the one cell holding it is the known solution's, unchanged and not
// a given: that cell is then forced to change in turn.
void nearby_solution::refresh(int unit, int value) {
    std::size_t at = static_cast<std::size_t>(unit * size + value - 1);
    auto holder = static_cast<std::size_t>(holder_[at]);
    bool open = count_[at] == 0 || (count_[at] == 1 && !changed_[holder] && !given_[holder]);
    mask bit = mask{1} << (value - 1);
    open_[static_cast<std::size_t>(unit)] = open ? open_[static_cast<std::size_t>(unit)] | bit : open_[static_cast<std::size_t>(unit)] & ~bit;
}

nearby_solution::mask nearby_solution::allowed(int cell) const {
    mask m = ~(mask{1} << (solution_[static_cast<std::size_t>(cell)] - 1));
    for (int u : units_of_[static_cast<std::size_t>(cell)]) m &= open_[static_cast<std::size_t>(u)];
    return m;
}

void nearby_solution::change(int cell, int value) {
    changed_[static_cast<std::size_t>(cell)] = 1;
    move(cell, value_[static_cast<std::size_t>(cell)], value);
}

void nearby_solution::undo(int cell, int value) {
    changed_[static_cast<std::size_t>(cell)] = 0;
    move(cell, value, solution_[static_cast<std::size_t>(cell)]);
}

// Cell's value from one to the other, in the counts and open values of its
// units (after changed_ is set, which those depend on).
void nearby_solution::move(int cell, int from, int to) {
    value_[static_cast<std::size_t>(cell)] = to;
    for (int u : units_of_[static_cast<std::size_t>(cell)]) {
        if (--count_[static_cast<std::size_t>(u * size + from - 1)] == 0) ++missing_[static_cast<std::size_t>(u)];
        if (count_[static_cast<std::size_t>(u * size + to - 1)]++ == 0) --missing_[static_cast<std::size_t>(u)];
        refresh(u, from);
        refresh(u, to);
    }
}

// forced: the unchanged cells whose value a changed cell of their unit
// took. Each must change, each change fills at most one missing value of a
// unit, so neither their number nor a unit's missing values may pass the
// changes left.
bool nearby_solution::search(const std::vector<int>& forced, int changes_left) {
    if (forced.empty()) return true;
    if (--work_left_ < 0 || static_cast<int>(forced.size()) > changes_left) return false;
    // A unit's missing values beyond its forced cells need as many cells
    // not yet forced, each in one line, one column and one box: so the
    // sum over the lines (or columns, or boxes) is a bound.
    forced_in_.assign(units_.size(), 0);
    for (int f : forced)
        for (int u : units_of_[static_cast<std::size_t>(f)]) ++forced_in_[static_cast<std::size_t>(u)];
    int beyond[3] = {0, 0, 0};
    for (std::size_t u = 0; u < units_.size(); ++u)
        beyond[u / static_cast<std::size_t>(size)] += std::max(0, missing_[u] - forced_in_[u]);
    if (static_cast<int>(forced.size()) + std::max({beyond[0], beyond[1], beyond[2]}) > changes_left) return false;
    // The forced cell with the fewest values open to it.
    int cell = -1, fewest = size + 1;
    for (int f : forced) {
        int k = std::popcount(allowed(f));
        if (k < fewest) fewest = k, cell = f;
    }
    if (fewest == 0) return false;
    const mask options = allowed(cell);
    // Values that fill a unit's gap first: they force no cell there.
    for (int fills = 3; fills >= 0; --fills)
        for (mask m = options; m != 0; m &= m - 1) {
            int value = std::countr_zero(m) + 1;
            int gaps = 0;
            for (int u : units_of_[static_cast<std::size_t>(cell)])
                gaps += count_[static_cast<std::size_t>(u * size + value - 1)] == 0;
            if (gaps != fills) continue;
            change(cell, value);
            std::vector<int> next;
            next.reserve(forced.size() + 3);
            for (int f : forced)
                if (f != cell) next.push_back(f);
            for (int u : units_of_[static_cast<std::size_t>(cell)]) {
                std::size_t at = static_cast<std::size_t>(u * size + value - 1);
                if (count_[at] == 2 && std::find(next.begin(), next.end(), holder_[at]) == next.end())
                    next.push_back(holder_[at]);
            }
            if (search(next, changes_left - 1)) return true;
            undo(cell, value);
            if (work_left_ < 0) return false;
        }
    return false;
}

bool every_unit_whole(const std::vector<int>& grid, const std::vector<std::vector<int>>& units, int size) {
    const std::uint32_t all = (std::uint32_t{1} << size) - 1;
    for (const auto& unit : units) {
        std::uint32_t seen = 0;
        for (int cell : unit) seen |= std::uint32_t{1} << (grid[static_cast<std::size_t>(cell)] - 1);
        if (seen != all) return false;
    }
    return true;
}

bool nearby_solution::is_solution(const std::vector<int>& cells, int start) const {
    if (value_[static_cast<std::size_t>(start)] == solution_[static_cast<std::size_t>(start)]) return false;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell] != 0 && value_[cell] != cells[cell]) return false;
    return every_unit_whole(value_, units_, size);
}

bool nearby_solution::found(const std::vector<int>& cells, int start, long long work, int most_changed) {
    if (cells[static_cast<std::size_t>(start)] != 0) return false;
    const std::size_t count_cells = cells.size(), count_units = units_.size();
    given_.assign(count_cells, 0);
    for (std::size_t cell = 0; cell < count_cells; ++cell) given_[cell] = cells[cell] != 0;
    changed_.assign(count_cells, 0);
    value_ = solution_;
    count_.assign(count_units * static_cast<std::size_t>(size), 1);
    open_.assign(count_units, 0);
    missing_.assign(count_units, 0);
    for (int u = 0; u < static_cast<int>(count_units); ++u)
        for (int v = 1; v <= size; ++v) refresh(u, v);
    work_left_ = work;
    // The fewest cells two solutions of a puzzle differ in are four.
    for (int most = 4; most <= most_changed && work_left_ >= 0; ++most)
        if (search({start}, most)) return is_solution(cells, start);
    return false;
}

}  // namespace zifra::core
