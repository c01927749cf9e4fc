// The fast search against the blind reference search, byte for byte: both
// run the whole puzzle (deduction, banner, grids, count line) on puzzles
// generated from fixed seeds, so a failure replays. A puzzle on which the
// reference would run too long is left out, decided by a count of its steps,
// so the same puzzles are compared on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "deduction.h"
#include "reference_search.h"
#include "run_puzzle.h"
#include "test_geometry.h"

// Every index here is an int, as in the program; clang's -Wconversion also
// counts each int used as a vector index, which g++'s does not.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wsign-conversion"
#endif

namespace {

using grid = std::vector<int>;  // grid[y * SIZE + x]

std::mt19937 rng;

int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

template <typename T>
void shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
}

std::vector<int> permutation(int n) {
    std::vector<int> p(n);
    for (int i = 0; i < n; ++i) p[i] = i;
    shuffle(p);
    return p;
}

// A random full grid: the shifted pattern, its values relabelled, lines
// shuffled within bands and bands among themselves, columns likewise.
grid random_solution() {
    std::vector<int> relabel = permutation(SIZE), band = permutation(BOXES_DOWN),
                     stack = permutation(BOXES_ACROSS);
    std::vector<std::vector<int>> in_band(BOXES_DOWN), in_stack(BOXES_ACROSS);
    for (auto& p : in_band) p = permutation(BOX_H);
    for (auto& p : in_stack) p = permutation(BOX_W);
    grid g(CELLS);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int py = band[y / BOX_H] * BOX_H + in_band[y / BOX_H][y % BOX_H];
            int px = stack[x / BOX_W] * BOX_W + in_stack[x / BOX_W][x % BOX_W];
            int pattern = (BOX_W * (py % BOX_H) + py / BOX_H + px) % SIZE;
            g[y * SIZE + x] = relabel[pattern] + 1;
        }
    return g;
}

void blank_random_cells(grid& g, int count) {
    std::vector<int> cells = permutation(CELLS);
    for (int i = 0; i < count; ++i) g[cells[i]] = 0;
}

// Whole lines of one band, so deduction has little to start from.
void blank_lines(grid& g, int lines) {
    int first = below(BOXES_DOWN) * BOX_H;
    for (int y = first; y < first + lines; ++y)
        for (int x = 0; x < SIZE; ++x) g[y * SIZE + x] = 0;
}

bool clashes(const grid& g, int cell, int v) {
    int x = cell % SIZE, y = cell / SIZE;
    for (int i = 0; i < CELLS; ++i) {
        int ix = i % SIZE, iy = i / SIZE;
        bool peer = ix == x || iy == y || (ix / BOX_W == x / BOX_W && iy / BOX_H == y / BOX_H);
        if (i != cell && peer && g[i] == v) return true;
    }
    return false;
}

// Changes one given to another value that clashes with no other given;
// mostly this leaves the puzzle without solution.
void falsify_a_given(grid& g) {
    for (int tries = 0; tries < 100; ++tries) {
        int cell = below(CELLS);
        if (g[cell] == 0) continue;
        int v = below(SIZE) + 1;
        if (v != g[cell] && !clashes(g, cell, v)) {
            g[cell] = v;
            return;
        }
    }
}

std::string puzzle_text(const grid& g);
std::string output_of(const std::string& text, search_kind search, puzzle_run& run, bool unformatted = false);

// Blanks cells while the solution stays unique, until deduction no longer
// completes the grid: one solution that only the search finds.
void blank_until_search_needed(grid& g) {
    for (int cell : permutation(CELLS)) {
        int given = g[cell];
        g[cell] = 0;
        puzzle_run run;
        output_of(puzzle_text(g), search_kind::program, run);
        if (run.result.searched && run.result.solutions > 1) g[cell] = given;
        else if (run.result.searched) return;
    }
}

std::string puzzle_text(const grid& g) {
    std::string text = "# generated\n";
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) text += std::to_string(g[y * SIZE + x]) + " ";
        text += "\n";
    }
    return text;
}

// The reference is asked every 65536 steps whether to stop; it stops after
// a few million steps or a few thousand solutions.
int reference_questions;
bool reference_ran_long() { return ++reference_questions > 100 || reference_solutions > 3000; }

