#include "run_puzzle.h"

#include <cstdio>

#include "captured_output.h"
#include "reference_search.h"

namespace {

using solver_type = zifra::programs::program_solver<G>::type;

// The largest grids' solver takes the SAT engine, as in the program.
template <class S>
S* with_engine(S* made) {
    if constexpr (zifra::core::TAKES_SAT_ENGINE<G>) made->use_branch_engine(new zifra::core::sat_engine<G>);
    return made;
}

solver_type& program_solver() {
    static solver_type* solver = with_engine(zifra::programs::make_in_heap<solver_type>());
    return *solver;
}

}  // namespace

puzzle_run run_puzzle(const char* text, std::size_t length, search_kind search, bool unformatted) {
#ifdef _WIN32
    std::FILE* in = std::tmpfile();
    std::fwrite(text, 1, length, in);
    std::rewind(in);
#else
    std::FILE* in = fmemopen(const_cast<char*>(text), length, "rb");
#endif
    zifra::programs::grid_printer<G> printer(unformatted);
    puzzle_run run;
    if (search == search_kind::program) {
        solver_type& solver = program_solver();
        run.result = zifra::programs::run_puzzle(in, solver, printer, unformatted);
        if (run.result.searched) run.open_after_deduction = printer.open_count();
    } else {
        reference_solver reference(printer);
        run.result = zifra::programs::run_puzzle(in, reference, printer, unformatted);
    }
    std::fflush(stdout);
    return run;
}

std::string captured_run(const std::string& text, search_kind search, bool unformatted, puzzle_run* run) {
    return captured_output([&] {
        puzzle_run done = run_puzzle(text.data(), text.size(), search, unformatted);
        if (run != nullptr) *run = done;
    });
}
