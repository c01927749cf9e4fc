// A SAT solver as the engine that searches a hard branch as a whole. What
// the search lacks on the largest grids is learning: it proves the same
// contradiction again in every subtree that holds it, where a SAT solver
// keeps each dead end's reason as a clause. The formula is made once per
// search, from the root state after its own reductions (propagation with
// matching, trial placements), which leave far fewer candidates than the
// givens alone; a branch is then a set of assumptions, so what one branch
// learns serves every later one.
//
// Only in builds that have the library (ZIFRA_CADICAL); elsewhere the
// search keeps to its own whole search.
#pragma once

#include "propagation.h"

ZIFRA_CORE_BEGIN

#ifdef ZIFRA_CADICAL
constexpr bool SAT_ENGINE = true;
#else
constexpr bool SAT_ENGINE = false;
#endif

// Receives one solution of a branch, as the value of every cell; false
// when it holds no more, which ends the search of the branch.
using solution_sink = bool (*)(const unsigned char* value);

// Makes the formula of the root state's open cells and candidates, unless
// it is made already for this search. Every later branch must lie within
// that root, which stays at the bottom of the state stack.
void open_sat_engine(const grid_state& root);

// Hands every solution of the branch (the root with the cells filled in the
// state at the given level of the state stack; the levels above it serve as
// scratch) to keep, in no particular order. Returns false when keep refused one; the
// solutions it took are then forgotten by the engine, so that later
// branches, sub-branches of this one among them, find them again.
bool sat_search_whole(int depth, solution_sink keep);

// Drops the formula; the end of every search, even one ended by an
// exception from the output, goes through it (see sat_engine_scope).
void close_sat_engine();

struct sat_engine_scope {
    sat_engine_scope() = default;
    sat_engine_scope(const sat_engine_scope&) = delete;
    sat_engine_scope& operator=(const sat_engine_scope&) = delete;
    ~sat_engine_scope() { close_sat_engine(); }
};

ZIFRA_CORE_END
