// Where the search splits a state: the ways to go on from it, as few as the
// state allows.
#pragma once

#include "propagation.h"

ZIFRA_CORE_BEGIN

// The ways to go on from a state, of which every solution takes exactly one:
// the candidates of one cell, or the places of one value in one unit.
struct branch_choice {
    int count;
    int cell[SIZE];
    int value[SIZE];
};

// The fewest ways to go on: an open cell with the fewest candidates, unless
// a value has fewer places left in some unit. Returns false when every cell is filled.
bool choose_branch(const grid_state& s, branch_choice& choice);

ZIFRA_CORE_END
