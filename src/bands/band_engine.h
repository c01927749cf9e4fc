// The 9x9 solver's work on its state, compiled twice from band_engine.cpp:
// plain_bands for any x86-64 processor, tuned_bands for those with AVX2,
// BMI1, BMI2 and POPCNT (where the build makes that copy). band_solver picks
// one of them once for the process; each does what band_solver.h says of
// the method of the same name.
#pragma once

#include "band_state.h"
#include "board.h"
#include "outcomes.h"
#include "tuned_copies.h"

#define ZIFRA_BANDS_ENTRY_POINTS                                                                              \
    deduction_outcome deduce(band_work& w, board<G>& b);                                                      \
    long long search(band_work& w, board<G>& b, solution_sink<G>& sink);                                     \
    count_result<G> count(band_work& w, const board<G>& b, long long limit, long long most_branches, bool rate);

namespace zifra::core::bands {

namespace plain_bands {
ZIFRA_BANDS_ENTRY_POINTS
}

#if ZIFRA_TUNED_COPIES
namespace tuned_bands {
ZIFRA_BANDS_ENTRY_POINTS
}
#endif

}  // namespace zifra::core::bands

#undef ZIFRA_BANDS_ENTRY_POINTS
