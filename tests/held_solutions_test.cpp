// The held solutions come out in list order, each with the entries it
// shares with the one before it, however many are held and wherever their
// rows start to differ: rows that share long runs of entries, and many rows
// that share each entry after the first difference, are the cases that
// take the sort's every path.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "held_solutions.h"
#include "test_geometry.h"

namespace {

using zifra::core::cell_position;
using zifra::core::HELD_SOLUTIONS;
using held = zifra::core::held_solutions<G>;

struct recording_sink : zifra::core::solution_sink<G> {
    int length = 0;
    std::vector<std::vector<signed char>> rows;
    std::vector<int> same;
    void start_solutions(const signed char (&)[SIZE][SIZE], const cell_position*, int) override {}
    bool take_solution(const signed char* values, int shared) override {
        rows.emplace_back(values, values + length);
        same.push_back(shared);
        return true;
    }
};

// count distinct rows of length entries: equal up to prefix, then values
// drawn from few (so that many rows share words) up to the end.
std::vector<std::vector<signed char>> make_rows(int count, int length, int prefix, int few, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<signed char>> rows;
    std::vector<signed char> shared(static_cast<std::size_t>(length));
    for (auto& v : shared) v = static_cast<signed char>(1 + random() % static_cast<unsigned>(SIZE));
    while (static_cast<int>(rows.size()) < count) {
        auto row = shared;
        for (int j = prefix; j < length; ++j)
            row[static_cast<std::size_t>(j)] = static_cast<signed char>(1 + random() % static_cast<unsigned>(few));
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
    return rows;
}

TEST(HeldSolutions, HandsOverInListOrderWithSharedEntries) {
    struct shape {
        int count, length, prefix, few;
    };
    const int cells = std::min(CELLS, 81);
    const shape shapes[] = {
        {1, cells, 0, 2},                // nothing to sort
        {20, cells, 3, 2},               // sorted by comparison
        {HELD_SOLUTIONS, cells, 0, std::min(SIZE, 3)},
        {300, cells, cells - 12, 2},     // differ only in the last word or two
        {300, cells, 9, 2},              // many rows share each entry: sorted further entry by entry
        {200, 17, 5, std::min(SIZE, 4)}, // a list that ends inside a word
    };
    for (const shape& s : shapes) {
        auto made = make_rows(s.count, s.length, s.prefix, s.few, static_cast<unsigned>(s.count + s.prefix));
        auto holder = std::make_unique<held>();
        holder->start_holding(0);
        for (const auto& row : made) {
            std::copy(row.begin(), row.end(), holder->rows[holder->count]);
            held::pad_row(holder->rows[holder->count], s.length);
            ++holder->count;
        }
        recording_sink sink;
        sink.length = s.length;
        long long handed = 0;
        ASSERT_TRUE(holder->hand_over(sink, s.length, handed));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(handed, s.count);
        ASSERT_EQ(sink.rows, made) << s.count << " rows from entry " << s.prefix;
        for (std::size_t i = 1; i < made.size(); ++i) {
            int shared = static_cast<int>(std::mismatch(made[i - 1].begin(), made[i - 1].end(), made[i].begin()).first -
                                          made[i - 1].begin());
            ASSERT_EQ(sink.same[i], shared) << "row " << i << " of " << s.count;
        }
    }
}

// Rows held in runs, each run in list order already, come out in list
// order whatever the runs' sizes: one run, runs that interleave, an empty
// run, and more runs than are merged (then sorted).
TEST(HeldSolutions, MergesRunsHeldInListOrder) {
    const int cells = std::min(CELLS, 81);
    const std::vector<int> run_sizes[] = {
        {300},
        {1, 120, 0, 57, 2, 200},
        std::vector<int>(64, 5),
    };
    for (const auto& sizes : run_sizes) {
        int count = 0;
        for (int size : sizes) count += size;
        auto made = make_rows(count, cells, 2, std::min(SIZE, 3), static_cast<unsigned>(count));
        auto holder = std::make_unique<held>();
        holder->start_holding(0);
        auto next = made.begin();
        for (int size : sizes) {
            std::sort(next, next + size);
            holder->start_run();
            for (int k = 0; k < size; ++k, ++next) {
                std::copy(next->begin(), next->end(), holder->rows[holder->count]);
                held::pad_row(holder->rows[holder->count], cells);
                ++holder->count;
            }
        }
        recording_sink sink;
        sink.length = cells;
        long long handed = 0;
        ASSERT_TRUE(holder->hand_over(sink, cells, handed));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(sink.rows, made) << sizes.size() << " runs";
    }
}

}  // namespace
