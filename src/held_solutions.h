// The solutions a branch holds back while it is searched as a whole, to be
// printed in list order once it is exhausted (see search.cpp).
//
// A held solution is the row of its list entries' values. Rows are compared
// eight entries at a time, as words whose first byte weighs most, so a row
// has room for a last word, and its bytes past the list stay zero.
#pragma once

#include "geometry.h"

ZIFRA_CORE_BEGIN

constexpr int HELD_SOLUTIONS = 1024;  // the most a branch may hold
constexpr int HELD_WORD_BYTES = 8;
constexpr int HELD_ROW = (CELLS + HELD_WORD_BYTES - 1) / HELD_WORD_BYTES * HELD_WORD_BYTES;

extern ZIFRA_PER_THREAD signed char held[HELD_SOLUTIONS][HELD_ROW];  // held[i][j]: the value of list entry j
extern ZIFRA_PER_THREAD int held_count;
extern ZIFRA_PER_THREAD int held_limit;  // solutions the branch searched as a whole may hold

// Zeros the row past its first length entries, up to the end of the last
// word that the comparison reads.
void pad_held_row(signed char* row, int length);

// Prints the held solutions in list order, by their first length entries,
// and counts them in solution_count.
void print_held(int length);

ZIFRA_CORE_END
