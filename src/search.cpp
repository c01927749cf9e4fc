// The search prints the same solutions in the same order as a blind walk
// over the open cells in list order, values ascending: solutions come out in
// ascending order of the open cells' values taken in that order. It gets
// there far faster in two ways, neither of which changes that set or order.
//
// - Every placement is propagated (see propagation.h): values forced by it are
//   placed at once, and a placement that leaves a cell without candidate or a
//   value without place in a unit ends its branch. A cell of the list that
//   propagation has filled is not branched on; since every solution of the
//   branch holds that value there, the order stays the same.
// - Before a branch is walked in list order, it is searched as a whole,
//   fewest ways first (a cell with fewest candidates, or a value with fewer
//   places in a unit), which proves a dead branch empty and finds the
//   solutions of a live one much sooner. Its solutions are kept, and if the
//   branch is exhausted they are sorted into list order and printed. Only a
//   branch with more solutions than it may hold (HELD_SOLUTIONS at the root),
//   or one that still has much work ahead after its first solution, is given
//   up and walked in list order instead, each of its sub-branches searched
//   the same way; so a long enumeration streams, grid by grid. On the
//   largest grids a branch that this whole search has not finished soon is
//   searched as a whole by a SAT solver instead (see sat_engine.h), its
//   solutions held the same way.
//
// Locked values cost more than they save once a branch has several
// solutions (its placements then mostly lead to solutions), so the whole
// search drops that rule there.
#include "search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "board.h"
#include "branch_choice.h"
#include "deduce.h"
#include "grid_output.h"
#include "held_solutions.h"
#include "probing.h"
#include "propagation.h"
#include "sat_engine.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD long long solution_count;

