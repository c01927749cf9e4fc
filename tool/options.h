// What the command line asked of a run of the tool, and reading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <zifra/generator.h>
#include <zifra/notation.h>
#include <zifra/techniques.h>

namespace zifra {

enum class command { solve, count, check, convert, generate, explain, rate };

struct tool_options {
    command what = command::solve;
    std::vector<std::string> files;  // none, and no puzzles: standard input ("-" names it too)
    std::vector<std::string> puzzles;  // --puzzle: texts read before the files
    reading_rules reading;              // --from, --symbols, --boxes
    notation to = notation::automatic;  // automatic: as each puzzle was read (line for generate)
    int jobs = 0;                       // 0: every processor
    bool json = false;
    bool stats = false;
    long long limit = 0;  // 0: none (count, solve --all)
    bool all = false;     // solve: every solution
    bool unique = false;  // solve: a puzzle of several solutions fails
    bool minimal = false; // check: which givens are needed; generate: none to spare
    bool hint = false;    // explain: the next step alone
    // generate
    int size = 9;
    long long count = 1;
    std::uint64_t seed = 0;
    bool seed_given = false;
    bool symmetric = false;
    symmetry symmetric_kind = symmetry::half_turn;
    std::optional<grade> difficulty;  // none: any
};

// The most threads -j takes: past the processors a thread adds no speed,
// only its memory, so -j is also held to the processors there are.
inline constexpr int MOST_JOBS = 1024;

// The options of the command line. --help and --version are answered here
// (status 0), and a command line that asks for nothing the tool does is
// told on standard error in one message (status 2); neither returns.
tool_options read_command_line(int argc, char** argv);

}  // namespace zifra
