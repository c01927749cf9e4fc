// Probing a state before it is split: each candidate is placed on trial,
// and one whose placement propagates to a dead end is taken out.
#pragma once

#include "core_namespace.h"

ZIFRA_CORE_BEGIN

// Takes out of the state at the given level of the state stack every
// candidate whose placement propagation proves dead, in a pass over the
// cells (on the largest grids, passes until one takes nothing out), using
// the level above as scratch. Returns false when that leaves no
// solution. Only removes values no solution holds, so the solutions of the
// state stay the same.
bool take_out_dead_candidates(int depth);

ZIFRA_CORE_END
