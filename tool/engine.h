// The solving engine of the five programs, for any of their grids: each
// geometry's solver is reached here through one table of entry points per
// geometry. Every entry point works with a solver of the calling thread's
// own, so threads may solve at once.
//
// A puzzle handed to the engine has givens that do not clash (see
// validity.h); it may have no empty cell.
#pragma once

#include <functional>
#include <vector>

#include "puzzle.h"

namespace zifra {

struct count_result {
    long long solutions = 0;  // found, at most the limit; -1 when the search gave up
    long long branches = 0;   // states the search branched at; 0 when the singles complete the grid
    bool singles_complete = false;  // the two singles rules alone fill the grid (when rated)
    std::vector<int> first;   // the first solution found (in no particular order), if any
};

// No bound on the work of a count.
inline constexpr long long ANY_BRANCHES = 1LL << 62;

// A solution, as the cells of a puzzle; returns false to stop the search.
using solution_taker = std::function<bool(const std::vector<int>& cells)>;

struct engine {
    geometry shape;
    // Counts the solutions up to limit (at least 1), in no order, fewest
    // ways first: the cost of one search, however many solutions there are
    // past the limit. Gives up past most_branches branchings. With rate,
    // the singles rules are tried alone first, to tell whether they complete
    // the grid (singles_complete, and branches then counted after them);
    // without, the search's own propagation places the singles, which costs
    // less.
    count_result (*count)(const puzzle& p, long long limit, long long most_branches, bool rate);
    // Hands over the solutions in the order the programs print them (the
    // open cells taken column by column, values ascending), until take
    // returns false; returns how many it handed over.
    long long (*solutions_in_order)(const puzzle& p, const solution_taker& take);
};

// The engine of the puzzle's geometry.
const engine& engine_for(const geometry& shape);

}  // namespace zifra
