// Probing a state before it is split: each candidate is placed on trial,
// and one whose placement propagates to a dead end is taken out.
#pragma once

#include "propagation.h"

namespace zifra::core {

// Takes out of the state stack[depth] every
// candidate whose placement propagation proves dead, in a pass over the
// cells (on the largest grids, passes until one takes nothing out), using
// stack[depth + 1] as scratch. Returns false when that leaves no
// solution. Only removes values no solution holds, so the solutions of the
// state stay the same.
template <class G>
bool take_out_dead_candidates(propagation<G>& p, grid_state<G>* stack, int depth);

}  // namespace zifra::core
