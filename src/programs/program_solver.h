// The solver each program runs: its geometry's, as the library's
// (solver_for.h), so that the programs and the tool give the same answers.
#pragma once

#include "solver_for.h"

namespace zifra::programs {

template <class G>
struct program_solver {
    using type = typename core::solver_for<G>::type;
};

}  // namespace zifra::programs
