// The 9x9 solver: deduction, the search in list order and the count of the
// general solver, with the same answers, from a model of the grid built for
// the machine (band_layout.h, band_engine.cpp). A band_solver is made once
// and reused for puzzle after puzzle; it holds all that a run changes
// (about 260 KiB), so each thread keeps its own.
#pragma once

#include "board.h"
#include "geometries.h"
#include "outcomes.h"
#include "solution_sink.h"

namespace zifra::core {

namespace bands {
struct band_work;
}

class band_solver {
public:
    band_solver();
    ~band_solver();
    band_solver(band_solver&&) noexcept;
    band_solver& operator=(band_solver&&) noexcept;

    // Loads the givens of b.cells, column by column: the first that clashes
    // with one loaded before it gives the clash outcome naming it, and a
    // grid without an empty cell no_empty_cell, b.cells unchanged either
    // way. Then fills what the two singles rules force: determined when
    // that completes the grid, b.cells then holding the solution; else
    // open, for search().
    deduction_outcome deduce(board<geometry9>& b);

    // After deduce() returned open: shows the sink the grid once
    // (start_solutions, b.cells then holding the filled cells and 0 in the
    // open ones, the open ones in list order), then hands it every solution
    // in list order until it asks to stop. Returns how many were handed,
    // the one refused included.
    long long search(board<geometry9>& b, solution_sink<geometry9>& sink);

    // Counts the solutions of the givens of b.cells (none when two clash)
    // up to limit (>= 1), in no particular order, fewest ways first; writes
    // nothing and holds no solution. Past most_branches states branched at,
    // gives up with solutions -1. With rate, a grid that the two singles
    // rules complete is singles_complete (one solution, no branch).
    count_result<geometry9> count(board<geometry9>& b, long long limit, long long most_branches, bool rate);

private:
    // In memory of the C library, as the programs keep their solvers: the
    // C++ runtime's operator new would link it into the 9x9 program, which
    // otherwise needs none.
    bands::band_work* work_;
};

}  // namespace zifra::core
