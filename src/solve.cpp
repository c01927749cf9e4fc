#include "solve.h"

#include <cstdio>

#include "band_solver.h"
#include "deduce.h"
#include "grid_output.h"
#include "messages.h"

ZIFRA_CORE_BEGIN

bool solve_puzzle(void (*search_with)(int)) {
    // The 9x9 program deduces and searches in a model of its own, with the
    // same output (band_solver.h).
    bool by_bands = BAND_SOLVER && search_with == search;
    if (by_bands ? deduce_by_bands() : deduce()) {
        if (!unformatted_output) std::fputs(text::determined_banner, stdout);
        print_board();
        return false;
    }
    if (!unformatted_output) std::fputs(text::search_banner, stdout);
    solution_count = 0;
    if (by_bands) search_by_bands();
    else search_with(0);
    if (!unformatted_output) std::printf(text::solution_count, solution_count);
    return true;
}

ZIFRA_CORE_END
