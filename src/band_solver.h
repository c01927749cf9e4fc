// The 9x9 program's own solver: the givens' check, deduction's verdict and
// the search's output, as solve_puzzle gives them through deduce and search,
// from one model of the grid built for the machine (see band_solver.cpp).
#pragma once

#include "geometry.h"

ZIFRA_CORE_BEGIN

constexpr bool BAND_SOLVER = SIZE == 9 && BOX_W == 3 && BOX_H == 3;

// Runs on the puzzle in board as solve_puzzle(search) does, with the same
// bytes on every stream and the same exit on a fault; returns whether it
// searched. Only for the geometry of BAND_SOLVER.
bool solve_by_bands();

ZIFRA_CORE_END
