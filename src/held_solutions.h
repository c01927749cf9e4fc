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
// A row takes whole vectors of two words, as the 9x9 solver writes them.
constexpr int HELD_CHUNK_BYTES = 2 * HELD_WORD_BYTES;
constexpr int HELD_ROW = (CELLS + HELD_CHUNK_BYTES - 1) / HELD_CHUNK_BYTES * HELD_CHUNK_BYTES;

extern ZIFRA_PER_THREAD signed char held[HELD_SOLUTIONS][HELD_ROW];  // held[i][j]: the value of list entry j
extern ZIFRA_PER_THREAD int held_count;
extern ZIFRA_PER_THREAD int held_limit;  // solutions the branch searched as a whole may hold

// How many solutions a branch may hold back before it is walked in list
// order, and how many placements it may try after its first solution. A
// branch walked in list order because its parent gave up is likely to give
// up too, so each level of the walk allows half of what the level above it
// did, down to one solution: a grid with millions of solutions shows its
// first grid after about twice the root's allowance instead of a whole
// allowance per level (a 16x16 grid of one given: 43 ms instead of 213).
constexpr long long WORK_AFTER_FIRST = 50000;
constexpr int HALVINGS = 10;  // HELD_SOLUTIONS >> HALVINGS == 1

// The halvings of a branch at depth of the walk in list order.
inline int halvings_at(int depth) { return depth < HALVINGS ? depth : HALVINGS; }

// Starts holding the solutions of a branch with the given halvings; returns
// the placements it may try once it holds one.
inline long long start_holding(int halvings) {
    held_count = 0;
    held_limit = HELD_SOLUTIONS >> halvings;
    return WORK_AFTER_FIRST >> halvings;
}

// Zeros the row past its first length entries, up to the end of the last
// word that the comparison reads.
void pad_held_row(signed char* row, int length);

// Prints the held solutions in list order, by their first length entries,
// and counts them in solution_count.
void print_held(int length);

ZIFRA_CORE_END
