#include "sat_engine.h"

#include <bit>

#include "geometries.h"

#ifdef ZIFRA_CADICAL
#include <cadical.hpp>

#include <vector>

#include "exactly_one.h"
#endif

namespace zifra::core {

#ifdef ZIFRA_CADICAL

namespace {

constexpr int CONFLICTS_BEFORE_PROPAGATION_CLAUSES = 5000;

// The solver's settings. It must never write: by default it reports some
// events (a clause falsified at its root) on standard output, among the
// grids. Staying in its stable mode (target phases, few restarts) was
// measured to take a quarter off the hard 25x25 grids' total (see
// bench/sat-compare).
struct setting {
    const char* name;
    int value;
};
constexpr setting SETTINGS[] = {{"quiet", 1}, {"stabilizeonly", 1}};

// Counts the clauses the solver learns, and takes none of them.
struct counting_learner final : CaDiCaL::Learner {
    long long& count;
    explicit counting_learner(long long& c) : count(c) {}
    bool learning(int) override {
        ++count;
        return false;
    }
    void learn(int) override {}
};

// What the search's own propagation draws from each candidate beyond unit
// propagation, as clauses of two literals: the placement takes out y where
// the singles alone (which are what unit propagation does on this
// encoding) leave it, because locked values or a unit's matching take it
// out. The solver sees those reasons only after learning them the hard way;
// given, they take a sixth off the hard 25x25 grids. But trying every
// candidate twice costs more than a grid of middling hardness takes to
// solve, so they are given only once the solver has run into more
// conflicts than such a grid needs. A candidate that propagates to a dead
// end is taken out. They still pay where the engine enumerates: without
// them, tight 25x25 grids of 401 to 2,068 solutions were counted 8-17%
// slower (one of 2,521 3% slower, one of 157 and one of 2,965 4% and 7%
// faster), and the first grids of 77 tight and hard 25x25 grids took 3%
// longer in all; given at the first solve they were no better, and after
// 1,000 conflicts the first grids took 7% longer (best of two interleaved
// walks of each).
}  // namespace

template <class G>
void sat_engine<G>::add_propagation_clauses(const grid_state<G>& root, grid_state<G>* scratch, propagation<G>& p) {
    CaDiCaL::Solver& sat = *solver;
    grid_state<G>& full = scratch[0];
    grid_state<G>& singles = scratch[1];
    for (int cell = 0; cell < CELLS; ++cell) {
        if (!open_at_root[cell]) continue;
        for (value_mask m = root.candidates[cell]; m != 0; m &= m - 1) {
            int x = variable_of[cell][lowest_value(m)];
            full = root;
            if (!p.place_and_propagate(full, cell, lowest_value(m), true)) {
                sat.add(-x);
                sat.add(0);
                continue;
            }
            singles = root;
            if (!p.place_and_propagate(singles, cell, lowest_value(m), false)) continue;  // never so: full is stronger
            for (int other = 0; other < CELLS; ++other)
                for (value_mask gone = singles.candidates[other] & ~full.candidates[other]; gone != 0; gone &= gone - 1) {
                    sat.add(-x);
                    sat.add(-variable_of[other][lowest_value(gone)]);
                    sat.add(0);
                }
        }
    }
}

// The formula is the plain one on purpose. On the hardest 25x25 grids the
// solver's work is a search of a hundred to two hundred thousand
// conflicts, and a richer formula did not shorten it: a variable for each
// line or column and box it crosses and value ("the box's value lies on
// this line"), tied to its cells both ways, exactly one per line or column
// and per box, which lets a learnt clause speak of locked values in one
// literal, took 4% off the conflicts and added 18% to the time; with its
// at-least-one clauses alone, no fewer conflicts and 5% more time; as the
// only at-most-one of lines and boxes, in place of the pairs of cells, 8%
// fewer conflicts and still more time. Nor did the solver's settings: of
// elimination, chronological backtracking, subsumption, vivification and
// probing turned off, or clause reduction, restarts and phases changed,
// the best (no elimination) took 6-9% off the conflicts and no time.
template <class G>
void sat_engine<G>::open(const grid_state<G>& root) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    if (solver != nullptr) return;
    solver = new CaDiCaL::Solver;
    CaDiCaL::Solver& sat = *solver;
    for (const setting& s : SETTINGS) sat.set(s.name, s.value);
    learnt = 0;
    learnt_counter = new counting_learner(learnt);
    sat.connect_learner(learnt_counter);
    variables = 0;
    int literals[SIZE];
    for (int cell = 0; cell < CELLS; ++cell) {
        for (int& v : variable_of[cell]) v = 0;
        open_at_root[cell] = root.value[cell] == 0;
        if (!open_at_root[cell]) continue;
        int count = 0;
        for (value_mask m = root.candidates[cell]; m != 0; m &= m - 1) {
            variable_of[cell][lowest_value(m)] = ++variables;
            literals[count++] = variables;
        }
        add_exactly_one(sat, literals, count);
    }
    // A value not yet in a unit goes into exactly one of its places there.
    for (int u = 0; u < cell_tables<G>::UNITS; ++u)
        for (int v = 1; v <= SIZE; ++v) {
            int count = 0;
            for (place_mask m = root.places[u][v]; m != 0; m &= m - 1) {
                int cell = t.unit_cells[u][std::countr_zero(m)];
                if (open_at_root[cell]) literals[count++] = variable_of[cell][v];
            }
            if (count > 0) add_exactly_one(sat, literals, count);
        }
    propagation_clauses_given = false;
}

