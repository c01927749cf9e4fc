// What the solvers answer, for every geometry and both searches (search/
// and bands/): faults and results come back as values, since the core never
// writes a message or ends the process itself.
#pragma once

namespace zifra::core {

// How loading the givens and the two singles rules left a board.
struct deduction_outcome {
    enum kind_t {
        determined,     // the rules filled every cell: the board holds the solution
        open,           // cells are left for the search
        clash,          // the given at (x, y) clashes with one loaded before it
        no_empty_cell,  // the givens fill the grid
    } kind = open;
    int x = 0, y = 0, value = 0;  // clash: the later given of the two in column order, and its value
};

// A count of solutions in no particular order, fewest ways first.
template <class G>
struct count_result {
    long long solutions = 0;  // found, at most the limit; -1 when the search gave up past its bound
    long long branches = 0;   // states the search branched at
    bool singles_complete = false;  // with rating: the two singles rules alone fill the grid
    signed char first[G::CELLS];    // when solutions > 0: the first found, by cell y * SIZE + x
};

// No bound on the work of a count.
inline constexpr long long ANY_BRANCHES = 1LL << 62;

}  // namespace zifra::core
