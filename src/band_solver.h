// The 9x9 program's own deduction and search, with the output of deduce and
// search, from one model of the grid built for the machine (see
// band_solver.cpp); solve_puzzle runs them in place of those two.
#pragma once

#include "geometry.h"

ZIFRA_CORE_BEGIN

constexpr bool BAND_SOLVER = SIZE == 9 && BOX_W == 3 && BOX_H == 3;

// As deduce: loads the givens (a clash or a grid without an empty cell ends
// the run with its message) and fills what the two singles rules force.
// Returns 1 with board complete when they complete the grid; else 0, and
// keeps the state for search_by_bands. Only for the geometry of BAND_SOLVER.
int deduce_by_bands();

// As search(0) after deduce: prints every solution in list order, counted
// in solution_count.
void search_by_bands();

ZIFRA_CORE_END
