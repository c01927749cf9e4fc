// The 9x9 band solver against a plain backtracking oracle written here: its
// count (limit, bound of branches, first solution, rating), its deduction's
// verdicts, and its search's solutions in list order through a sink that may
// stop it. The puzzles are made here from one solution grid by emptying
// cells, so that their counts range from one to thousands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "band_solver.h"

namespace {

using zifra::core::ANY_BRANCHES;
using zifra::core::band_solver;
using zifra::core::board;
using zifra::core::cell_position;
using zifra::core::deduction_outcome;
using G = zifra::core::geometry9;
constexpr int N = G::SIZE;

using grid = std::vector<int>;  // cell y * N + x, 0 empty

// A solution grid: each line is the one above shifted by three columns, by
// one more at each band.
grid solution_grid() {
    grid g(G::CELLS);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) g[static_cast<std::size_t>(N * y + x)] = (G::BOX_W * (y % G::BOX_H) + y / G::BOX_H + x) % N + 1;
    return g;
}

// The solution grid with `emptied` cells emptied, picked by seed.
grid puzzle_from(int emptied, unsigned seed) {
    grid g = solution_grid();
    std::vector<int> cells(G::CELLS);
    for (int k = 0; k < G::CELLS; ++k) cells[static_cast<std::size_t>(k)] = k;
    std::mt19937 random(seed);
    std::shuffle(cells.begin(), cells.end(), random);
    for (int k = 0; k < emptied; ++k) g[static_cast<std::size_t>(cells[static_cast<std::size_t>(k)])] = 0;
    return g;
}

board<G> board_of(const grid& g) {
    board<G> b;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) b.cells[x][y] = static_cast<signed char>(g[static_cast<std::size_t>(N * y + x)]);
    return b;
}

// The oracle: every solution, in list order (open cells column by column,
// smaller values first), up to limit.
class oracle {
public:
    explicit oracle(const grid& g) : cells_(g) {}

    std::vector<grid> solutions(std::size_t limit) {
        found_.clear();
        limit_ = limit;
        walk(0);
        return found_;
    }

private:
    bool allowed(int x, int y, int v) const {
        for (int k = 0; k < N; ++k)
            if (at(k, y) == v || at(x, k) == v) return false;
        int bx = x / G::BOX_W * G::BOX_W, by = y / G::BOX_H * G::BOX_H;
        for (int dy = 0; dy < G::BOX_H; ++dy)
            for (int dx = 0; dx < G::BOX_W; ++dx)
                if (at(bx + dx, by + dy) == v) return false;
        return true;
    }
    int& at(int x, int y) { return cells_[static_cast<std::size_t>(N * y + x)]; }
    int at(int x, int y) const { return cells_[static_cast<std::size_t>(N * y + x)]; }

    void walk(int k) {  // k: the next cell in column order
        if (found_.size() == limit_) return;
        while (k < G::CELLS && at(k / N, k % N) != 0) ++k;
        if (k == G::CELLS) {
            found_.push_back(cells_);
            return;
        }
        int x = k / N, y = k % N;
        for (int v = 1; v <= N; ++v)
            if (allowed(x, y, v)) {
                at(x, y) = v;
                walk(k + 1);
                at(x, y) = 0;
            }
    }

    grid cells_;
    std::vector<grid> found_;
    std::size_t limit_ = 0;
};

// Whether a grid holds every value once in each line, column and box and
// keeps the givens.
bool solves(const grid& solution, const grid& givens) {
    for (int k = 0; k < G::CELLS; ++k) {
        auto i = static_cast<std::size_t>(k);
        if (givens[i] != 0 && solution[i] != givens[i]) return false;
    }
    for (int u = 0; u < N; ++u) {
        unsigned line = 0, column = 0, box = 0;
        for (int k = 0; k < N; ++k) {
            int bx = u % (N / G::BOX_W) * G::BOX_W + k % G::BOX_W, by = u / (N / G::BOX_W) * G::BOX_H + k / G::BOX_W;
            line |= 1u << solution[static_cast<std::size_t>(N * u + k)];
            column |= 1u << solution[static_cast<std::size_t>(N * k + u)];
            box |= 1u << solution[static_cast<std::size_t>(N * by + bx)];
        }
        if (line != 0x3FE || column != 0x3FE || box != 0x3FE) return false;
    }
    return true;
}

grid first_of(const zifra::core::count_result<G>& r) { return grid(r.first, r.first + G::CELLS); }

// Puzzles of the solution grid, from unique ones to 9,122 solutions.
struct made_puzzle {
    int emptied;
    unsigned seed;
};
const made_puzzle made_puzzles[] = {
    {30, 1}, {40, 2}, {44, 3}, {46, 3}, {50, 12}, {52, 4}, {54, 2}, {56, 2}, {56, 7}, {58, 5},
    {52, 20}, {54, 22},  // branches of cells of one value that hand back to the crossings midway
};
constexpr std::size_t ORACLE_LIMIT = 20000;

