// The layouts of every geometry, the ends of an explanation, ratings, and
// the words of a step (text and JSON).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "candidate_grid.h"
#include "puzzle_line.h"
#include <zifra/techniques.h>

namespace zifra::techniques_testing {
namespace {

using techniques_detail::layout_of;

constexpr geometry every_geometry[] = {{6, 3, 2}, {6, 2, 3}, {9, 3, 3}, {12, 4, 3}, {16, 4, 4}, {25, 5, 5}};

// Each unit holds size different cells, each cell lies in one unit of each
// kind, and sees 3 (size - 1) - (box_w - 1) - (box_h - 1) others.
TEST(Layout, UnitsAndPeersInEveryGeometry) {
    for (const geometry& shape : every_geometry) {
        const auto& g = layout_of(shape);
        const int n = shape.size;
        for (int u = 0; u < 3 * n; ++u) {
            std::set<int> cells;
            for (int p = 0; p < n; ++p) cells.insert(g.cell(u, p));
            EXPECT_EQ(static_cast<int>(cells.size()), n) << "unit " << u;
        }
        for (int c = 0; c < n * n; ++c) {
            const int box = g.unit_of(c, techniques_detail::BOX) - 2 * n;
            EXPECT_EQ(box, c / n / shape.box_h * (n / shape.box_w) + c % n / shape.box_w);
            EXPECT_EQ(g.peer_start[static_cast<std::size_t>(c) + 1] - g.peer_start[static_cast<std::size_t>(c)],
                      3 * (n - 1) - (shape.box_w - 1) - (shape.box_h - 1));
        }
    }
}

puzzle empty(const geometry& shape) { return {shape, std::vector<int>(static_cast<std::size_t>(shape.size * shape.size))}; }

// The last 25x25 fixture's solution, with cells taken out.
puzzle solved_25() {
    std::ifstream in(TECHNIQUES_FIXTURES "/generated.txt");
    puzzle last;
    for (std::string line; std::getline(in, line);)
        if (auto p = read_puzzle_line(line); p && p->cells.shape.size == 25) last = read_puzzle_line(p->rest)->cells;
    return last;
}

TEST(Explain, EndsSolvedStuckOrContradictory) {
    const puzzle solved = solved_25();
    ASSERT_EQ(solved.shape.size, 25);
    const explanation done = explain(solved);
    EXPECT_EQ(done.end, outcome::solved);
    EXPECT_TRUE(done.steps.empty());
    EXPECT_FALSE(next_step(solved).has_value());
    EXPECT_EQ(outcome_text(done.end, done.open_cells), "solved");

    for (const geometry& shape : every_geometry) {
        const explanation e = explain(empty(shape));
        EXPECT_EQ(e.end, outcome::stuck);
        EXPECT_EQ(outcome_text(e.end, e.open_cells),
                  "stuck: no technique applies (" + std::to_string(shape.size * shape.size) + " cells open)");
    }

    puzzle clash = empty({9, 3, 3});
    clash.cells[0] = 5;
    clash.cells[80] = 5;
    clash.cells[8] = 5;  // row 1 holds 5 twice
    EXPECT_EQ(explain(clash).end, outcome::contradiction);
    EXPECT_EQ(outcome_text(outcome::contradiction, 0), "contradiction: no solution");
    EXPECT_TRUE(rate(clash).needs_search);
}

TEST(Explain, NamesCellsUnitsAndValuesPastNine) {
    puzzle p = solved_25();
    const int v = p.cells[624];
    p.cells[624] = 0;
    const auto s = next_step(p);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(step_text(*s, p.shape),
              "full house: r25c25 = " + std::to_string(v) + " (last cell of box 25)");
    EXPECT_EQ(step_json(*s, p.shape),
              "{\"technique\":\"full house\",\"units\":[\"box 25\"],\"cells\":[\"r25c25\"],\"values\":[" +
                  std::to_string(v) + "],\"place\":{\"cell\":\"r25c25\",\"value\":" + std::to_string(v) +
                  "},\"text\":\"full house: r25c25 = " + std::to_string(v) + " (last cell of box 25)\"}");
}

// A pointing step in JSON: the units, the pattern's cells and what goes.
TEST(Explain, EliminationsInJson) {
    const puzzle p = read_puzzle_line(
                         "...96.35......34.8.3...5619.9.4.....3276.1.94............32876.8.2..6943763...28.")
                         ->cells;
    const auto s = next_step(p);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(step_json(*s, p.shape),
              "{\"technique\":\"locked candidates (pointing)\",\"units\":[\"box 2\",\"row 2\"],\"cells\":[\"r2c4\",\"r2c5\"],"
              "\"values\":[1],\"removes\":[{\"cell\":\"r2c1\",\"values\":[1]},{\"cell\":\"r2c2\",\"values\":[1]},"
              "{\"cell\":\"r2c3\",\"values\":[1]}],"
              "\"text\":\"locked candidates (pointing): box 2, row 2: removes 1 from r2c1 r2c2 r2c3\"}");
}

// A colouring's cells in JSON: the first colour's come first, and how many.
TEST(Explain, ColoursInJson) {
    const puzzle p = read_puzzle_line(
                         "1537..4.9.74.1.2532.93457.13.5...14.4175..89..921.43757364519289286..514541..8637")
                         ->cells;
    const auto s = next_step(p);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(step_json(*s, p.shape),
              "{\"technique\":\"remote pairs\",\"units\":[],"
              "\"cells\":[\"r1c8\",\"r3c2\",\"r6c1\",\"r2c1\",\"r3c8\",\"r4c2\",\"r6c5\"],\"first_colour\":3,"
              "\"values\":[6,8],\"removes\":[{\"cell\":\"r1c5\",\"values\":[6,8]}],"
              "\"text\":\"remote pairs: 6 8: r1c8 r3c2 r6c1 | r2c1 r3c8 r4c2 r6c5: removes 6 8 from r1c5\"}");
}

// A wing's cells in JSON come with their candidates.
TEST(Explain, WingCandidatesInJson) {
    const puzzle p = read_puzzle_line(
                         "..9.265.4.5.94.8.6463785921.45....19....94.589.865.243..4.19367..7.6.492.964..185")
                         ->cells;
    const auto s = next_step(p);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(step_json(*s, p.shape),
              "{\"technique\":\"XY-wing\",\"units\":[],\"cells\":[\"r6c6\",\"r2c6\",\"r4c5\"],"
              "\"values\":[1,3,7],\"candidates\":[[1,7],[1,3],[3,7]],"
              "\"removes\":[{\"cell\":\"r4c6\",\"values\":[3]}],"
              "\"text\":\"XY-wing: r6c6 (1 7), r2c6 (1 3), r4c5 (3 7): removes 3 from r4c6\"}");
}

TEST(Rate, GradeHardestTechniqueAndScore) {
    puzzle one_open = solved_25();
    one_open.cells[0] = 0;
    const rating easy = rate(one_open);
    EXPECT_EQ(easy.level, grade::easy);
    EXPECT_EQ(techniques()[static_cast<std::size_t>(easy.hardest)].name, "full house");
    EXPECT_EQ(rating_text(easy), "easy (full house, score 40)");

    const rating none = rate(solved_25());
    EXPECT_EQ(rating_text(none), "easy (nothing to do, score 0)");

    const rating stuck = rate(empty({12, 4, 3}));
    EXPECT_TRUE(stuck.needs_search);
    EXPECT_EQ(stuck.level, grade::extreme);
    EXPECT_EQ(stuck.open_cells, 144);
    EXPECT_EQ(rating_text(stuck), "extreme (needs search after 0 steps, score 10000)");
}

// A position that takes an X-wing, an X-chain and two XY-chains: the grade
// and hardest technique are the XY-chain's, the score 10 times its weight
// plus those of the four steps that are not singles.
TEST(Rate, InJson) {
    const puzzle p = read_puzzle_line(
                         "....93.....9.51.4...3.781.93.29876.4...3.4......1.5.7...78.6291..17.9865896512437")
                         ->cells;
    EXPECT_EQ(rating_json(rate(p, {.unique = true})),
              "{\"grade\":\"expert\",\"hardest\":\"XY-chain\",\"score\":3420,\"needs_search\":false,"
              "\"steps\":41,\"open_cells\":0,\"uses\":{\"full house\":16,\"naked single\":19,"
              "\"hidden single\":2,\"X-wing\":1,\"X-chain\":1,\"XY-chain\":2}}");
}

}  // namespace
}  // namespace zifra::techniques_testing