namespace {

// On grids of 16x16 and larger a candidate proved dead by trial at the root
// spares every subtree that would have tried it (on hard 16x16 grids the
// trials save two fifths of the work, on easy ones they cost a fifth more,
// some microseconds), and on the largest the trials' dead ends weight the
// branching before it starts; on smaller grids a root is solved in less time
// than the trials take (twice the work on 12x12, more on 9x9).
constexpr bool PROBE_ROOT = SIZE >= 16;

// A root whose open cells keep more than a quarter of all the candidates a
// grid can hold is so loosely bound that it has many solutions, where the
// trials find no dead end and only delay the first grid (hard 16x16 grids
// keep a fifth or less, hard 25x25 ones an eighth).
bool loosely_bound(const grid_state& s) {
    int candidates = 0;
    for (int cell = 0; cell < CELLS; ++cell)
        if (s.value[cell] == 0) candidates += bit_count(s.candidates[cell]);
    return candidates > CELLS * SIZE / 4;
}

// A branch that the whole search has not finished within this many
// placements is handed to the SAT engine (see sat_engine.h), but only when
// the root is not loosely bound: there branches have many solutions, which
// the engine finds one solve at a time. On 16x16 grids the search answers
// the hardest ones known in milliseconds, which the engine's start alone
// would exceed. (On hard 25x25 grids 2,000 placements take some 40 ms;
// 20,000 cost a third more time on grids the engine solves in a second.)
// Like the solutions held, each level of the walk in list order allows half
// the placements of the level above: below a branch that the engine gave
// up, the search of its own rarely finishes either, and paying its whole
// allowance again in every sub-branch tripled the time of hard grids with
// more solutions than a branch may hold.
constexpr bool SAT_HANDOVER = SAT_ENGINE && SIZE >= 20;
constexpr long long PLACEMENTS_BEFORE_SAT = 2000;
ZIFRA_PER_THREAD bool sat_allowed;
ZIFRA_PER_THREAD long long placements_before_sat;
ZIFRA_PER_THREAD bool handed_over;

ZIFRA_PER_THREAD int list_cell[CELLS];  // the cell of each entry of pending, as propagation numbers it
ZIFRA_PER_THREAD int list_first;        // first entry of pending that the search fills
ZIFRA_PER_THREAD int list_length;       // entries after it

// held[i][j] (held_solutions.h) is the value of entry list_first + j.
ZIFRA_PER_THREAD long long placements_left;  // placements it may still try once it holds a solution

// The values of a solved state's list entries, in list order. (Unrolled: it
// runs for every solution, and a many-solution 9x9 grid spends a twentieth
// of its time here.)
void read_solution(const grid_state& s, signed char* values) {
#pragma GCC unroll 4
    for (int j = 0; j < list_length; ++j) values[j] = static_cast<signed char>(s.value[list_cell[list_first + j]]);
}

void print_leaf(const grid_state& s) {
    signed char values[CELLS];
    read_solution(s, values);
    ++solution_count;
    print_solution(values);
}

// Searches the branch at the top of the state stack, fewest ways first,
// holding back its solutions. Returns false when it gives up: too many
// solutions held, or too much work after the first. A branch's state is not
// needed once its last way is taken, so that way is worked out in the same
// state instead of a copy, unless the state is kept for the walk in list
// order that follows when the search gives up.
bool search_whole(int depth, bool kept) {
    grid_state& s = state_stack[depth];
    branch_choice choice;
    if (!choose_branch(s, choice)) {
        if (held_count == held_limit) return false;
        read_solution(s, held[held_count]);
        pad_held_row(held[held_count], list_length);
        ++held_count;
        return true;
    }
    for (int i = 0; i < choice.count; ++i) {
        if (held_count > 0 && --placements_left < 0) return false;
        if (SAT_HANDOVER && sat_allowed && --placements_before_sat < 0) {
            handed_over = true;
            return false;
        }
        int next = i == choice.count - 1 && !kept ? depth : depth + 1;
        if (next != depth) state_stack[next] = s;
        if (place_and_propagate(state_stack[next], choice.cell[i], choice.value[i], held_count < 2))
            if (!search_whole(next, false)) return false;
    }
    return true;
}

bool hold(const unsigned char* value) {
    if (held_count == held_limit) return false;
    for (int j = 0; j < list_length; ++j) held[held_count][j] = static_cast<signed char>(value[list_cell[list_first + j]]);
    pad_held_row(held[held_count], list_length);
    ++held_count;
    return true;
}

// The whole search of the branch, by the search's own means, or, once that
// has run long, by the SAT engine; false when either gives up.
bool search_branch_whole(int depth, int halvings) {
    handed_over = false;
    placements_before_sat = PLACEMENTS_BEFORE_SAT >> halvings;
    if (search_whole(depth, true)) return true;
    if (!handed_over) return false;
    held_count = 0;
    open_sat_engine(state_stack[0]);
    return sat_search_whole(depth, hold);
}

// Prints every solution of the branch at the top of the state stack, in list
// order; entries before position k are filled in every one of them. Once
// the allowance is down to one solution, the first live way of a branch
// (its smallest value that propagates) is walked in list order at once,
// without a search as a whole: branches there have many solutions, and
// searching each only to give up again cost a search per cell before the
// first grid (two seconds on a 25x25 grid of one given). Every later way is
// still searched as a whole first, which proves a dead one empty.
void search_in_order(int depth, int k, bool first_way) {
    int halvings = halvings_at(depth);
    if (!first_way || halvings < HALVINGS) {
        placements_left = start_holding(halvings);
        if (search_branch_whole(depth, halvings)) {
            print_held(list_length);
            return;
        }
    }
    const grid_state& s = state_stack[depth];
    while (k < list_first + list_length && s.value[list_cell[k]] != 0) ++k;
    if (k == list_first + list_length) {
        print_leaf(s);
        return;
    }
    int cell = list_cell[k];
    bool first = true;
    for (value_mask m = s.candidates[cell]; m != 0; m &= m - 1) {
        state_stack[depth + 1] = s;
        if (place_and_propagate(state_stack[depth + 1], cell, lowest_value(m), true)) {
            search_in_order(depth + 1, k + 1, first);
            first = false;
        }
    }
}

// Counts the solutions of the branch at the top of the state stack, fewest
// ways first, up to limit; the last way is worked out in the branch's own
// state, as in search_whole, unless the state is kept for the SAT engine.
// found is the count so far of the whole search, which turns locked values
// off once it holds several, as search_whole does. Where the SAT engine may
// take over, a count that runs past its placements stops and is handed
// over whole.
struct count_run {
    long long found;
    long long branches;
    long long most_branches;
    long long placements_before_sat;  // negative: no handover
    bool handed_over;
};

bool count_stopped(const count_run& run) { return run.branches > run.most_branches || run.handed_over; }

long long count_whole(int depth, long long limit, count_run& run, bool kept) {
    grid_state& s = state_stack[depth];
    branch_choice choice;
    if (!choose_branch(s, choice)) {
        if (run.found++ == 0) std::memcpy(first_solution, s.value, sizeof first_solution);
        return 1;
    }
    if (++run.branches > run.most_branches) return 0;
    long long counted = 0;
    for (int i = 0; i < choice.count && counted < limit && !count_stopped(run); ++i) {
        if (run.placements_before_sat >= 0 && --run.placements_before_sat < 0) {
            run.handed_over = true;
            return counted;
        }
        int next = i == choice.count - 1 && !kept ? depth : depth + 1;
        if (next != depth) state_stack[next] = s;
        if (place_and_propagate(state_stack[next], choice.cell[i], choice.value[i], run.found < 2))
            counted += count_whole(next, limit - counted, run, false);
    }
    return counted;
}

// Loads the root of a search from what deduction left and, on grids that
// take them and unless the root is loosely bound (loose), takes out the
// candidates that trial placements prove dead. Returns false when the root
// admits no solution.
bool prepare_root(bool trials, bool& loose) {
    grid_state& root = state_stack[0];
    if (!load_state(root)) return false;
    loose = PROBE_ROOT && loosely_bound(root);
    return !PROBE_ROOT || !trials || loose || take_out_dead_candidates(0);
}

// What the SAT engine hands over when it counts the root.
ZIFRA_PER_THREAD long long sat_counted, sat_limit;

bool count_sat_solution(const unsigned char* value) {
    if (sat_counted++ == 0) std::memcpy(first_solution, value, sizeof first_solution);
    return sat_counted < sat_limit;
}

}  // namespace