TEST(band_solver_count, matches_the_oracle_at_every_limit) {
    band_solver solver;  // one solver for all, as a worker thread keeps it
    for (const made_puzzle& m : made_puzzles) {
        grid g = puzzle_from(m.emptied, m.seed);
        long long expected = static_cast<long long>(oracle(g).solutions(ORACLE_LIMIT).size());
        SCOPED_TRACE("emptied " + std::to_string(m.emptied) + ", " + std::to_string(expected) + " solutions");
        for (long long limit : {1LL, 2LL, 7LL, 1000LL, static_cast<long long>(ORACLE_LIMIT)}) {
            board<G> b = board_of(g);
            auto r = solver.count(b, limit, ANY_BRANCHES, false);
            EXPECT_EQ(r.solutions, std::min(expected, limit)) << "limit " << limit;
            EXPECT_TRUE(solves(first_of(r), g));
            EXPECT_FALSE(r.singles_complete);
            // It writes nothing.
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) EXPECT_EQ(b.cells[x][y], g[static_cast<std::size_t>(N * y + x)]);
        }
    }
}

TEST(band_solver_count, gives_up_past_its_bound_of_branches) {
    band_solver solver;
    grid g = puzzle_from(56, 2);  // 2,488 solutions
    board<G> b = board_of(g);
    auto whole = solver.count(b, ANY_BRANCHES, ANY_BRANCHES, false);
    ASSERT_GT(whole.branches, 10);
    auto bounded = solver.count(b, ANY_BRANCHES, whole.branches - 1, false);
    EXPECT_EQ(bounded.solutions, -1);
    auto enough = solver.count(b, ANY_BRANCHES, whole.branches, false);
    EXPECT_EQ(enough.solutions, whole.solutions);
    EXPECT_EQ(enough.branches, whole.branches);
    // A limit reached first ends the count before the bound is passed.
    auto limited = solver.count(b, 3, 1000000, false);
    EXPECT_EQ(limited.solutions, 3);
}

// A count's branches are part of its answer (reported, and cut at by the
// bound), so every way the count walks must branch where the others would.
// Pinned for puzzles whose counts leave the crossings for cells of one value,
// some of them handing a branch back to the crossings on the way, up to a
// limit met on the way too.
TEST(band_solver_count, branches_as_it_always_has) {
    struct pinned {
        int emptied;
        unsigned seed;
        long long limit, solutions, branches;
    };
    const pinned counts[] = {
        {52, 20, ANY_BRANCHES, 8, 13}, {52, 20, 5, 5, 11},     {54, 24, ANY_BRANCHES, 876, 1146},
        {54, 24, 100, 100, 139},       {55, 13, ANY_BRANCHES, 1261, 1803}, {58, 5, ANY_BRANCHES, 9122, 10870},
        {54, 22, ANY_BRANCHES, 156, 298},  // a branch met again whose dead ends keep the next steps dense
    };
    band_solver solver;
    for (const pinned& p : counts) {
        board<G> b = board_of(puzzle_from(p.emptied, p.seed));
        auto r = solver.count(b, p.limit, ANY_BRANCHES, false);
        EXPECT_EQ(r.solutions, p.solutions) << "emptied " << p.emptied << ", limit " << p.limit;
        EXPECT_EQ(r.branches, p.branches) << "emptied " << p.emptied << ", limit " << p.limit;
    }
}

TEST(band_solver_count, rates_a_grid_the_singles_complete) {
    band_solver solver;
    struct rated_case {
        const char* name;
        grid givens;
        bool singles_complete;
        long long solutions;
    };
    grid full = solution_grid();
    const rated_case cases[] = {
        {"a few cells open", puzzle_from(20, 11), true, 1},
        {"no empty cell", full, true, 1},
        {"two solutions", puzzle_from(40, 1), false, 2},
    };
    for (const rated_case& c : cases) {
        SCOPED_TRACE(c.name);
        board<G> b = board_of(c.givens);
        auto r = solver.count(b, 10, ANY_BRANCHES, true);
        EXPECT_EQ(r.singles_complete, c.singles_complete);
        EXPECT_EQ(r.solutions, c.solutions);
        if (c.singles_complete) {
            EXPECT_EQ(r.branches, 0);
        }
        EXPECT_TRUE(solves(first_of(r), c.givens));
    }
}

