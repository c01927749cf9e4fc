// What the command line asked of a run of the tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <zifra/notation.h>

namespace zifra {

enum class command { solve, count, check, convert, generate };

struct tool_options {
    command what = command::solve;
    std::vector<std::string> files;  // none: standard input ("-" names it too)
    notation from = notation::automatic;
    notation to = notation::automatic;  // automatic: as each puzzle was read (line for generate)
    int jobs = 0;                       // 0: every processor
    bool json = false;
    bool stats = false;
    long long limit = 0;  // 0: none (count, solve --all)
    bool all = false;     // solve: every solution
    bool minimal = false; // check: which givens are needed; generate: none to spare
    // generate
    int size = 9;
    long long count = 1;
    std::uint64_t seed = 0;
    bool symmetric = false;
};

}  // namespace zifra
