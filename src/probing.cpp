#include "probing.h"

#include "propagation.h"

ZIFRA_CORE_BEGIN

namespace {

// On the largest grids a pass that took something out is followed by
// another until one takes nothing out; on 16x16 grids further passes cost
// more than the candidates they take out spare (a fifth more work on hard
// ones than one pass).
constexpr bool REPEAT_PASSES = SIZE >= 20;

}  // namespace

bool take_out_dead_candidates(int depth) {
    grid_state& s = state_stack[depth];
    grid_state& trial = state_stack[depth + 1];
    for (bool changed = true; changed;) {
        changed = false;
        for (int cell = 0; cell < CELLS; ++cell)
            for (value_mask m = s.candidates[cell]; m != 0 && s.value[cell] == 0; m &= m - 1) {
                int v = lowest_value(m);
                if (!(s.candidates[cell] & value_bit[v])) continue;  // gone with an earlier one
                trial = s;
                if (place_and_propagate(trial, cell, v, true)) continue;
                if (!take_out_and_propagate(s, cell, v)) return false;
                changed = REPEAT_PASSES;
            }
    }
    return true;
}

ZIFRA_CORE_END
