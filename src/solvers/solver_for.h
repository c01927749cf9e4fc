// The solver of each geometry, chosen here once for the programs and the
// library alike: the general solver, unless a geometry has one of its own
// with the same entry points (deduce, search, count) and the same output.
// The largest grids hand their hardest branches to the SAT engine, which
// their solver is given.
#pragma once

#include "band_solver.h"
#include "general_solver.h"
#include "geometries.h"
#include "sat_engine.h"

namespace zifra::core {

template <class G>
struct solver_for {
    using type = general_solver<G>;
};

// The 9x9 grid's own: each value's places band by band (bands/).
template <>
struct solver_for<geometry9> {
    using type = band_solver;
};

// Whether a geometry's solver takes the SAT engine.
template <class G>
inline constexpr bool TAKES_SAT_ENGINE = SAT_ENGINE && G::SIZE >= 20;

}  // namespace zifra::core
