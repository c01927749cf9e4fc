// A puzzle is made in three steps: a random full grid, then givens taken
// away one by one (or in symmetric pairs) in random order wherever the
// solution stays unique. A given whose removal once left a second solution
// is needed for good, since taking others away only adds solutions: so one
// pass over every given ends with a minimal puzzle.
//
// The full grid: the boxes down the diagonal share no line or column, so
// each is filled with a random order of the values; the engine completes
// them, and a random relabelling of the values and reordering of lines,
// columns, bands and stacks (and, for square boxes, a transposition) spreads
// the grid over all its equivalents.
#include "generator.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine.h"

namespace zifra {

namespace {

// A small random generator whose sequence is fixed by its seed on every
// platform, unlike the standard library's distributions.
class random_source {
public:
    explicit random_source(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }

private:
    std::uint64_t state_;
};

std::vector<int> shuffled(int n, random_source& random) {
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    random.shuffle(order);
    return order;
}

// An order of n lines (or columns) that keeps each group of `group` together:
// the groups shuffled, and the lines within each.
std::vector<int> shuffled_in_groups(int n, int group, random_source& random) {
    std::vector<int> order;
    for (int g : shuffled(n / group, random))
        for (int k : shuffled(group, random)) order.push_back(g * group + k);
    return order;
}

// Searches past this many branchings give up; a grid made of such a search
// is made again from the next seed.
constexpr long long FILL_BRANCHES = 100000;

std::vector<int> random_full_grid(const geometry& shape, random_source& random) {
    const int n = shape.size;
    const engine& e = engine_for(shape);
    for (;;) {
        puzzle p{shape, std::vector<int>(static_cast<std::size_t>(n * n), 0)};
        int diagonal = std::min(n / shape.box_w, n / shape.box_h);
        for (int b = 0; b < diagonal; ++b) {
            std::vector<int> values = shuffled(n, random);
            for (int k = 0; k < n; ++k) {
                int x = b * shape.box_w + k % shape.box_w, y = b * shape.box_h + k / shape.box_w;
                p.cells[static_cast<std::size_t>(y * n + x)] = values[static_cast<std::size_t>(k)] + 1;
            }
        }
        count_result r = e.count(p, 1, FILL_BRANCHES);
        if (r.solutions == 1) return r.first;
    }
}

std::vector<int> equivalent_grid(const geometry& shape, const std::vector<int>& grid, random_source& random) {
    const int n = shape.size;
    std::vector<int> label = shuffled(n, random);
    std::vector<int> lines = shuffled_in_groups(n, shape.box_h, random);
    std::vector<int> columns = shuffled_in_groups(n, shape.box_w, random);
    bool transpose = shape.box_w == shape.box_h && random.below(2) == 1;
    std::vector<int> out(grid.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int from_x = columns[static_cast<std::size_t>(x)], from_y = lines[static_cast<std::size_t>(y)];
            if (transpose) std::swap(from_x, from_y);
            int v = grid[static_cast<std::size_t>(from_y * n + from_x)];
            out[static_cast<std::size_t>(y * n + x)] = label[static_cast<std::size_t>(v - 1)] + 1;
        }
    return out;
}

// The work a uniqueness check may take while givens are taken away; one that
// gives up counts as a second solution, so the given stays.
long long check_branches(const generation& how) { return how.minimal ? ANY_BRANCHES : 20000; }

bool unique(const engine& e, const puzzle& p, const generation& how) {
    return e.count(p, 2, check_branches(how)).solutions == 1;
}

// Takes the givens of the cells, in groups (a cell and its mirror image, or a
// cell alone), where the puzzle stays unique. Without minimal the pass ends
// after as many failures in a row as a line has cells.
void take_away(puzzle& p, const std::vector<std::vector<int>>& groups, const generation& how, bool to_the_end) {
    const engine& e = engine_for(p.shape);
    int failures_in_a_row = 0;
    for (const std::vector<int>& group : groups) {
        std::vector<int> kept;
        for (int cell : group) kept.push_back(p.cells[static_cast<std::size_t>(cell)]);
        if (std::all_of(kept.begin(), kept.end(), [](int v) { return v == 0; })) continue;
        for (int cell : group) p.cells[static_cast<std::size_t>(cell)] = 0;
        if (unique(e, p, how)) {
            failures_in_a_row = 0;
            continue;
        }
        for (std::size_t k = 0; k < group.size(); ++k) p.cells[static_cast<std::size_t>(group[k])] = kept[k];
        if (!to_the_end && ++failures_in_a_row >= p.size()) return;
    }
}

}  // namespace

puzzle generate_puzzle(const geometry& shape, std::uint64_t seed, long long index, const generation& how) {
    random_source random(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
    random.next();
    puzzle p{shape, equivalent_grid(shape, random_full_grid(shape, random), random)};
    const int cells = shape.size * shape.size;

    std::vector<std::vector<int>> groups;
    for (int cell : shuffled(cells, random)) {
        int mirror = cells - 1 - cell;
        if (!how.symmetric) groups.push_back({cell});
        else if (cell <= mirror) groups.push_back(cell == mirror ? std::vector<int>{cell} : std::vector<int>{cell, mirror});
    }
    take_away(p, groups, how, how.minimal);
    // Pairs that must stay as pairs may still hold a given that can go alone.
    if (how.symmetric && how.minimal) {
        std::vector<std::vector<int>> singles;
        for (int cell : shuffled(cells, random)) singles.push_back({cell});
        take_away(p, singles, how, true);
    }
    return p;
}

}  // namespace zifra
