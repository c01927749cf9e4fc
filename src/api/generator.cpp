// A puzzle is made in three steps: a random full grid, then givens taken
// away one by one (or in the groups a symmetry maps onto each other) in
// random order wherever the solution stays unique. A given whose removal once left a second solution
// is needed for good, since taking others away only adds solutions: so one
// pass over every given ends with a minimal puzzle.
//
// The full grid: the boxes down the diagonal share no line or column, so
// each is filled with a random order of the values; the engine completes
// them, and a random relabelling of the values and reordering of lines,
// columns, bands and stacks (and, for square boxes, a transposition) spreads
// the grid over all its equivalents.
#include "zifra/generator.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string_view>
#include <vector>

#include "uniqueness_prover.h"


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

std::vector<int> random_full_grid(solver& s, const geometry& shape, random_source& random) {
    const int n = shape.size;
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
        count_result r = s.count(p, 1, FILL_BRANCHES, false);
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

// The work of a quick uniqueness check while givens are taken away. Most
// checks end well within it; one that does not counts as a second solution
// (so the given stays), unless minimal puzzles are asked for: then it is
// done again without a bound. Without minimal that keeps the puzzle one a
// short search proves unique: on large grids the proofs grow steeply as
// givens go (a 25x25 grid taken down to where a proof needs thousands of
// branchings costs minutes a puzzle).
constexpr long long QUICK_BRANCHES = 100;

bool unique(solver& s, const puzzle& p, const generation& how) {
    long long solutions = s.count(p, 2, QUICK_BRANCHES, false).solutions;
    if (solutions < 0 && how.minimal) solutions = s.count(p, 2, ANY_BRANCHES, false).solutions;
    return solutions == 1;
}

// The uniqueness checks of the puzzles taken from one full grid. When
// minimal puzzles are asked for, every check is a whole proof, and on the
// largest grids those proofs are left to the prover of that grid (see
// uniqueness_prover.h), which answers the same; otherwise to unique.
class uniqueness_check {
public:
    explicit uniqueness_check(const generation& how) : how_(how) {}

    // The puzzles checked from now on are taken from this full grid.
    void start(const geometry& shape, const std::vector<int>& solution) {
        prover_.reset();
        if (how_.minimal && core::uniqueness_prover::serves(shape.size))
            prover_ = std::make_unique<core::uniqueness_prover>(shape.size, shape.box_w, shape.box_h, solution);
    }

    // Whether p, one solution's puzzle until the cells taken were emptied,
    // still has one.
    bool operator()(solver& s, const puzzle& p, const std::vector<int>& taken) {
        return prover_ ? prover_->unique_after_taking(p.cells, taken) : unique(s, p, how_);
    }

    // The cells whose removal is tried after the current puzzle's, each
    // alone or in a group, while removals mostly fail.
    void look_ahead(const puzzle& p, const std::vector<int>& ahead) {
        if (prover_) prover_->look_ahead(p.cells, ahead);
    }

private:
    const generation& how_;
    std::unique_ptr<core::uniqueness_prover> prover_;
};

// Failed removals in a row after which the ones to come are looked at
// together, once (uniqueness_prover::look_ahead): late in the making most
// fail. Looking again after each removal that then succeeds found few
// more, which their own proofs find as quickly: seed 3's puzzle took 41
// processor seconds so against 35, seed 8's 45 against 42. Only where the
// cells go one by one: a pair of a symmetry fails when either of its cells
// is needed, so the look finds twice what it must, and a symmetric seed
// 4's puzzle took 20 processor seconds against 12.
constexpr int LOOK_AHEAD_AFTER = 8;

// Takes the givens of the cells, in groups (a cell and its images, or a
// cell alone), where the puzzle stays unique. Without minimal the pass ends
// after as many failures in a row as a line has cells.
//
// Most removals succeed while the grid is still full, so groups are first
// tried several at once, as many as the last tries suggest: a run that
// stays unique is kept whole, one that does not is tried group by group.
// That spares most checks, which cost most on large grids.
void take_away(solver& s, puzzle& p, const std::vector<std::vector<int>>& groups, uniqueness_check& unique,
               bool to_the_end) {
    auto set = [&](std::size_t first, std::size_t end, const std::vector<int>& values) {
        std::size_t k = 0;
        for (std::size_t g = first; g < end; ++g)
            for (int cell : groups[g]) p.cells[static_cast<std::size_t>(cell)] = values[k++];
    };
    auto current = [&](std::size_t first, std::size_t end) {
        std::vector<int> values;
        for (std::size_t g = first; g < end; ++g)
            for (int cell : groups[g]) values.push_back(p.cells[static_cast<std::size_t>(cell)]);
        return values;
    };
    const std::size_t most_at_once = static_cast<std::size_t>(p.size());
    std::size_t at_once = most_at_once;
    int failures_in_a_row = 0;
    bool may_look_ahead = std::all_of(groups.begin(), groups.end(), [](const std::vector<int>& g) { return g.size() == 1; });
    for (std::size_t first = 0; first < groups.size();) {
        std::size_t end = std::min(groups.size(), first + at_once);
        std::vector<int> kept = current(first, end);
        if (std::all_of(kept.begin(), kept.end(), [](int v) { return v == 0; })) {
            first = end;
            continue;
        }
        set(first, end, std::vector<int>(kept.size(), 0));
        std::vector<int> taken;
        for (std::size_t g = first; g < end; ++g) taken.insert(taken.end(), groups[g].begin(), groups[g].end());
        if (unique(s, p, taken)) {
            failures_in_a_row = 0;
            at_once = std::min(most_at_once, at_once * 2);
            first = end;
            continue;
        }
        set(first, end, kept);
        if (end - first > 1) {
            at_once = std::max<std::size_t>(1, at_once / 4);
            continue;
        }
        ++failures_in_a_row;
        if (!to_the_end && failures_in_a_row >= p.size()) return;
        if (failures_in_a_row == LOOK_AHEAD_AFTER && may_look_ahead) {
            std::vector<int> ahead;
            for (std::size_t g = end; g < groups.size(); ++g) ahead.insert(ahead.end(), groups[g].begin(), groups[g].end());
            unique.look_ahead(p, ahead);
            may_look_ahead = false;
        }
        first = end;
    }
}

// Where the symmetry takes a cell.
int image(symmetry kind, int cell, int n) {
    int x = cell % n, y = cell / n;
    switch (kind) {
        case symmetry::half_turn: return (n - 1 - y) * n + (n - 1 - x);
        case symmetry::quarter_turn: return x * n + (n - 1 - y);
        case symmetry::mirror: return y * n + (n - 1 - x);
        case symmetry::flip: return (n - 1 - y) * n + x;
        case symmetry::diagonal: return x * n + y;
    }
    return cell;
}

// The cells in groups, in random order: each cell alone, or with its images
// under the symmetry (two cells, four for a quarter turn, one on an axis or
// at the centre).
std::vector<std::vector<int>> cell_groups(const geometry& shape, random_source& random, const generation& how) {
    const int n = shape.size;
    std::vector<std::vector<int>> groups;
    for (int cell : shuffled(n * n, random)) {
        if (!how.symmetric) {
            groups.push_back({cell});
            continue;
        }
        std::vector<int> orbit{cell};
        for (int next = image(how.kind, cell, n); next != cell; next = image(how.kind, next, n))
            orbit.push_back(next);
        // The group is taken once, when its smallest cell comes.
        if (*std::min_element(orbit.begin(), orbit.end()) == cell) groups.push_back(orbit);
    }
    return groups;
}

grade grade_of(const puzzle& p) { return rate(p, {.unique = true}).level; }

// A puzzle harder than asked is made easier by giving back some of the
// groups taken away (the solution's values, so it stays unique): the fewest,
// in their random order, that bring the grade to the level asked or below,
// found by halving on the number given back, as a grade only falls as
// givens come. Returns whether the grade is then the one asked.
bool give_back_to(puzzle& p, const std::vector<int>& solution, const std::vector<std::vector<int>>& groups,
                  grade wanted) {
    std::vector<const std::vector<int>*> taken;
    for (const auto& g : groups)
        if (p.cells[static_cast<std::size_t>(g[0])] == 0) taken.push_back(&g);
    auto with_first = [&](std::size_t k) {
        puzzle q = p;
        for (std::size_t i = 0; i < k; ++i)
            for (int cell : *taken[i]) q.cells[static_cast<std::size_t>(cell)] = solution[static_cast<std::size_t>(cell)];
        return q;
    };
    std::size_t too_hard = 0, easy_enough = taken.size();  // a full grid has nothing to do: easy
    while (easy_enough - too_hard > 1) {
        std::size_t middle = too_hard + (easy_enough - too_hard) / 2;
        if (grade_of(with_first(middle)) > wanted) too_hard = middle;
        else easy_enough = middle;
    }
    puzzle q = with_first(easy_enough);
    if (grade_of(q) != wanted) return false;
    p = q;
    return true;
}

}  // namespace

