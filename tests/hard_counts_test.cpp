// Hard grids whose counts the blind reference search cannot reach, checked
// against counts that a general SAT solver gave (bench/cadical_count): the
// search must print exactly that many grids, each a solution of the puzzle,
// in list order (so strictly ascending, cells taken column by column), as
// the reference would. The puzzles are ones that the whole search of its
// own does not finish soon, so they go through the SAT engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_puzzle.h"
#include "sat_engine.h"
#include "test_geometry.h"

#ifdef __clang__
#pragma clang diagnostic ignored "-Wsign-conversion"
#endif

namespace {

struct hard_puzzle {
    std::vector<int> givens;  // givens[y * SIZE + x], 0 for an empty cell
    long long count;
    int line;
};

int symbol_value(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

// The table: one puzzle a line, its cells as symbols, then ':' and its count.
std::vector<hard_puzzle> read_table() {
    std::ifstream in(ZIFRA_HARD_TABLE);
    std::vector<hard_puzzle> table;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t colon = line.find(':');
        hard_puzzle p{{}, std::stoll(line.substr(colon + 1)), number};
        for (std::size_t i = 0; i < colon; ++i) p.givens.push_back(symbol_value(line[i]));
        table.push_back(p);
    }
    return table;
}

std::string puzzle_text(const std::vector<int>& givens) {
    std::string text;
    for (int i = 0; i < CELLS; ++i) text += std::to_string(givens[i]) + ((i + 1) % SIZE == 0 ? "\n" : " ");
    return text;
}

// The printed grids (unformatted: each value followed by a blank).
std::vector<std::vector<int>> grids_in(const std::string& out) {
    std::vector<std::vector<int>> grids;
    std::vector<int> values;
    for (const char* p = out.c_str(); *p != 0;) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) break;
        values.push_back(static_cast<int>(v));
        if (static_cast<int>(values.size()) == CELLS) {
            grids.push_back(values);
            values.clear();
        }
        p = end;
    }
    EXPECT_TRUE(values.empty()) << "a grid cut short";
    return grids;
}

// A grid's faults against the rules and the givens, or "".
std::string faults(const std::vector<int>& g, const std::vector<int>& givens) {
    for (int i = 0; i < CELLS; ++i) {
        if (g[i] < 1 || g[i] > SIZE) return "a value out of range";
        if (givens[i] != 0 && g[i] != givens[i]) return "a given changed";
        for (int j = i + 1; j < CELLS; ++j) {
            int xi = i % SIZE, yi = i / SIZE, xj = j % SIZE, yj = j / SIZE;
            bool peers = xi == xj || yi == yj || (xi / BOX_W == xj / BOX_W && yi / BOX_H == yj / BOX_H);
            if (peers && g[i] == g[j]) return "a value twice in a unit";
        }
    }
    return "";
}

// Whether a comes before b in list order: the cells taken column by column.
bool before_in_list_order(const std::vector<int>& a, const std::vector<int>& b) {
    for (int x = 0; x < SIZE; ++x)
        for (int y = 0; y < SIZE; ++y)
            if (a[y * SIZE + x] != b[y * SIZE + x]) return a[y * SIZE + x] < b[y * SIZE + x];
    return false;
}

TEST(HardCounts, SatSolverCountsInListOrder) {
    if (!zifra::core::SAT_ENGINE) GTEST_SKIP() << "built without the SAT library; these grids take the own search too long";
    std::vector<hard_puzzle> table = read_table();
    ASSERT_FALSE(table.empty());
    for (const hard_puzzle& p : table) {
        puzzle_run run;
        std::string out = captured_run(puzzle_text(p.givens), search_kind::program, true, &run);
        std::vector<std::vector<int>> grids = grids_in(out);
        std::string where = "table line " + std::to_string(p.line);
        EXPECT_EQ(run.result.solutions, p.count) << where;
        ASSERT_EQ(static_cast<long long>(grids.size()), p.count) << where;
        for (std::size_t i = 0; i < grids.size(); ++i) {
            EXPECT_EQ(faults(grids[i], p.givens), "") << where << ", grid " << i;
            if (i > 0) {
                EXPECT_TRUE(before_in_list_order(grids[i - 1], grids[i])) << where << ", grid " << i;
            }
        }
    }
}

}  // namespace
