// Making puzzles with exactly one solution, reproducibly: the same seed and
// index give the same puzzle on every machine and with any number of
// threads.
#pragma once

#include <cstdint>

#include "puzzle.h"
#include "solver.h"

namespace zifra {

struct generation {
    bool symmetric = false;  // givens in pairs turned half round the centre
    bool minimal = false;    // no given can go without a second solution
};

// The index-th puzzle of the seed's series, searched with s.
puzzle generate_puzzle(solver& s, const geometry& shape, std::uint64_t seed, long long index, const generation& how);

}  // namespace zifra
