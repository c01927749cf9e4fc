// What each subcommand makes of one puzzle: the text for standard output and
// standard error, and the verdict that --stats tallies and the exit status
// reflects.
#pragma once

#include <cstdio>
#include <string>

#include <zifra/notation.h>
#include <zifra/solver.h>

#include "options.h"

namespace zifra {

struct answer {
    std::string out;  // for standard output
    std::string err;  // for standard error
    const char* verdict = "";
    bool failed = false;  // the puzzle is unreadable, invalid, or not what the command asks for
    double seconds = 0;   // the time the work took
};

// The answer of the command in options for the puzzle, searched with s.
answer answer_for(const puzzle_record& record, const tool_options& options, solver& s);

// solve --all, or with a limit: the solutions go to out as they are found,
// however many there are, until stop() says the run is to end; the answer
// holds the rest.
answer stream_solutions(const puzzle_record& record, const tool_options& options, std::FILE* out, solver& s,
                        bool (*stop)());

}  // namespace zifra
