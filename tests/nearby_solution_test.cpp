// The search for a second solution near the known one, on a grid whose
// nearest is known: the 9x9 grid by the shifting pattern, its two top lines
// emptied. The second line is the first moved by three, so swapping the two
// lines' values in a set of columns keeps both lines whole only where the
// set is closed under moving by three: the fewest cells that can change are
// six, in three columns of three boxes.
#include <gtest/gtest.h>

#include <vector>

#include "nearby_solution.h"

namespace {

constexpr int N = 9;

std::vector<std::vector<int>> units_of_nine() {
    std::vector<std::vector<int>> units(3 * N);
    for (int k = 0; k < N; ++k)
        for (int i = 0; i < N; ++i) {
            units[static_cast<std::size_t>(k)].push_back(k * N + i);
            units[static_cast<std::size_t>(N + k)].push_back(i * N + k);
            units[static_cast<std::size_t>(2 * N + k)].push_back((k / 3 * 3 + i / 3) * N + k % 3 * 3 + i % 3);
        }
    return units;
}

std::vector<int> pattern_grid() {
    std::vector<int> cells(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) cells[static_cast<std::size_t>(y * N + x)] = (y % 3 * 3 + y / 3 + x) % N + 1;
    return cells;
}

TEST(NearbySolution, FindsTheFewestCellsThatCanChangeAndNoFewer) {
    const std::vector<int> solution = pattern_grid();
    const auto units = units_of_nine();
    std::vector<int> puzzle = solution;
    for (int cell = 0; cell < 2 * N; ++cell) puzzle[static_cast<std::size_t>(cell)] = 0;
    zifra::core::nearby_solution search(N, units, solution);

    EXPECT_FALSE(search.found(puzzle, 4, 1000000, 5));
    ASSERT_TRUE(search.found(puzzle, 4, 1000000, 6));
    const std::vector<int>& grid = search.grid();
    int changed = 0;
    for (std::size_t cell = 0; cell < grid.size(); ++cell) {
        if (puzzle[cell] != 0) {
            EXPECT_EQ(grid[cell], puzzle[cell]) << cell;
        }
        changed += grid[cell] != solution[cell];
    }
    EXPECT_EQ(changed, 6);
    EXPECT_NE(grid[4], solution[4]);
    for (const auto& unit : units) {
        std::vector<int> seen(N + 1, 0);
        for (int cell : unit) EXPECT_EQ(++seen[static_cast<std::size_t>(grid[static_cast<std::size_t>(cell)])], 1);
    }
}

// A given among the six, in each of the three sets of columns, leaves no
// second solution; the search says so, whatever its work.
TEST(NearbySolution, FindsNoneWhereTheGivensLeaveNone) {
    const std::vector<int> solution = pattern_grid();
    std::vector<int> puzzle = solution;
    for (int cell = 0; cell < 2 * N; ++cell) puzzle[static_cast<std::size_t>(cell)] = 0;
    for (int column : {0, 1, 2}) puzzle[static_cast<std::size_t>(column)] = solution[static_cast<std::size_t>(column)];
    zifra::core::nearby_solution search(N, units_of_nine(), solution);
    for (int start = 3; start < 2 * N; ++start) EXPECT_FALSE(search.found(puzzle, start, 1000000)) << start;
    // Nor is a given ever changed.
    EXPECT_FALSE(search.found(puzzle, 0, 1000000));
}

}  // namespace
