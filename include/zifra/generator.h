// Making puzzles with exactly one solution, reproducibly: the same seed and
// index give the same puzzle on every machine and with any number of
// threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "puzzle.h"
#include "solver.h"
#include "techniques.h"

namespace zifra {

// The patterns of givens setters use, each a map of the grid onto itself:
// a given's cell and its images are all givens or all empty.
enum class symmetry {
    half_turn,     // turned half round the centre
    quarter_turn,  // turned a quarter round the centre (setters keep it to square boxes)
    mirror,        // left to right
    flip,          // top to bottom
    diagonal,      // over the diagonal from the top left corner
};

// "half", "quarter", "mirror", "flip", "diagonal".
std::string_view symmetry_name(symmetry kind);

struct generation {
    bool symmetric = false;  // givens in the groups that the symmetry below maps onto each other
    bool minimal = false;    // no given (when symmetric: no group of givens) can go without a second solution
    symmetry kind = symmetry::half_turn;
    // A puzzle of that grade (techniques.h): puzzles are made until one
    // comes; none: any puzzle.
    std::optional<grade> difficulty;
};

// The index-th puzzle of the seed's series, searched with s.
puzzle generate_puzzle(solver& s, const geometry& shape, std::uint64_t seed, long long index, const generation& how);

}  // namespace zifra