std::string_view symmetry_name(symmetry kind) {
    constexpr std::string_view names[] = {"half", "quarter", "mirror", "flip", "diagonal"};
    return names[static_cast<int>(kind)];
}

// Without a difficulty, one pass makes the puzzle. With one, a puzzle easier
// than asked is thrown away and one harder is given back givens; a minimal
// one cannot be, so minimal puzzles of a grade are only ever made whole.
// Taking the groups to the end is minimal over the groups: a symmetric
// puzzle may keep a group whose cells could go one at a time, but never one
// that could go whole.
puzzle generate_puzzle(solver& s, const geometry& shape, std::uint64_t seed, long long index, const generation& how) {
    random_source random(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
    random.next();
    uniqueness_check unique(how);
    for (;;) {
        std::vector<int> solution = equivalent_grid(shape, random_full_grid(s, shape, random), random);
        puzzle p{shape, solution};
        unique.start(shape, solution);
        std::vector<std::vector<int>> groups = cell_groups(shape, random, how);
        take_away(s, p, groups, unique, how.minimal);
        if (!how.difficulty) return p;
        grade g = grade_of(p);
        if (g == *how.difficulty) return p;
        if (g > *how.difficulty && !how.minimal && give_back_to(p, solution, groups, *how.difficulty)) return p;
    }
}

}  // namespace zifra
