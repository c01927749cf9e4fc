// Checking a puzzle as a setter does: whether it has exactly one solution,
// how far the singles rules alone take it, and which givens it could spare.
#pragma once

#include <string>
#include <vector>

#include "puzzle.h"
#include "solver.h"

namespace zifra {

struct check_result {
    enum verdict_t { unique, none, multiple, invalid } verdict = invalid;
    std::string problem;            // invalid: which two givens clash, or why the puzzle cannot be worked on
    bool singles_complete = false;  // the two singles rules alone complete it
    long long branches = 0;         // the states the search that told the verdict branched at
    bool minimality_checked = false;  // unique, and minimal was asked
    std::vector<int> removable;     // then: the cells (y * size + x) whose given can go with one solution left
    geometry shape{};
};

// Checks the puzzle; with minimal, also tries taking away each given alone.
check_result check(solver& s, const puzzle& p, bool minimal);

// "unique", "none", "multiple" or "invalid".
const char* verdict_name(check_result::verdict_t v);

// The check in one line, as the tool prints it: "unique; singles",
// "unique; search, 12 branches; not minimal: r1c3 r9c9", "multiple",
// "invalid: r1c1 and r1c5 both hold 3 in a line".
std::string describe(const check_result& c);

// A cell as rRcC, lines and columns from 1.
std::string cell_name(const geometry& shape, int cell);

}  // namespace zifra
