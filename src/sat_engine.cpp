#include "sat_engine.h"

#ifdef ZIFRA_CADICAL
#include <cadical.hpp>

#include <memory>
#include <vector>
#endif

ZIFRA_CORE_BEGIN

#ifdef ZIFRA_CADICAL

namespace {

ZIFRA_PER_THREAD std::unique_ptr<CaDiCaL::Solver> solver;
ZIFRA_PER_THREAD int variable_of[CELLS][SIZE + 1];  // 0: not a candidate of an open cell of the root
ZIFRA_PER_THREAD bool open_at_root[CELLS];
ZIFRA_PER_THREAD int variables;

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

// Exactly one of the literals: one clause that takes one, and a clause per
// pair that forbids both.
void exactly_one(CaDiCaL::Solver& sat, const int* literals, int count) {
    for (int i = 0; i < count; ++i) sat.add(literals[i]);
    sat.add(0);
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            sat.add(-literals[a]);
            sat.add(-literals[b]);
            sat.add(0);
        }
}

}  // namespace

void open_sat_engine(const grid_state& root) {
    if (solver) return;
    solver = std::make_unique<CaDiCaL::Solver>();
    CaDiCaL::Solver& sat = *solver;
    for (const setting& s : SETTINGS) sat.set(s.name, s.value);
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
        exactly_one(sat, literals, count);
    }
    // A value not yet in a unit goes into exactly one of its places there.
    for (int u = 0; u < UNITS; ++u)
        for (int v = 1; v <= SIZE; ++v) {
            int count = 0;
            for (place_mask m = root.places[u][v]; m != 0; m &= m - 1) {
                int cell = unit_cells[u][std::countr_zero(m)];
                if (open_at_root[cell]) literals[count++] = variable_of[cell][v];
            }
            if (count > 0) exactly_one(sat, literals, count);
        }
}

bool sat_search_whole(int depth, solution_sink keep) {
    CaDiCaL::Solver& sat = *solver;
    const grid_state& s = state_stack[depth];
    // The solutions of this branch are forbidden only while it is searched:
    // each forbidding clause holds the branch's own switch, which is set
    // off once it is done. (Later branches are disjoint from this one, so
    // what it found is of no use to them; but when it gives up, its
    // sub-branches must find those solutions again.)
    int on = ++variables;
    std::vector<int> assumed, forbid;
    for (int cell = 0; cell < CELLS; ++cell)
        if (open_at_root[cell] && s.value[cell] != 0) assumed.push_back(variable_of[cell][s.value[cell]]);
    unsigned char value[CELLS];
    bool exhausted = true;
    for (;;) {
        sat.assume(on);
        for (int literal : assumed) sat.assume(literal);
        if (sat.solve() != 10) break;
        // Read the whole solution before the forbidding clause goes in,
        // which ends the solver's solved state.
        forbid.clear();
        for (int cell = 0; cell < CELLS; ++cell) {
            value[cell] = s.value[cell];
            if (s.value[cell] != 0) continue;
            for (value_mask m = s.candidates[cell]; m != 0; m &= m - 1) {
                int v = lowest_value(m);
                if (sat.val(variable_of[cell][v]) > 0) {
                    value[cell] = static_cast<unsigned char>(v);
                    forbid.push_back(-variable_of[cell][v]);
                    break;
                }
            }
        }
        if (!keep(value)) {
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

void close_sat_engine() { solver.reset(); }

#else

void open_sat_engine(const grid_state&) {}
bool sat_search_whole(int, solution_sink) { return false; }
void close_sat_engine() {}

#endif

ZIFRA_CORE_END
