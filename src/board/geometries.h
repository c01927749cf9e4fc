// The grids of the five programs, the one list of them: each program names
// its own, and the tool reaches every one through ZIFRA_FOR_EACH_GEOMETRY,
// as each module's explicit instantiations do.
#pragma once

#include "geometry.h"

namespace zifra::core {

using geometry6 = geometry<6, 3, 2>;     // zifra6: boxes 3 across by 2 down
using geometry9 = geometry<9, 3, 3>;     // zifra9
using geometry12 = geometry<12, 4, 3>;   // zifra12: boxes 4 across by 3 down
using geometry16 = geometry<16, 4, 4>;   // zifra16
using geometry25 = geometry<25, 5, 5>;   // zifra25

}  // namespace zifra::core

// Calls X(geometry) for each of them, smallest first.
#define ZIFRA_FOR_EACH_GEOMETRY(X)     \
    X(::zifra::core::geometry6)        \
    X(::zifra::core::geometry9)        \
    X(::zifra::core::geometry12)       \
    X(::zifra::core::geometry16)       \
    X(::zifra::core::geometry25)