// The literals of a clause that forbids the solution value of the branch
// s and no other: those of the cells that, placed in turn, propagate to the
// whole solution. Whatever propagation fills follows from the cells placed,
// so no other solution agrees with those.
template <class G>
void sat_engine<G>::forbidding_literals(const grid_state<G>& s, const unsigned char* value, grid_state<G>& scratch,
                                        propagation<G>& p, std::vector<int>& forbid) {
    forbid.clear();
    scratch = s;
    bool placed = true;
    for (int cell = 0; cell < CELLS; ++cell) {
        if (s.value[cell] != 0 || (placed && scratch.value[cell] != 0)) continue;
        forbid.push_back(-variable_of[cell][value[cell]]);
        if (placed) placed = p.place_and_propagate(scratch, cell, value[cell], false);
    }
}

template <class G>
bool sat_engine<G>::search_whole(grid_state<G>* stack, int depth, propagation<G>& p, keeper& keep) {
    CaDiCaL::Solver& sat = *solver;
    const grid_state<G>& s = stack[depth];
    // The solutions of this branch are forbidden only while it is searched:
    // each forbidding clause holds the branch's own switch, which is set
    // off once it is done. (Later branches are disjoint from this one, so
    // what it found is of no use to them; when it gives up, its
    // sub-branches are handed the solutions it found as known ones.)
    int on = ++variables;
    std::vector<int> assumed, forbid;
    for (int cell = 0; cell < CELLS; ++cell)
        if (open_at_root[cell] && s.value[cell] != 0) assumed.push_back(variable_of[cell][s.value[cell]]);
    unsigned char value[CELLS];
    for (int i = 0, known = keep.known(); i < known; ++i) {
        keep.known_solution(i, value);
        forbidding_literals(s, value, stack[depth + 1], p, forbid);
        sat.add(-on);
        for (int literal : forbid) sat.add(literal);
        sat.add(0);
    }
    int cell_kept = 0;
    value_mask ways = 0;
    if (keep.keeps_to(cell_kept, ways)) {
        sat.add(-on);
        for (; ways != 0; ways &= ways - 1) sat.add(variable_of[cell_kept][lowest_value(ways)]);
        sat.add(0);
    }
    bool exhausted = true;
    for (;;) {
        int result = 0;
        if (!propagation_clauses_given) {
            sat.assume(on);
            for (int literal : assumed) sat.assume(literal);
            sat.limit("conflicts", CONFLICTS_BEFORE_PROPAGATION_CLAUSES);
            result = sat.solve();
            if (result == 0) {
                add_propagation_clauses(stack[0], stack + depth + 1, p);
                propagation_clauses_given = true;
            }
        }
        if (result == 0) {
            sat.assume(on);
            for (int literal : assumed) sat.assume(literal);
            result = sat.solve();
        }
        if (result != 10) break;
        // Read the whole solution before the forbidding clause goes in,
        // which ends the solver's solved state.
        for (int cell = 0; cell < CELLS; ++cell) {
            value[cell] = s.value[cell];
            if (s.value[cell] != 0) continue;
            for (value_mask m = s.candidates[cell]; m != 0; m &= m - 1) {
                int v = lowest_value(m);
                if (sat.val(variable_of[cell][v]) > 0) {
                    value[cell] = static_cast<unsigned char>(v);
                    break;
                }
            }
        }
        forbidding_literals(s, value, stack[depth + 1], p, forbid);
        if (!keep.keep(value)) {
            exhausted = false;
            break;
        }
        sat.add(-on);
        for (int literal : forbid) sat.add(literal);
        sat.add(0);
    }
    sat.add(-on);
    sat.add(0);
    return exhausted;
}

template <class G>
long long sat_engine<G>::learnt_clauses() const {
    return learnt;
}

template <class G>
void sat_engine<G>::close() {
    delete solver;
    solver = nullptr;
    delete learnt_counter;
    learnt_counter = nullptr;
    learnt = 0;
}

#else

template <class G>
long long sat_engine<G>::learnt_clauses() const {
    return 0;
}
template <class G>
void sat_engine<G>::open(const grid_state<G>&) {}
template <class G>
bool sat_engine<G>::search_whole(grid_state<G>*, int, propagation<G>&, keeper&) {
    return false;
}
template <class G>
void sat_engine<G>::close() {}

#endif

#define ZIFRA_INSTANTIATE(G) template class sat_engine<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
