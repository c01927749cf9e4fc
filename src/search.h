// Enumerating every completion of the open cells left by deduction.
#pragma once

#include "geometry.h"

ZIFRA_CORE_BEGIN

extern ZIFRA_PER_THREAD long long solution_count;  // solutions printed so far

// Fills pending[k] to pending[pending_left - 1] in every possible way, cells
// in list order and values ascending, printing each completed grid as it is
// found. Leaves the grid and masks as it found them.
void search(int k);

// Counts the completions of the open cells left by deduction, up to limit
// (at least 1), in no particular order, so fewest ways first all the way
// down. Adds to branches the number of states it branched at, and gives up
// once that passes most_branches (below 2^62: then without the root trials of
// large grids), returning -1. The first completion found
// is left in first_solution (values by cell, y * SIZE + x). Leaves the grid
// and masks as it found them.
long long count_solutions(long long limit, long long& branches, long long most_branches);
extern ZIFRA_PER_THREAD unsigned char first_solution[CELLS];

ZIFRA_CORE_END
