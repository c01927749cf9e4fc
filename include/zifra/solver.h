// Solving puzzles of every grid size: counting their solutions, handing
// them over in the order the five programs print them, and telling which
// given a puzzle could spare. A solver keeps the search state of each grid
// size it has met, made when first needed and kept for the next puzzle of
// that size; it is the caller's, so that threads solving at once each use
// a solver of their own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "puzzle.h"

namespace zifra {

// No bound on a count or on its work.
inline constexpr long long ANY_SOLUTIONS = 1LL << 62;
inline constexpr long long ANY_BRANCHES = 1LL << 62;

struct count_result {
    long long solutions = 0;  // found, at most the limit; -1 when the search gave up past its bound
    long long branches = 0;   // states the search branched at; 0 when the singles complete the grid
    bool singles_complete = false;  // with rating: the two singles rules alone fill the grid
    std::vector<int> first;   // the first solution found (in no particular order), if any
};

// A solution, as the cells of a puzzle; returns false to stop the search.
using solution_taker = std::function<bool(const std::vector<int>& cells)>;

class solver {
public:
    solver();
    ~solver();
    solver(solver&&) noexcept;
    solver& operator=(solver&&) noexcept;

    // Whether the puzzle can be worked on: a grid of a known size and
    // boxes (the boxes of a known grid turned a quarter are known too),
    // its cells all there and each value from 0 to the size.
    static bool workable(const puzzle& p);

    // Counts the solutions up to limit (at least 1), in no order, fewest
    // ways first: the cost of one search, however many solutions there are
    // past the limit. Gives up past most_branches branchings. With rate, the
    // singles rules are tried alone first, to tell whether they complete the
    // grid; without, the search's own propagation places the singles, which
    // costs less. Givens that clash leave no solution. A puzzle that is not
    // workable has none either.
    count_result count(const puzzle& p, long long limit = ANY_SOLUTIONS, long long most_branches = ANY_BRANCHES,
                       bool rate = false);

    // Hands over the solutions in the order the programs print them (the
    // open cells taken column by column, values ascending), until take
    // returns false; returns how many it handed over.
    long long solutions(const puzzle& p, const solution_taker& take);

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace zifra
