// Proofs that a puzzle of one solution keeps it as its only one when some of
// its givens are taken away, by a SAT solver kept across the many such
// puzzles that making or checking a minimal puzzle tries. A second solution
// of the smaller puzzle agrees with every given left, and differs from the
// known solution in one of the cells taken (else it would solve the puzzle
// before, which has one solution): so the formula of the grid's rules, with
// the givens left assumed and that clause as a constraint of the one solve,
// has a model exactly when the removal breaks uniqueness. That clause is far
// stronger than one forbidding the known solution (a single cell taken makes
// it a unit), and what one proof learns (clauses that follow from the rules
// alone) serves every later one. The search's own count proves each puzzle
// afresh, and the last ones are hard grids: minutes a 25x25 puzzle.
//
// Only in builds that have the library (SAT_ENGINE); elsewhere available()
// is false and no caller makes one.
#pragma once

#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace zifra::core {

class uniqueness_prover {
public:
    // solution: the values of the size * size cells, row by row, 1 to size,
    // a grid of boxes box_w wide and box_h high.
    uniqueness_prover(int size, int box_w, int box_h, const std::vector<int>& solution);
    ~uniqueness_prover();
    uniqueness_prover(const uniqueness_prover&) = delete;
    uniqueness_prover& operator=(const uniqueness_prover&) = delete;

    static bool available();

    // Whether the proofs serve grids of size: on grids smaller than the
    // largest the search's own count proves uniqueness in milliseconds,
    // less than the solver takes to read the rules.
    static bool serves(int n) { return available() && n >= SMALLEST_SERVED; }

    // Whether the puzzle of these cells (0 empty, else the solution's value)
    // has the known solution as its only one, where taken lists the cells
    // just emptied of a puzzle that had.
    bool unique_after_taking(const std::vector<int>& cells, const std::vector<int>& taken);

private:
    static constexpr int SMALLEST_SERVED = 20;

    CaDiCaL::Solver* solver = nullptr;
    int size = 0;
    std::vector<int> solution_;

    int variable(int cell, int value) const { return cell * size + value; }
};

}  // namespace zifra::core
