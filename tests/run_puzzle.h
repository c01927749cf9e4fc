// One run of a program on a puzzle text held in memory, from reading it to
// the count line, as the program does after its options: for the tests and
// the benchmark, which run many puzzles in one process. The program's solver
// is made once and used for every run, as the tool uses one.
#pragma once

#include <cstddef>
#include <string>

#include "program_run.h"

enum class search_kind {
    program,    // the program's own solver
    reference,  // the blind reference search (reference_search.h)
};

struct puzzle_run {
    zifra::programs::run_result result;
    int open_after_deduction = -1;  // when it searched: the cells deduction left open (-1: not told)
};

// Reads the text, deduces and, if cells stay open, prints the search banner,
// searches with the given search and prints the count line, to standard
// output, with the program's messages on standard error.
puzzle_run run_puzzle(const char* text, std::size_t length, search_kind search, bool unformatted = false);

// The same run with its standard output caught and returned (through a
// temporary file, so that the program's own writes are caught as they are).
std::string captured_run(const std::string& text, search_kind search, bool unformatted = false,
                         puzzle_run* run = nullptr);
