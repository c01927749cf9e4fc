// The blind search the fast one must match byte for byte: the program's
// deduction, then the open cells in list order, values ascending, a dead end
// only where a cell has no candidate. Each solution is printed whole by the
// printer's own grid writing, not through the sink's rewriting of the cells
// that changed.
#pragma once

#include "deduction.h"
#include "grid_printer.h"
#include "test_geometry.h"

// Asked every 65536 calls when set; returning true stops the walk, so
// that a benchmark can cap it. reference_stopped then says that its output
// was cut short.
extern bool (*reference_out_of_time)();
extern bool reference_stopped;
extern long long reference_solutions;  // found by the last reference search so far

class reference_solver {
public:
    explicit reference_solver(zifra::programs::grid_printer<G>& printer) : printer_(printer) {}

    zifra::core::deduction_outcome deduce(zifra::core::board<G>& b) { return deduction_.deduce(b); }
    long long search(zifra::core::board<G>& b, zifra::core::solution_sink<G>& sink);

private:
    zifra::programs::grid_printer<G>& printer_;
    zifra::core::deduction<G> deduction_;

    bool walk(zifra::core::board<G>& b, int k);
};
