#include "probing.h"

#include "geometries.h"

namespace zifra::core {

namespace {

// On the largest grids a pass that took something out is followed by
// another until one takes nothing out; on 16x16 grids further passes cost
// more than the candidates they take out spare (a fifth more work on hard
// ones than one pass).
template <class G>
constexpr bool REPEAT_PASSES = G::SIZE >= 20;

}  // namespace

template <class G>
bool take_out_dead_candidates(propagation<G>& p, grid_state<G>* stack, int depth) {
    grid_state<G>& s = stack[depth];
    grid_state<G>& trial = stack[depth + 1];
    for (bool changed = true; changed;) {
        changed = false;
        for (int cell = 0; cell < G::CELLS; ++cell)
            for (value_mask m = s.candidates[cell]; m != 0 && s.value[cell] == 0; m &= m - 1) {
                int v = lowest_value(m);
                if (!(s.candidates[cell] & value_bit(v))) continue;  // gone with an earlier one
                trial = s;
                if (p.place_and_propagate(trial, cell, v, true)) continue;
                if (!p.take_out_and_propagate(s, cell, v)) return false;
                changed = REPEAT_PASSES<G>;
            }
    }
    return true;
}

#define ZIFRA_INSTANTIATE(G) template bool take_out_dead_candidates(propagation<G>&, grid_state<G>*, int);
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
