#include "solve.h"

#include <cstdio>

#include "band_solver.h"
#include "deduce.h"
#include "grid_output.h"
#include "messages.h"

ZIFRA_CORE_BEGIN

bool solve_puzzle(void (*search_with)(int)) {
    if constexpr (BAND_SOLVER)
        if (search_with == search) return solve_by_bands();
    if (deduce()) {
        if (!unformatted_output) std::fputs(text::determined_banner, stdout);
        print_board();
        return false;
    }
    if (!unformatted_output) std::fputs(text::search_banner, stdout);
    solution_count = 0;
    search_with(0);
    if (!unformatted_output) std::printf(text::solution_count, solution_count);
    return true;
}

ZIFRA_CORE_END
