// What follows reading a puzzle: deduction, then the search when deduction
// leaves cells open, each with its banner, and the count line of a search.
#pragma once

#include "search.h"

ZIFRA_CORE_BEGIN

// Runs on the puzzle in board; search_with enumerates the open cells (the
// program's search, or another one under test). Returns whether it searched.
bool solve_puzzle(void (*search_with)(int) = search);

ZIFRA_CORE_END
