// Where the search splits a state: the ways to go on from it, as few as the
// state allows.
#pragma once

#include "propagation.h"

namespace zifra::core {

// The ways to go on from a state, of which every solution takes exactly one:
// the candidates of one cell, or the places of one value in one unit.
template <class G>
struct branch_choice {
    int count;
    int cell[G::SIZE];
    int value[G::SIZE];
};

// The fewest ways to go on: an open cell with the fewest candidates, unless
// a value has fewer places left in some unit; with WEIGHTED_BRANCHING, the
// fewest for the weight of their units' failures (propagation.h). Returns
// false when every cell is filled.
template <class G>
bool choose_branch(const grid_state<G>& s, branch_choice<G>& choice, const unsigned* unit_failures);

}  // namespace zifra::core
