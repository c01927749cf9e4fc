// No step of any explanation contradicts the one solution, over generated
// puzzles of every size (generated.txt), the 6x6 ones also with boxes 2
// across and 3 down.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "puzzle_line.h"
#include "soundness.h"

namespace zifra::techniques_testing {
namespace {

struct fixture_puzzle {
    puzzle start;
    puzzle solution;
};

std::vector<fixture_puzzle> read_generated() {
    std::ifstream in(TECHNIQUES_FIXTURES "/generated.txt");
    std::vector<fixture_puzzle> out;
    for (std::string line; std::getline(in, line);) {
        auto p = read_puzzle_line(line);
        if (!p) continue;
        auto s = read_puzzle_line(p->rest);
        if (s) out.push_back({p->cells, s->cells});
    }
    return out;
}

void expect_sound(const puzzle& p, const puzzle& solution) {
    const soundness r = check_soundness(p, solution.cells);
    EXPECT_EQ(r.unsound, 0) << "first: " << r.first_unsound;
    EXPECT_NE(r.end, outcome::contradiction);
}

TEST(Soundness, NoStepContradictsTheSolutionInAnyGeometry) {
    const auto puzzles = read_generated();
    std::set<int> sizes;
    for (const fixture_puzzle& f : puzzles) {
        sizes.insert(f.start.shape.size);
        expect_sound(f.start, f.solution);
        if (f.start.shape.size == 6) expect_sound(transposed(f.start), transposed(f.solution));
    }
    EXPECT_EQ(sizes, (std::set<int>{6, 9, 12, 16, 25}));
}

// A solved explanation's placements, applied to the givens, are the
// solution itself.
TEST(Soundness, ASolvedPathFillsInTheSolution) {
    for (const fixture_puzzle& f : read_generated()) {
        const explanation e = explain(f.start, {.unique = true});
        if (e.end != outcome::solved) continue;
        std::vector<int> cells = f.start.cells;
        for (const step& s : e.steps)
            if (s.place_cell >= 0) cells[static_cast<std::size_t>(s.place_cell)] = s.place_value;
        EXPECT_EQ(cells, f.solution.cells);
        EXPECT_EQ(e.open_cells, 0);
    }
}

// From any position: with half the path's placements filled in as givens,
// the path from there is as sound, and its hint is its first step.
TEST(Soundness, FromAPositionPartWayAlong) {
    for (const fixture_puzzle& f : read_generated()) {
        const explanation e = explain(f.start, {.unique = true});
        puzzle halfway = f.start;
        int placed = 0, half = 0;
        for (const step& s : e.steps) half += s.place_cell >= 0 ? 1 : 0;
        for (const step& s : e.steps) {
            if (s.place_cell < 0) continue;
            if (placed++ == half / 2) break;
            halfway.cells[static_cast<std::size_t>(s.place_cell)] = s.place_value;
        }
        expect_sound(halfway, f.solution);
        const explanation rest = explain(halfway, {.unique = true});
        const auto hint = next_step(halfway, {.unique = true});
        ASSERT_EQ(hint.has_value(), !rest.steps.empty());
        if (hint) {
            EXPECT_EQ(step_text(*hint, halfway.shape), step_text(rest.steps.front(), halfway.shape));
        }
    }
}

}  // namespace
}  // namespace zifra::techniques_testing
