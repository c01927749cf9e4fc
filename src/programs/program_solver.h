// The solver each program runs, chosen here once per geometry: the general
// solver, unless a geometry has one of its own with the same entry points
// (deduce, search) and the same output.
#pragma once

#include "general_solver.h"

namespace zifra::programs {

template <class G>
struct program_solver {
    using type = core::general_solver<G>;
};

}  // namespace zifra::programs