std::string output_of(const std::string& text, search_kind search, puzzle_run& run, bool unformatted) {
    return captured_run(text, search, unformatted, &run);
}

struct coverage {
    int compared = 0, left_out = 0, determined = 0, none = 0, one = 0, two = 0, many = 0, stalled_at_once = 0;
};

// Compares both searches on the puzzle; false when the reference ran too long.
bool compare(const grid& g, bool unformatted, coverage& seen, const std::string& what) {
    std::string text = puzzle_text(g);
    int open = 0;
    for (int v : g) open += v == 0;
    if (open == 0) return false;
    reference_questions = 0;
    reference_stopped = false;
    reference_out_of_time = reference_ran_long;
    puzzle_run reference, program;
    std::string expected = output_of(text, search_kind::reference, reference, unformatted);
    if (reference_stopped) {
        ++seen.left_out;
        return false;
    }
    long long count = reference.result.solutions;
    std::string actual = output_of(text, search_kind::program, program, unformatted);
    EXPECT_EQ(actual, expected) << what << "\n" << text;
    EXPECT_EQ(program.result.status, reference.result.status) << what;
    EXPECT_EQ(program.result.solutions, count) << what;
    bool searched = program.result.searched;
    bool stalled = program.open_after_deduction == open;
    ++seen.compared;
    if (!searched) ++seen.determined;
    else if (stalled) ++seen.stalled_at_once;
    if (!searched) return true;
    if (count == 0) ++seen.none;
    else if (count == 1) ++seen.one;
    else if (count == 2) ++seen.two;
    else ++seen.many;
    return true;
}

// The kinds of puzzle, taken in turn by seed.
enum puzzle_kind {
    random_cells,       // up to three quarters of the cells blanked
    cells_and_lines,    // some cells and whole lines of a band blanked
    falsified,          // a given changed, clash-free: mostly no solution
    lines,              // only whole lines of a band blanked
    search_needed,      // one solution, which deduction alone does not find
    KINDS
};

int percent_of_cells(int percent) { return CELLS * percent / 100; }

TEST(SearchDifferential, SameBytesAsTheReference) {
    coverage seen;
    const int puzzles = CELLS < 100 ? 400 : 150;
    for (int seed = 1; seed <= puzzles; ++seed) {
        rng.seed(static_cast<unsigned>(seed));
        grid g = random_solution();
        int kind = seed % KINDS;
        std::string what = "seed " + std::to_string(seed) + ", kind " + std::to_string(kind);
        switch (kind) {
        case random_cells:
            blank_random_cells(g, 1 + below(percent_of_cells(75)));
            break;
        case cells_and_lines:
            blank_random_cells(g, 1 + below(percent_of_cells(33)));
            blank_lines(g, 1 + below(BOX_H));
            break;
        case falsified:
            blank_random_cells(g, percent_of_cells(33) + below(percent_of_cells(33)));
            falsify_a_given(g);
            break;
        case lines:
            blank_lines(g, 1 + below(BOX_H));
            break;
        default:
            blank_until_search_needed(g);
        }
        compare(g, seed % 7 == 0, seen, what);
    }
    std::printf("compared %d, left out %d, determined %d; solutions none %d, one %d, two %d, more %d; "
                "deduction stalled at once %d\n",
                seen.compared, seen.left_out, seen.determined, seen.none, seen.one, seen.two, seen.many,
                seen.stalled_at_once);
    EXPECT_GE(seen.compared, puzzles * 30 / 100);
    EXPECT_GT(seen.one, 0);
    EXPECT_GT(seen.none, 0);
    EXPECT_GT(seen.many, 0);
    EXPECT_GT(seen.stalled_at_once, 0);
}

// The singles rules read plainly, from a grid of their own and in the words
// of the rules, sharing nothing with the program's deduction: a value is a
// candidate of an empty cell when its line, its column and its box do not
// hold it yet, and a value of an empty cell is a hidden single when no other
// empty cell of its column, of its line or of its box may take it.
struct plain_grid {
    grid g;  // g[y * SIZE + x], as generated
    bool in_line[SIZE][SIZE + 1] = {}, in_column[SIZE][SIZE + 1] = {}, in_box[SIZE][SIZE + 1] = {};

