// One run of the solver on a puzzle text held in memory, from reading it to
// the count line, as the program does after its options: for the tests and
// the benchmark, which run many puzzles in one process.
#pragma once

#include <cstddef>
#include <string>

// Resets the tables, reads the text, deduces and, if cells stay open, prints
// the search banner, searches with the given search (the program's or the
// reference) and prints the count line. Output goes to standard output.
// Returns whether it searched. A faulty puzzle ends the process, as it
// ends the program.
bool run_puzzle(const char* text, std::size_t length, void (*search_with)(int));

// The same run with its standard output caught and returned (through a
// temporary file, so that the program's own writes are caught as they are).
std::string captured_run(const std::string& text, void (*search_with)(int), bool* searched = nullptr);
