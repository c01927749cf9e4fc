// The solutions a branch holds back while it is searched as a whole, to be
// handed on in list order once it is exhausted (both searches: search/ and
// bands/).
//
// A held solution is the row of its list entries' values. Rows are compared
// eight entries at a time, as words whose first byte weighs most, so a row
// has room for a last word, and its bytes past the list stay zero.
#pragma once

#include <cstdint>

#include "solution_sink.h"

namespace zifra::core {

inline constexpr int HELD_SOLUTIONS = 1024;  // the most a branch may hold
inline constexpr int HELD_WORD_BYTES = 8;
// A row takes whole vectors of two words, as the 9x9 solver writes them.
inline constexpr int HELD_CHUNK_BYTES = 2 * HELD_WORD_BYTES;

// How many solutions a branch may hold back before it is walked in list
// order, and how many placements it may try after its first solution. A
// branch walked in list order because its parent gave up is likely to give
// up too, so each level of the walk allows half of what the level above it
// did, down to one solution: a grid with millions of solutions shows its
// first grid after about twice the root's allowance instead of a whole
// allowance per level (a 16x16 grid of one given: 43 ms instead of 213).
inline constexpr long long WORK_AFTER_FIRST = 50000;
inline constexpr int HALVINGS = 10;  // HELD_SOLUTIONS >> HALVINGS == 1

// The halvings of a branch at depth of the walk in list order.
inline int halvings_at(int depth) { return depth < HALVINGS ? depth : HALVINGS; }

template <class G>
class held_solutions {
public:
    static constexpr int ROW = (G::CELLS + HELD_CHUNK_BYTES - 1) / HELD_CHUNK_BYTES * HELD_CHUNK_BYTES;

    signed char rows[HELD_SOLUTIONS][ROW];  // rows[i][j]: the value of list entry j
    int count = 0;
    int limit = 0;  // solutions the branch searched as a whole may hold

    // Starts holding the solutions of a branch with the given halvings (of
    // the solutions it may hold, held_halvings when they differ); returns
    // the placements it may try once it holds one.
    long long start_holding(int halvings, int held_halvings) {
        count = 0;
        runs_ = 0;
        limit = HELD_SOLUTIONS >> held_halvings;
        return WORK_AFTER_FIRST >> halvings;
    }
    long long start_holding(int halvings) { return start_holding(halvings, halvings); }

    // Lowers the limit of the branch being held to most (at least one).
    void hold_at_most(int most) {
        if (most < 1) most = 1;
        if (most < limit) limit = most;
    }

    bool full() const { return count == limit; }

    // The rows held from here on, up to the next run's start, are in list
    // order already (the 9x9 solver's walk on open cells holds them so),
    // and hand_over merges the runs; without runs, or with more than a few
    // (MOST_RUNS), it sorts every row. A caller that marks runs marks one
    // before its first row.
    void start_run() {
        if (runs_ < MOST_RUNS) run_starts_[runs_] = count;
        ++runs_;
    }
    int runs() const { return runs_; }
    // Back to the runs there were, where the rows held since are let go.
    void forget_runs_after(int runs) { runs_ = runs; }

    // Zeros the row past its first length entries, up to the end of the
    // last word that the comparison reads.
    static void pad_row(signed char* row, int length) {
        for (int j = length; j < ROW && j % HELD_WORD_BYTES != 0; ++j) row[j] = 0;
    }

    // The bytes of a row that the comparison of rows of length entries
    // reads: the entries and the padding of their last word.
    static constexpr std::size_t compared_bytes(int length) {
        return static_cast<std::size_t>((length + HELD_WORD_BYTES - 1) / HELD_WORD_BYTES * HELD_WORD_BYTES);
    }

    // Hands the held solutions to the sink in list order, by their first
    // length entries, adding each to handed. Returns false when the sink
    // asked to stop.
    bool hand_over(solution_sink<G>& sink, int length, long long& handed);

private:
    using held_word = std::uint64_t;
    static constexpr int MOST_RUNS = 32;
    int run_starts_[MOST_RUNS + 1];
    int runs_ = 0;
    int order_[HELD_SOLUTIONS];  // the rows in list order, once sorted
    int spare_order_[HELD_SOLUTIONS];  // the other side of each count of the sort
    held_word keys_[HELD_SOLUTIONS];  // in a merge, each row's first word that may differ, read as a number

    void sort_rows(int* order, int n, int at, int length);
    bool merge_runs(int start, int length);

    held_word word_at(int row, int at) const;
    bool held_before(int a, int b, int at, int length) const;
    int first_difference(int length) const;
};

}  // namespace zifra::core
