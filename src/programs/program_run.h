// The run of a program, from its options to its exit status: the only place
// that writes the messages, banners and count line, and that decides the
// status (0, or 1 for every fault).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>

#include "board.h"
#include "grid_printer.h"
#include "messages.h"
#include "program_solver.h"
#include "puzzle_reader.h"
#include "sat_engine.h"

namespace zifra::programs {

// Writes the formatted message to standard error; returns the status of a
// fault, 1.
int fault(const char* format, ...);

// The message of a reading fault; returns 1.
int report_read_fault(const core::read_fault& f);

// Flushes standard output; false when anything written to it was lost.
bool output_taken();

// The options of a run and the puzzle's stream: standard input unless a
// file is named; nullptr when the run ends at once with status, its text
// written (the usage, or a file not found).
struct run_options {
    bool unformatted = false;
    std::FILE* in = nullptr;
    int status = 0;
};
run_options read_options(int argc, char** argv, int size);

struct run_result {
    int status = 0;
    bool searched = false;    // deduction left cells open
    long long solutions = 0;  // of the search, or 1 for a determined grid
};

// Reads a puzzle from in into b and closes in (standard input too: the
// puzzle is all that is read). False when it does not read, its message
// written and r.status set.
template <class G>
bool read_and_close(std::FILE* in, core::board<G>& b, run_result& r) {
    core::read_fault f = core::read_puzzle(in, b);
    std::fclose(in);
    if (f.kind == core::read_fault::none) return true;
    r.status = report_read_fault(f);
    return false;
}

// Solves the puzzle read into b with solver (the program's, or another with
// the same entry points), printing what the program prints.
template <class G, class Solver>
run_result solve_read(core::board<G>& b, Solver& solver, grid_printer<G>& printer, bool unformatted) {
    using core::deduction_outcome;
    namespace text = core::text;
    run_result r;
    deduction_outcome outcome = solver.deduce(b);
    switch (outcome.kind) {
    case deduction_outcome::clash:
        // The grid as read follows the message.
        std::fprintf(stderr, text::clashing_given, outcome.x + 1, outcome.y + 1, outcome.value);
        if (!printer.print_grid(b.cells)) fault("%s", text::output_failed);
        r.status = 1;
        return r;
    case deduction_outcome::no_empty_cell:
        r.status = fault("%s", text::no_empty_cell);
        return r;
    case deduction_outcome::determined:
        if (!unformatted) std::fputs(text::determined_banner, stdout);
        r.solutions = 1;
        if (!printer.print_grid(b.cells)) {
            r.status = fault("%s", text::output_failed);
            return r;
        }
        break;
    case deduction_outcome::open:
        if (!unformatted) std::fputs(text::search_banner, stdout);
        r.searched = true;
        r.solutions = solver.search(b, printer);
        if (printer.failed()) {
            r.status = fault("%s", text::output_failed);
            return r;
        }
        if (!unformatted) std::printf(text::solution_count, r.solutions);
        break;
    }
    if (!output_taken()) r.status = fault("%s", text::output_failed);
    return r;
}

// Reads a puzzle from in, closes in, and solves it, as the program does.
template <class G, class Solver>
run_result run_puzzle(std::FILE* in, Solver& solver, grid_printer<G>& printer, bool unformatted) {
    core::board<G> b;
    run_result r;
    if (!read_and_close(in, b, r)) return r;
    return solve_read(b, solver, printer, unformatted);
}

// An object of type T in memory of the C library: operator new would link
// the C++ runtime into programs that otherwise need none.
template <class T>
T* make_in_heap() {
    void* memory = std::malloc(sizeof(T));
    return memory == nullptr ? nullptr : new (memory) T;
}

template <class T>
void drop_from_heap(T* object) {
    if (object == nullptr) return;
    object->~T();
    std::free(object);
}

// The whole run of the program of geometry G.
template <class G>
int run_program(int argc, char** argv) {
    using solver_type = typename program_solver<G>::type;
    run_options options = read_options(argc, argv, G::SIZE);
    if (options.in == nullptr) return options.status;
    // The puzzle is read, and its input closed, before the solver is made.
    core::board<G> b;
    run_result r;
    if (!read_and_close(options.in, b, r)) return r.status;
    auto* solver = make_in_heap<solver_type>();
    core::sat_engine<G>* engine = nullptr;
    if constexpr (core::TAKES_SAT_ENGINE<G>) {
        engine = make_in_heap<core::sat_engine<G>>();
        if (solver != nullptr) solver->use_branch_engine(engine);
    }
    grid_printer<G> printer(options.unformatted);
    r.status = 1;  // without memory for the solver
    if (solver != nullptr) r = solve_read(b, *solver, printer, options.unformatted);
    drop_from_heap(solver);
    drop_from_heap(engine);
    return r.status;
}

}  // namespace zifra::programs
