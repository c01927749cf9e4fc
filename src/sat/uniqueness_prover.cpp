// x is a variable, the literal "cell holds value": one per cell and value,
// cell * size + value, so 1 to size * size * size.
#include "uniqueness_prover.h"

#ifdef ZIFRA_CADICAL
#include <cadical.hpp>
#endif

namespace zifra::core {

#ifdef ZIFRA_CADICAL

namespace {

// Exactly one of the literals: one clause that takes one, and a clause per
// pair that forbids both.
void exactly_one(CaDiCaL::Solver& sat, const std::vector<int>& literals) {
    for (int x : literals) sat.add(x);
    sat.add(0);
    for (std::size_t a = 0; a < literals.size(); ++a)
        for (std::size_t b = a + 1; b < literals.size(); ++b) {
            sat.add(-literals[a]);
            sat.add(-literals[b]);
            sat.add(0);
        }
}

}  // namespace

uniqueness_prover::uniqueness_prover(int n, int box_w, int box_h, const std::vector<int>& solution)
    : solver(new CaDiCaL::Solver), size(n), solution_(solution) {
    CaDiCaL::Solver& sat = *solver;
    sat.set("quiet", 1);  // it must never write among the program's output
    // Most proofs of a minimal puzzle end in a second solution, which the
    // solver's stable mode (target phases, few restarts) finds sooner: a
    // fifth off a check of a minimal 25x25 puzzle.
    sat.set("stabilizeonly", 1);
    const int cells = n * n;
    std::vector<int> literals;
    for (int cell = 0; cell < cells; ++cell) {
        literals.clear();
        for (int v = 1; v <= n; ++v) literals.push_back(variable(cell, v));
        exactly_one(sat, literals);
    }
    // The units: lines, columns and boxes, each a value once.
    for (int u = 0; u < 3 * n; ++u)
        for (int v = 1; v <= n; ++v) {
            literals.clear();
            for (int k = 0; k < n; ++k) {
                int x = 0, y = 0;
                if (u < n) {
                    x = k, y = u;
                } else if (u < 2 * n) {
                    x = u - n, y = k;
                } else {
                    int box = u - 2 * n, stacks = n / box_w;
                    x = box % stacks * box_w + k % box_w;
                    y = box / stacks * box_h + k / box_w;
                }
                literals.push_back(variable(y * n + x, v));
            }
            exactly_one(sat, literals);
        }
    // Every variable may be assumed later: none is eliminated, which would
    // otherwise be undone (its clauses restored) at each such assumption.
    for (int x = 1; x <= cells * n; ++x) sat.freeze(x);
    // A second solution of a puzzle short of a given mostly differs from
    // the known one in a few cells only, so the search for one starts at
    // the known solution, which the constraint pushes it off. Without, a
    // check of a minimal 25x25 puzzle took over three times as long.
    for (int cell = 0; cell < cells; ++cell)
        for (int v = 1; v <= n; ++v)
            sat.phase(v == solution[static_cast<std::size_t>(cell)] ? variable(cell, v) : -variable(cell, v));
}

uniqueness_prover::~uniqueness_prover() { delete solver; }

bool uniqueness_prover::available() { return true; }

bool uniqueness_prover::unique_after_taking(const std::vector<int>& cells, const std::vector<int>& taken) {
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell] != 0) solver->assume(variable(static_cast<int>(cell), cells[cell]));
    for (int cell : taken) solver->constrain(-variable(cell, solution_[static_cast<std::size_t>(cell)]));
    solver->constrain(0);
    return solver->solve() == 20;
}

#else

uniqueness_prover::uniqueness_prover(int, int, int, const std::vector<int>&) {}
uniqueness_prover::~uniqueness_prover() = default;
bool uniqueness_prover::available() { return false; }
bool uniqueness_prover::unique_after_taking(const std::vector<int>&, const std::vector<int>&) {
    return solver != nullptr;  // never made
}

#endif

}  // namespace zifra::core