    static int box(int x, int y) { return y / BOX_H * BOXES_ACROSS + x / BOX_W; }
    int at(int x, int y) const { return g[static_cast<std::size_t>(y * SIZE + x)]; }
    void put(int v, int x, int y) {
        g[static_cast<std::size_t>(y * SIZE + x)] = v;
        in_line[y][v] = in_column[x][v] = in_box[box(x, y)][v] = true;
    }
    explicit plain_grid(const grid& givens) : g(givens) {
        for (int x = 0; x < SIZE; ++x)
            for (int y = 0; y < SIZE; ++y)
                if (at(x, y) != 0) put(at(x, y), x, y);
    }
    bool may_take(int x, int y, int v) const {
        return at(x, y) == 0 && !in_line[y][v] && !in_column[x][v] && !in_box[box(x, y)][v];
    }
};

// A hidden single v of a cell, and the units in which the cell is v's only
// place.
struct plain_single {
    int v = 0;
    bool column = false, line = false, box = false;
};

int places_in_column(const plain_grid& p, int x, int v) {
    int n = 0;
    for (int y = 0; y < SIZE; ++y) n += p.may_take(x, y, v);
    return n;
}

int places_in_line(const plain_grid& p, int y, int v) {
    int n = 0;
    for (int x = 0; x < SIZE; ++x) n += p.may_take(x, y, v);
    return n;
}

int places_in_box(const plain_grid& p, int x, int y, int v) {
    int n = 0;
    for (int bx = x / BOX_W * BOX_W; bx < x / BOX_W * BOX_W + BOX_W; ++bx)
        for (int by = y / BOX_H * BOX_H; by < y / BOX_H * BOX_H + BOX_H; ++by) n += p.may_take(bx, by, v);
    return n;
}

int plain_lone_candidate(const plain_grid& p, int x, int y) {
    int found = 0;
    for (int v = 1; v <= SIZE; ++v)
        if (p.may_take(x, y, v)) {
            if (found != 0) return 0;
            found = v;
        }
    return found;
}

// The smallest candidate with a single place in the column, line or box.
int plain_hidden_single(const plain_grid& p, int x, int y, plain_single* why = nullptr) {
    for (int v = 1; v <= SIZE; ++v) {
        if (!p.may_take(x, y, v)) continue;
        bool column = places_in_column(p, x, v) == 1, line = places_in_line(p, y, v) == 1,
             box = places_in_box(p, x, y, v) == 1;
        if (column || line || box) {
            if (why) *why = {v, column, line, box};
            return v;
        }
    }
    return 0;
}

// What a run of the passes went through, so the test can tell that it saw
// each case that deduction must treat as the plain rules do.
struct pass_record {
    int passes_that_placed = 0;
    bool cell_without_candidate = false;  // an open cell was left with none
    bool value_without_place = false;     // a value missing from a unit had no open place there
    // placements that a single rule made: the cell's only candidate and no
    // hidden single; or a hidden single in one unit alone, the cell having
    // other candidates
    int by_lone_alone = 0, by_column_alone = 0, by_line_alone = 0, by_box_alone = 0;
};

void record_dead_ends(const plain_grid& p, pass_record& record) {
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y) {
            bool any = false;
            for (int v = 1; v <= SIZE; ++v) any |= p.may_take(x, y, v);
            if (p.at(x, y) == 0 && !any) record.cell_without_candidate = true;
        }
    for (int i = 0; i < SIZE; ++i)
        for (int v = 1; v <= SIZE; ++v) {
            int bx = i % BOXES_ACROSS * BOX_W, by = i / BOXES_ACROSS * BOX_H;
            if ((!p.in_line[i][v] && places_in_line(p, i, v) == 0) ||
                (!p.in_column[i][v] && places_in_column(p, i, v) == 0) ||
                (!p.in_box[plain_grid::box(bx, by)][v] && places_in_box(p, bx, by, v) == 0))
                record.value_without_place = true;
        }
}