ZIFRA_PER_THREAD unsigned char first_solution[CELLS];

long long count_solutions(long long limit, long long& branches, long long most_branches) {
    grid_state& root = state_stack[0];
    count_run run{0, 0, most_branches, -1, false};
    // A count with a bound on its work is a quick look, for which the root
    // trials cost more than they can spare, as does the SAT engine's start.
    bool unbounded = most_branches >= (1LL << 62);
    sat_engine_scope engine;
    bool loose = false;
    if (prepare_root(unbounded, loose)) {
        if (SAT_HANDOVER && unbounded && !loose) run.placements_before_sat = PLACEMENTS_BEFORE_SAT;
        count_whole(0, limit, run, run.placements_before_sat >= 0);
        if (run.handed_over) {
            sat_counted = 0;
            sat_limit = limit;
            open_sat_engine(root);
            sat_search_whole(0, count_sat_solution);
            run.found = sat_counted;
        }
    }
    branches += run.branches;
    return run.branches > most_branches ? -1 : run.found;
}

void search(int k) {
    list_first = k;
    list_length = pending_left - k;
    for (int i = k; i < pending_left; ++i) list_cell[i] = cell_index(pending[i].x, pending[i].y);
    start_solutions(pending + k, list_length);
    sat_engine_scope engine;
    bool loose = false;
    if (prepare_root(true, loose)) {
        sat_allowed = !loose;
        search_in_order(0, k, false);
    }
    for (int i = k; i < pending_left; ++i) board[pending[i].x][pending[i].y] = 0;
}

ZIFRA_CORE_END
