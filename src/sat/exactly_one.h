// The one cardinality constraint of both SAT formulas, in the encoding that
// propagates best on these grids: one clause that takes a literal, and a
// clause per pair that forbids both. No literal at all adds the empty
// clause, a formula without a model.
#pragma once

#include <cadical.hpp>

namespace zifra::core {

inline void add_exactly_one(CaDiCaL::Solver& sat, const int* literals, int count) {
    for (int i = 0; i < count; ++i) sat.add(literals[i]);
    sat.add(0);
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            sat.add(-literals[a]);
            sat.add(-literals[b]);
            sat.add(0);
        }
}

}  // namespace zifra::core