// The passes as the rules state them: the open cells in column order, each
// pass walking them first to last, a placement seen at once by the cells
// after it, until a pass places nothing.
std::vector<int> plain_passes(pass_record& record, plain_grid& p) {
    std::vector<int> open;  // x * SIZE + y, in column order
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y)
            if (p.at(x, y) == 0) open.push_back(x * SIZE + y);
    for (bool placed = true; placed && !open.empty();) {
        placed = false;
        std::vector<int> kept;
        for (int cell : open) {
            int x = cell / SIZE, y = cell % SIZE;
            plain_single why;
            int lone = plain_lone_candidate(p, x, y);
            int hidden = plain_hidden_single(p, x, y, &why);
            int v = lone != 0 ? lone : hidden;
            if (v == 0) {
                kept.push_back(cell);
                continue;
            }
            if (lone != 0 && hidden == 0) ++record.by_lone_alone;
            if (lone == 0 && why.column + why.line + why.box == 1) {
                record.by_column_alone += why.column;
                record.by_line_alone += why.line;
                record.by_box_alone += why.box;
            }
            p.put(v, x, y);
            placed = true;
        }
        record.passes_that_placed += placed;
        open = kept;
    }
    record_dead_ends(p, record);
    return open;
}

TEST(DeduceDifferential, SamePassesAsThePlainRules) {
    // One deduction for every puzzle, as a solver keeps one.
    auto owned = std::make_unique<zifra::core::deduction<G>>();
    zifra::core::deduction<G>& deduction = *owned;
    int stalled = 0, complete = 0, cascades = 0, cells_without_candidate = 0, values_without_place = 0;
    pass_record all;
    for (int seed = 1; seed <= 300; ++seed) {
        rng.seed(static_cast<unsigned>(seed));
        grid g = random_solution();
        blank_random_cells(g, 1 + below(percent_of_cells(80)));
        if (seed % 3 == 0) blank_lines(g, 1 + below(BOX_H));
        if (seed % 4 == 0) falsify_a_given(g);
        std::string what = "seed " + std::to_string(seed);
        pass_record record;
        plain_grid expected(g);
        std::vector<int> expected_open = plain_passes(record, expected);

        zifra::core::board<G> b;
        for (int x = 0; x < SIZE; ++x)
            for (int y = 0; y < SIZE; ++y) b.cells[x][y] = static_cast<signed char>(g[static_cast<std::size_t>(y * SIZE + x)]);
        std::vector<int> open;
        zifra::core::deduction_outcome outcome = deduction.deduce(b);
        ASSERT_TRUE(outcome.kind == zifra::core::deduction_outcome::open ||
                    outcome.kind == zifra::core::deduction_outcome::determined)
            << what;
        if (outcome.kind == zifra::core::deduction_outcome::open)
            for (int i = 0; i < deduction.pending_left; ++i)
                open.push_back(deduction.pending[i].x * SIZE + deduction.pending[i].y);
        EXPECT_EQ(open, expected_open) << what;
        int differing = 0;
        for (int x = 0; x < SIZE; ++x)
            for (int y = 0; y < SIZE; ++y) differing += b.cells[x][y] != expected.at(x, y);
        EXPECT_EQ(differing, 0) << what << ": cells that differ from the plain passes";
        if (open.empty()) ++complete;
        else ++stalled;
        cascades += record.passes_that_placed >= 3;
        cells_without_candidate += record.cell_without_candidate;
        values_without_place += record.value_without_place;
        all.by_lone_alone += record.by_lone_alone;
        all.by_column_alone += record.by_column_alone;
        all.by_line_alone += record.by_line_alone;
        all.by_box_alone += record.by_box_alone;
    }
    EXPECT_GT(complete, 0);
    EXPECT_GT(stalled, 0);
    EXPECT_GT(cascades, 0);
    EXPECT_GT(cells_without_candidate, 0);
    EXPECT_GT(values_without_place, 0);
    EXPECT_GT(all.by_lone_alone, 0);
    EXPECT_GT(all.by_column_alone, 0);
    EXPECT_GT(all.by_line_alone, 0);
    EXPECT_GT(all.by_box_alone, 0);
    std::printf("complete %d, stalled %d, three passes or more %d, a cell without candidate %d, "
                "a value without place %d; placed by one rule alone: lone candidate %d, column %d, "
                "line %d, box %d\n",
                complete, stalled, cascades, cells_without_candidate, values_without_place, all.by_lone_alone,
                all.by_column_alone, all.by_line_alone, all.by_box_alone);
}

}  // namespace
