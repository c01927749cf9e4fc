// Where a search in list order hands its solutions: the caller's, so that
// the core writes to no stream and keeps nothing of how solutions are used.
// The programs' sink prints each grid (programs/grid_printer.h); the tool's
// hands each on as a puzzle, or only counts.
#pragma once

#include "board.h"

namespace zifra::core {

template <class G>
class solution_sink {
public:
    // A search's solutions are about to come. Each gives the values of the
    // count cells of open, in list order; every other cell of every
    // solution holds what cells (cells[x][y]) holds now.
    virtual void start_solutions(const signed char (&cells)[G::SIZE][G::SIZE], const cell_position* open,
                                 int count) = 0;
    // One solution: values[j] for open[j]; its first same values are those
    // of the solution handed just before it. Returns false to stop the
    // search, which then hands nothing more.
    virtual bool take_solution(const signed char* values, int same) = 0;

    // Whether take_solution reads same; where it does not, the search
    // spares counting it and hands 0.
    bool reads_same() const { return reads_same_; }

protected:
    ~solution_sink() = default;
    bool reads_same_ = true;
};

}  // namespace zifra::core
