// The printer writes each solution of a search as the whole grid in "%3d"
// or "%d " numbers, whichever way it rewrites the text between solutions:
// up to every cell of the grid open (more values than one vector holds on
// 9x9), given cells among the open ones, and solutions that share a first
// run of entries with the one before them.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "captured_output.h"
#include "grid_printer.h"
#include "test_geometry.h"

namespace {

using zifra::core::cell_position;
using grid = signed char[SIZE][SIZE];

// The grid as the programs print it, number by number.
std::string expected_text(const grid& cells, bool unformatted) {
    std::string text;
    char number[8];
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            std::snprintf(number, sizeof number, unformatted ? "%d " : "%3d", cells[x][y]);
            text += number;
        }
        text += '\n';
    }
    return text + '\n';
}

TEST(GridPrinter, WritesEverySolutionWhole) {
    struct shape {
        int open_percent;  // of the cells, chosen at random; 100: every cell, in column order
        unsigned seed;
    };
    const shape shapes[] = {{100, 1}, {80, 2}, {30, 3}};
    for (bool unformatted : {false, true})
        for (const shape& s : shapes) {
            std::mt19937 random(s.seed);
            auto value = [&] { return static_cast<signed char>(1 + random() % static_cast<unsigned>(SIZE)); };
            grid cells;
            std::vector<cell_position> open;
            for (int x = 0; x < SIZE; ++x)
                for (int y = 0; y < SIZE; ++y) {
                    bool is_open = s.open_percent == 100 || static_cast<int>(random() % 100) < s.open_percent;
                    cells[x][y] = is_open ? 0 : value();
                    if (is_open)
                        open.push_back({static_cast<unsigned char>(x), static_cast<unsigned char>(y)});
                }
            const int count = static_cast<int>(open.size());
            std::string expected;
            zifra::programs::grid_printer<G> printer(unformatted);
            std::string written = captured_output([&] {
                printer.start_solutions(cells, open.data(), count);
                std::vector<signed char> values(static_cast<std::size_t>(count));
                for (int k = 0; k < 6; ++k) {
                    // Each after the first keeps a first run of the one before.
                    int same = k == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(count));
                    for (int j = same; j < count; ++j) values[static_cast<std::size_t>(j)] = value();
                    grid solution;
                    for (int x = 0; x < SIZE; ++x)
                        for (int y = 0; y < SIZE; ++y) solution[x][y] = cells[x][y];
                    for (int j = 0; j < count; ++j)
                        solution[open[static_cast<std::size_t>(j)].x][open[static_cast<std::size_t>(j)].y] =
                            values[static_cast<std::size_t>(j)];
                    expected += expected_text(solution, unformatted);
                    ASSERT_TRUE(printer.take_solution(values.data(), same));
                }
            });
            EXPECT_EQ(written, expected) << "open " << s.open_percent << "%, unformatted " << unformatted;
        }
}

}  // namespace
