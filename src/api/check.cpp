#include "zifra/check.h"

#include "zifra/validity.h"

#include "uniqueness_prover.h"

namespace zifra {

check_result check(solver& s, const puzzle& p, bool minimal) {
    check_result c;
    c.shape = p.shape;
    if (!solver::workable(p)) {
        c.problem = "the grid is not one of 6x6, 9x9, 12x12, 16x16 or 25x25 with its boxes";
        return c;
    }
    if (auto clash = first_clash(p)) {
        c.problem = describe(*clash);
        return c;
    }
    count_result r = s.count(p, 2, ANY_BRANCHES, true);
    c.verdict = r.solutions == 0 ? check_result::none : r.solutions == 1 ? check_result::unique : check_result::multiple;
    c.singles_complete = r.singles_complete;
    c.branches = r.branches;
    if (c.verdict != check_result::unique || !minimal) return c;
    // Each given whose removal keeps the solution unique is not needed.
    c.minimality_checked = true;
    // On the largest grids the puzzles without one given are often hard,
    // and left to a prover that knows the solution, which looks for the
    // needed givens all in one (uniqueness_prover.h); elsewhere each puzzle
    // without one is counted.
    if (core::uniqueness_prover::serves(p.shape.size)) {
        c.removable = core::uniqueness_prover(p.shape.size, p.shape.box_w, p.shape.box_h, r.first).removable_givens(p.cells);
        return c;
    }
    puzzle trial = p;
    for (int cell = 0; cell < static_cast<int>(p.cells.size()); ++cell) {
        int& value = trial.cells[static_cast<std::size_t>(cell)];
        if (value == 0) continue;
        int kept = value;
        value = 0;
        if (s.count(trial, 2).solutions == 1) c.removable.push_back(cell);
        value = kept;
    }
    return c;
}

const char* verdict_name(check_result::verdict_t v) {
    switch (v) {
        case check_result::unique: return "unique";
        case check_result::none: return "none";
        case check_result::multiple: return "multiple";
        default: return "invalid";
    }
}

std::string cell_name(const geometry& shape, int cell) {
    return "r" + std::to_string(cell / shape.size + 1) + "c" + std::to_string(cell % shape.size + 1);
}

std::string describe(const check_result& c) {
    std::string text = verdict_name(c.verdict);
    if (c.verdict == check_result::invalid) return text + ": " + c.problem;
    if (c.verdict != check_result::unique) return text;
    text += c.singles_complete ? "; singles" : "; search, " + std::to_string(c.branches) + " branches";
    if (c.minimality_checked) {
        if (c.removable.empty()) {
            text += "; minimal";
        } else {
            text += "; not minimal:";
            for (int cell : c.removable) text += " " + cell_name(c.shape, cell);
        }
    }
    return text;
}

}  // namespace zifra
