// Proofs that a puzzle of one solution keeps it as its only one when some of
// its givens are taken away, by a SAT solver, for the many such puzzles that
// making or checking a minimal puzzle tries. A second solution of the
// smaller puzzle agrees with every given left, and differs from the known
// solution in one of the cells taken (else it would solve the puzzle before,
// which has one solution): so the formula of the grid's rules, the givens
// left and that clause has a model exactly when the removal breaks
// uniqueness. A single cell taken loses its known value outright.
//
// Each puzzle gets a formula of its own, over the candidates the singles
// leave: on a 25x25 grid short of a given at under 300 givens that is some
// 1,800 variables, where one solver kept across the puzzles with the givens
// assumed works through all 15,625 and every clause of the rules; for all
// it learns across them, it took three times as long on the slowest minimal
// puzzle tried, and a fifth to a third longer on others. The proofs left
// are hard grids still: near half the cells given is where the rules
// constrain least and search most.
//
// A removal tries two cheaper ways to a second solution before its formula:
// one found earlier for the same grid that solves this puzzle too, and a
// search that changes a few cells of the known solution (nearby_solution.h).
// They spare the solver a few dozen of the some 250 removals that fail as a
// minimal 25x25 puzzle is made, 3% to 6% of its time: most second solutions
// late in the making differ from the known one in over 40 of the some 355
// empty cells, past any such search. Most of the rest come from a look
// ahead, once removals start to fail in a row: one formula whose models
// differ from the known solution in exactly one of the givens still to be
// tried finds most of the needed ones among them, each in a fraction of
// its own proof (look_ahead). A proof of uniqueness split by the emptied
// cell's values, each with its own solve, took longer: seed 1's 23 proofs
// 57 processor seconds against 36; so did the solver's focused mode (66).
//
// Only in builds that have the library (SAT_ENGINE); elsewhere available()
// is false and no caller makes one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace zifra::core {

class nearby_solution;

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

    // Of a puzzle whose only solution is the known one (cells as above),
    // the givens whose removal alone keeps it so, ascending: a formula for
    // each half of them, whose models are solutions differing from the
    // known one in exactly one given of the half.
    std::vector<int> removable_givens(const std::vector<int>& cells);

    // Of a puzzle whose only solution is the known one (cells as above),
    // looks for the givens among the cells ahead whose removal alone
    // would leave a second solution, so that unique_after_taking answers
    // for them at once, and for those it shows can go, while the puzzle
    // stays this one; it stops at a solve past its work.
    void look_ahead(const std::vector<int>& cells, const std::vector<int>& ahead);

private:
    static constexpr int SMALLEST_SERVED = 20;
    // Steps of the search for a second solution near the known one, some
    // milliseconds: past them its odds of finding one fall off.
    static constexpr long long NEARBY_WORK = 10000;
    // Conflicts of each solve of a look ahead, per given it may find, and
    // at least: on seed 8's minimal 25x25 puzzle a look finds 220 needed
    // givens of 244 in 25 processor seconds, where their own proofs took
    // near 50. Seed 1's finds 152 of 261 and gives up: twice the work found
    // 225, but took 107 seconds at it, its puzzle 164 against 145; half
    // the work left seed 8's at 61 against 44.
    static constexpr long long LOOK_AHEAD_WORK = 100;
    static constexpr long long LOOK_AHEAD_LEAST = 2000;

    using mask = std::uint32_t;  // bit v - 1 for value v

    int size = 0;
    std::vector<int> solution_;
    std::vector<std::vector<int>> units_;  // lines, columns, boxes: their cells
    std::vector<std::vector<int>> peers_;  // of each cell, the others of its units
    std::unique_ptr<nearby_solution> nearby_;
    // The second solutions found so far, each as the cells where it differs
    // from the known one, those taken at the time first.
    std::vector<std::vector<int>> seconds_;
    // After a look ahead that ran to its end: the puzzle, and of each
    // given whether it can go alone from there.
    std::vector<int> removable_state_;
    std::vector<char> removable_;

    // The formula whose models are solutions that differ from the known
    // one in exactly one given, one of those marked, the others standing
    // (placed, or each a variable of its one value); stands[i] is
    // "givens[i] holds its value".
    struct one_differing {
        std::unique_ptr<CaDiCaL::Solver> sat;
        std::vector<int> variables, givens, stands;
        // Of a model, the given that differs (its index in givens), which
        // then stands for good: the next model differs in another.
        std::size_t take_differing();
    };
    one_differing formula_of_one_differing(const std::vector<int>& cells, const std::vector<char>& may_differ,
                                           bool place_standing) const;

    bool place_singles(std::vector<mask>& candidates, std::vector<char>& placed) const;
    void keep_second(const std::vector<int>& grid, const std::vector<int>& taken);
    bool known_second(const std::vector<int>& cells) const;
    bool shown_removable(const std::vector<int>& cells, int taken) const;
    // The formulas' common part, and their search's start (the .cpp);
    // one_removal for the proof of a single removal's puzzle.
    std::unique_ptr<CaDiCaL::Solver> solver_of_rules(const std::vector<int>& variables,
                                                     const std::vector<int>& placed_value,
                                                     bool one_removal = false) const;
    void phase_toward_solution(CaDiCaL::Solver& sat, const std::vector<int>& variables) const;
};

}  // namespace zifra::core
