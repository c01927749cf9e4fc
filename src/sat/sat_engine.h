// A SAT solver as the engine that searches a hard branch as a whole. What
// the search lacks on the largest grids is learning: it proves the same
// contradiction again in every subtree that holds it, where a SAT solver
// keeps each dead end's reason as a clause. The formula is made once per
// search, from the root state after its own reductions (propagation with
// matching; in a count also trial placements), which leave far fewer
// candidates than the givens alone; a branch is then a set of assumptions,
// so what one branch learns serves every later one.
//
// Only in builds that have the library (ZIFRA_CADICAL, SAT_ENGINE); elsewhere
// the engine finds nothing and no caller gives one to a solver.
#pragma once

#include <vector>

#include "branch_engine.h"

namespace CaDiCaL {
class Solver;
class Learner;
}

namespace zifra::core {

#ifdef ZIFRA_CADICAL
inline constexpr bool SAT_ENGINE = true;
#else
inline constexpr bool SAT_ENGINE = false;
#endif

template <class G>
class sat_engine final : public branch_engine<G> {
public:
    using keeper = typename branch_engine<G>::keeper;

    sat_engine() = default;
    sat_engine(const sat_engine&) = delete;
    sat_engine& operator=(const sat_engine&) = delete;
    ~sat_engine() { close(); }

    void open(const grid_state<G>& root) override;
    bool search_whole(grid_state<G>* stack, int depth, propagation<G>& p, keeper& keep) override;
    long long learnt_clauses() const override;
    void close() override;

private:
#ifdef ZIFRA_CADICAL
    static constexpr int SIZE = G::SIZE, CELLS = G::CELLS;

    CaDiCaL::Solver* solver = nullptr;  // while a search has a formula
    int variable_of[CELLS][SIZE + 1];   // 0: not a candidate of an open cell of the root
    bool open_at_root[CELLS];
    int variables = 0;
    bool propagation_clauses_given = false;
    CaDiCaL::Learner* learnt_counter = nullptr;  // with solver: counts into learnt
    long long learnt = 0;

    void forbidding_literals(const grid_state<G>& s, const unsigned char* value, grid_state<G>& scratch,
                             propagation<G>& p, std::vector<int>& forbid);
    void add_propagation_clauses(const grid_state<G>& root, grid_state<G>* scratch, propagation<G>& p);
#endif
};

}  // namespace zifra::core