TEST(band_solver_deduce, names_the_later_given_of_a_clash_and_keeps_the_cells) {
    band_solver solver;
    struct clash_case {
        const char* name;
        int x1, y1, x2, y2;  // two cells given the same value, the second later in column order
    };
    const clash_case cases[] = {
        {"in a line", 1, 4, 7, 4},
        {"in a column", 5, 0, 5, 8},
        {"in a box", 3, 5, 5, 3},
    };
    for (const clash_case& c : cases) {
        SCOPED_TRACE(c.name);
        grid g(G::CELLS, 0);
        g[static_cast<std::size_t>(N * c.y1 + c.x1)] = 6;
        g[static_cast<std::size_t>(N * c.y2 + c.x2)] = 6;
        g[static_cast<std::size_t>(N * 8 + 8)] = 2;  // loaded last, after the clash
        board<G> b = board_of(g);
        board<G> read = b;
        deduction_outcome d = solver.deduce(b);
        EXPECT_EQ(d.kind, deduction_outcome::clash);
        EXPECT_EQ(d.x, c.x2);
        EXPECT_EQ(d.y, c.y2);
        EXPECT_EQ(d.value, 6);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) EXPECT_EQ(b.cells[x][y], read.cells[x][y]);
    }
}

TEST(band_solver_deduce, tells_a_full_grid_and_a_determined_one) {
    band_solver solver;
    board<G> full = board_of(solution_grid());
    EXPECT_EQ(solver.deduce(full).kind, deduction_outcome::no_empty_cell);
    board<G> easy = board_of(puzzle_from(20, 11));
    ASSERT_EQ(solver.deduce(easy).kind, deduction_outcome::determined);
    board<G> solved = board_of(solution_grid());
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) EXPECT_EQ(easy.cells[x][y], solved.cells[x][y]);
}

// Keeps what the search hands over as whole grids, and stops after stop_after.
class collecting_sink final : public zifra::core::solution_sink<G> {
public:
    explicit collecting_sink(long long stop_after) : stop_after_(stop_after) {}

    void start_solutions(const signed char (&cells)[N][N], const cell_position* open, int count) override {
        ++starts;
        base.assign(G::CELLS, 0);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) base[static_cast<std::size_t>(N * y + x)] = cells[x][y];
        open_.assign(open, open + count);
        for (const cell_position& p : open_) open_shown_zero &= base[static_cast<std::size_t>(N * p.y + p.x)] == 0;
    }

    bool take_solution(const signed char* values, int same) override {
        grid g = base;
        for (std::size_t j = 0; j < open_.size(); ++j) g[static_cast<std::size_t>(N * open_[j].y + open_[j].x)] = values[j];
        if (!solutions.empty()) {  // the first `same` values are those of the solution before
            const grid& before = solutions.back();
            for (int j = 0; j < same; ++j) {
                auto at = static_cast<std::size_t>(N * open_[static_cast<std::size_t>(j)].y + open_[static_cast<std::size_t>(j)].x);
                same_holds &= g[at] == before[at];
            }
        }
        solutions.push_back(g);
        return static_cast<long long>(solutions.size()) < stop_after_;
    }

    int starts = 0;
    bool open_shown_zero = true, same_holds = true;
    grid base;
    std::vector<grid> solutions;

private:
    long long stop_after_;
    std::vector<cell_position> open_;
};

TEST(band_solver_search, hands_every_solution_in_list_order) {
    band_solver solver;
    for (const made_puzzle& m : made_puzzles) {
        grid g = puzzle_from(m.emptied, m.seed);
        std::vector<grid> expected = oracle(g).solutions(ORACLE_LIMIT);
        SCOPED_TRACE("emptied " + std::to_string(m.emptied) + ", " + std::to_string(expected.size()) + " solutions");
        board<G> b = board_of(g);
        deduction_outcome d = solver.deduce(b);
        if (expected.size() == 1 && d.kind == deduction_outcome::determined) continue;
        ASSERT_EQ(d.kind, deduction_outcome::open);
        collecting_sink sink(ANY_BRANCHES);
        EXPECT_EQ(solver.search(b, sink), static_cast<long long>(expected.size()));
        EXPECT_EQ(sink.starts, 1);
        EXPECT_TRUE(sink.open_shown_zero);
        EXPECT_TRUE(sink.same_holds);
        EXPECT_TRUE(sink.solutions == expected);
    }
}

TEST(band_solver_search, stops_when_the_sink_asks) {
    band_solver solver;
    grid g = puzzle_from(56, 7);
    std::vector<grid> expected = oracle(g).solutions(ORACLE_LIMIT);
    ASSERT_GT(expected.size(), 1500u);  // more than a branch holds: the walk in list order stops too
    for (long long stop_after : {1LL, 5LL, 1400LL}) {
        board<G> b = board_of(g);
        ASSERT_EQ(solver.deduce(b).kind, deduction_outcome::open);
        collecting_sink sink(stop_after);
        EXPECT_EQ(solver.search(b, sink), stop_after);
        ASSERT_EQ(sink.solutions.size(), static_cast<std::size_t>(stop_after));
        EXPECT_TRUE(std::equal(sink.solutions.begin(), sink.solutions.end(), expected.begin()));
    }
}

}  // namespace
