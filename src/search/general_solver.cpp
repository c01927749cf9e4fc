// The search hands on the same solutions in the same order as a blind walk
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
//   solutions of a live one much sooner. Its solutions are held, and if the
//   branch is exhausted they are sorted into list order and handed on. Only a
//   branch with more solutions than it may hold (HELD_SOLUTIONS at the root),
//   or one that still has much work ahead after its first solution, is given
//   up and walked in list order instead, each of its sub-branches searched
//   the same way; so a long enumeration streams, grid by grid. On the
//   largest grids a branch that this whole search has not finished soon is
//   searched as a whole by a SAT solver instead (the branch engine, branch_engine.h), its
//   solutions held the same way; what it found of a branch it gave up is
//   handed down to the sub-branches, so that it finds each solution about
//   once (search_in_order).
//
// Locked values cost more than they save once a branch has several
// solutions (its placements then mostly lead to solutions), so the whole
// search drops that rule there.
#include "general_solver.h"

#include <algorithm>
#include <cstring>

#include "branch_choice.h"
#include "geometries.h"
#include "probing.h"

namespace zifra::core {

namespace {

// On grids of 16x16 and larger a candidate proved dead by trial at the root
// spares every subtree that would have tried it (on hard 16x16 grids the
// trials save two fifths of the work, on easy ones they cost a fifth more,
// some microseconds), and on the largest the trials' dead ends weight the
// branching before it starts (but see search: not where the branch engine
// takes over); on smaller grids a root is solved in less time than the
// trials take (twice the work on 12x12, more on 9x9).
template <class G>
constexpr bool PROBE_ROOT = G::SIZE >= 16;

// A root whose open cells keep more than a quarter of all the candidates a
// grid can hold is so loosely bound that it has many solutions, where the
// trials find no dead end and only delay the first grid (hard 16x16 grids
// keep a fifth or less, hard 25x25 ones an eighth).
template <class G>
bool loosely_bound(const grid_state<G>& s) {
    int candidates = 0;
    for (int cell = 0; cell < G::CELLS; ++cell)
        if (s.value[cell] == 0) candidates += bit_count(s.candidates[cell]);
    return candidates > G::CELLS * G::SIZE / 4;
}

// A branch that the whole search has not finished within this many
// placements is handed to the branch engine, but only when the root is not
// loosely bound: there branches have many solutions, which the engine finds
// one solve at a time. On 16x16 grids the search answers the hardest ones
// known in milliseconds, which the engine's start alone would exceed. (On
// hard 25x25 grids 2,000 placements take some 40 ms; 20,000 cost a third
// more time on grids the engine solves in a second. 500 in place of 2,000
// took 5% off the first grids of 77 tight and hard 25x25 grids, 20 of them
// within 0.2 s against 14, and 9-16% off the instructions of hard grids'
// counts of 157 to 1,467 solutions; 125, no more.) Like the solutions
// held, each level of the walk in list order allows half the placements of
// the level above: below a branch that the engine gave up, the search of its
// own rarely finishes either, and paying its whole allowance again in every
// sub-branch tripled the time of hard grids with more solutions than a
// branch may hold.
template <class G>
constexpr bool SAT_HANDOVER = G::SIZE >= 20;
constexpr long long PLACEMENTS_BEFORE_SAT = 500;

// Until the first grid is handed on, a branch the engine searches may hold
// at most this many solutions, halved by level like the search's own. The
// engine finds a branch's solutions one solve at a time, and a branch that
// has more than it may hold is searched again sub-branch by sub-branch, so
// holding 1,024 at the root cost a tight 25x25 grid of thousands of
// solutions seconds before its first grid (a few tenths of a second with
// 32). Once a grid is out the whole allowance applies, which spares most of
// those searches again over the rest of the enumeration: halved then only
// by the levels above that gave up with their whole allowance, not by
// those that gave up holding less, which proved nothing of how many
// solutions lie below them (a 25x25 grid of 1,321 solutions, enumerated
// past its first grid in branches of 32 to 1 by the levels the first grid
// took, counted in 1.6 s instead of 1.0).
constexpr int ENGINE_HELD_BEFORE_FIRST_GRID = 32;

// Where the engine takes over, the root is not searched as a whole before
// the walk: the walk goes into its first ways at once. A tight grid's first
// grid lies down those ways, and the root's search, which held 32 solutions
// and found a 33rd before anything was printed (the first of them the
// slowest solve of the search), spared the walk's proofs hardly anything.
// But a grid of few solutions is proved far sooner by the root's search,
// in one solve past its last solution, than by the walk's proofs of every
// way before and after it. So once the engine has learnt this many clauses
// (about one a conflict) with no grid printed, the whole grid is searched
// from within the walk, holding one solution: if that is all, it is handed
// on and the walk ends; if a second turns up, the walk goes on where it
// was. (First grids of 72 tight 25x25 grids 38.8 s in all against 52.2, 42
// of them within 0.2 s against 28; the 18 hard grids of one solution 53.2 s
// against 51.7, slowest 9.8 against 10.8, and 1-3% slower in two earlier
// runs; eight tight grids of 157 to some 5,000 solutions whole 15.1 s
// against 15.9. After 5,000 clauses 42.8 s and 55.3 s; after 20,000, 38.0
// s and 66.1 s against 54.7 and 55.1; holding 32 then, 45.6 and 57.3. Best
// of 2 interleaved runs on one core.)
constexpr long long ROOT_SEARCH_AFTER_LEARNT = 8000;

// Once the first grid is out, the engine goes on past a full hold, keeping
// what it finds as known solutions, until a bound on all those known: a
// branch it then exhausts is known whole, and its sub-branches are handed
// on without another search, which spares the engine the proof that each
// of them holds no more (a solve as slow as any). A search stopped by the
// bound leaves its sub-branches to prove that with many known solutions
// each, which costs the more the nearer it came to the end (a tight 25x25
// grid of 19,466 solutions stopped at 16,384 took 36 s against 20 s, one
// of 74,741 stopped at 65,536 52 s against 34 s). The ways of the root
// still to walk held up to 65 times as many solutions as were printed
// before their search (tight 25x25 grids of 19,466 to 74,741 solutions,
// 10 times on those of 53,129 and 74,741). So the bound grows with the
// grids printed, from a floor, up to a ceiling that keeps the memory of a
// grid of millions of solutions within some hundred megabytes (a known
// solution costs its row here and its clause of some 300 literals in the
// engine while its branch is searched).
constexpr long long KNOWN_AT_LEAST = 32768;
constexpr long long KNOWN_PER_GRID_PRINTED = 16;
constexpr long long KNOWN_AT_MOST = 131072;

}  // namespace

// The solutions the branch engine finds for a branch, held as the search's
// own are, after the first known ones held already, and past a full hold
// kept as known_past_full_hold says.
template <class G>
struct general_solver<G>::held_keeper final : branch_engine<G>::keeper {
    general_solver& solver;
    int known_count;
    int cell = -1;  // with ways: the search keeps to those values of it
    value_mask ways = 0;
    held_keeper(general_solver& s, int known) : solver(s), known_count(known) {}
    bool keep(const unsigned char* value) override {
        if (solver.hold(value)) return true;
        const past_full_hold kept = solver.known_past_full_hold();
        if (kept == past_full_hold::dropped) return false;
        signed char* row = solver.add_known();
        for (int j = 0; j < solver.list_length; ++j) row[j] = static_cast<signed char>(value[solver.list_cell[j]]);
        held_solutions<G>::pad_row(row, solver.list_length);
        return kept == past_full_hold::known_going_on;
    }
    int known() const override { return known_count; }
    void known_solution(int i, unsigned char* value) const override {
        for (int j = 0; j < solver.list_length; ++j)
            value[solver.list_cell[j]] = static_cast<unsigned char>(solver.held_.rows[i][j]);
    }
    bool keeps_to(int& c, value_mask& values) const override {
        c = cell;
        values = ways;
        return cell >= 0;
    }
};

// The solutions the branch engine finds when it counts the root.
template <class G>
struct general_solver<G>::count_keeper final : branch_engine<G>::keeper {
    general_solver& solver;
    explicit count_keeper(general_solver& s) : solver(s) {}
    bool keep(const unsigned char* value) override {
        if (solver.sat_counted++ == 0) std::memcpy(solver.first_solution, value, sizeof solver.first_solution);
        return solver.sat_counted < solver.sat_limit;
    }
};

// The values of a solved state's list entries, in list order. (Unrolled: it
// runs for every solution, and a many-solution 9x9 grid spends a twentieth
// of its time here.)
template <class G>
void general_solver<G>::read_solution(const grid_state<G>& s, signed char* values) const {
#pragma GCC unroll 4
    for (int j = 0; j < list_length; ++j) values[j] = static_cast<signed char>(s.value[list_cell[j]]);
}

template <class G>
bool general_solver<G>::hand_leaf(const grid_state<G>& s) {
    signed char values[CELLS];
    read_solution(s, values);
    ++handed_;
    return sink_->take_solution(values, 0);
}

// Searches the branch at stack level depth, fewest ways first, holding back
// its solutions. Returns false when it gives up: too many solutions held, or
// too much work after the first. A branch's state is not needed once its
// last way is taken, so that way is worked out in the same state instead of
// a copy, unless keep_state keeps it for the walk in list order that follows
// when the search gives up.
template <class G>
bool general_solver<G>::search_whole(int depth, bool keep_state) {
    grid_state<G>& s = state_stack[depth];
    branch_choice<G> choice;
    if (!choose_branch(s, choice, propagation_.unit_failures)) {
        if (held_.full()) return false;
        read_solution(s, held_.rows[held_.count]);
        held_solutions<G>::pad_row(held_.rows[held_.count], list_length);
        ++held_.count;
        return true;
    }
    for (int i = 0; i < choice.count; ++i) {
        if (held_.count > 0 && --placements_left < 0) return false;
        if (SAT_HANDOVER<G> && sat_allowed && --placements_before_sat < 0) {
            handed_over = true;
            return false;
        }
        int next = i == choice.count - 1 && !keep_state ? depth : depth + 1;
        if (next != depth) state_stack[next] = s;
        if (propagation_.place_and_propagate(state_stack[next], choice.cell[i], choice.value[i], held_.count < 2))
            if (!search_whole(next, false)) return false;
    }
    return true;
}

template <class G>
bool general_solver<G>::hold(const unsigned char* value) {
    if (held_.full()) return false;
    for (int j = 0; j < list_length; ++j) held_.rows[held_.count][j] = static_cast<signed char>(value[list_cell[j]]);
    held_solutions<G>::pad_row(held_.rows[held_.count], list_length);
    ++held_.count;
    return true;
}

// The whole search of the branch, by the search's own means, or, once that
// has run long, by the branch engine; false when either gives up. The
// engine starts holding the solutions known of the branch and looks only
// for the others; past a full hold it may go on (see known_at_most), the
// solutions then known on top of the stack. Those it held are held from
// held_known on.
template <class G>
bool general_solver<G>::search_branch_whole(int depth, int halvings, known_range known) {
    handed_over = false;
    held_known = 0;
    placements_before_sat = PLACEMENTS_BEFORE_SAT >> halvings;
    if (search_whole(depth, true)) return true;
    if (!SAT_HANDOVER<G> || !handed_over) return false;
    held_.count = 0;
    if (handed_ == 0) held_.hold_at_most(ENGINE_HELD_BEFORE_FIRST_GRID >> halvings);
    hold_known({known.from, std::min(known.to, known.from + held_.limit), false});
    held_known = held_.count;
    if (known.from + held_known < known.to) return false;  // it knows more than it may hold
    engine_->open(state_stack[0]);
    held_keeper keeper(*this, held_known);
    return engine_->search_whole(state_stack, depth, propagation_, keeper);
}

// Searches the ways of the branch at depth that the walk in list order has
// still to take (the values ways of cell) as one, by the engine, once the
// first grid is out: each way searched on its own would end with a proof
// that it holds no more, and after the first grid those proofs were most
// of the time of tight 25x25 grids. Not searched when it knows more than
// it may hold; all held when it found every solution of those ways and
// they fit in the hold; else known becomes what it knows of them, all when
// complete.
template <class G>
auto general_solver<G>::search_ways_whole(int depth, int cell, value_mask ways, known_range& known) -> ways_outcome {
    held_.start_holding(0);
    if (known.to - known.from > held_.limit) return ways_outcome::not_searched;
    const int top = static_cast<int>(known_.size());
    hold_known(known);
    held_known = held_.count;
    engine_->open(state_stack[0]);
    held_keeper keeper(*this, held_known);
    keeper.cell = cell;
    keeper.ways = ways;
    bool exhausted = engine_->search_whole(state_stack, depth, propagation_, keeper);
    if (exhausted && static_cast<int>(known_.size()) == top) return ways_outcome::all_held;
    known = known_after_search(top, known, exhausted);
    return ways_outcome::known;
}

// Holds the known solutions of range r after those held.
template <class G>
void general_solver<G>::hold_known(known_range r) {
    for (int at = r.from; at < r.to; ++at) std::memcpy(held_.rows[held_.count++], known_row(at), known_row_bytes());
}

// What is known of a branch after the engine's search of it, which held
// the range known first: from top of the stack, those it kept past its
// hold (on top already), then the range, then the others it held; all of
// the branch when the search was exhausted.
template <class G>
auto general_solver<G>::known_after_search(int top, known_range known, bool exhausted) -> known_range {
    for (int at = known.from; at < known.to; ++at) known_.push_back(known_number(at));
    for (int i = held_known; i < held_.count; ++i) std::memcpy(add_known(), held_.rows[i], known_row_bytes());
    return {top, static_cast<int>(known_.size()), exhausted};
}

// A new known solution's row, its number on top of the stack.
template <class G>
signed char* general_solver<G>::add_known() {
    std::size_t at = known_rows_.size();
    known_.push_back(static_cast<int>(at / known_row_bytes()));
    known_rows_.resize(at + known_row_bytes());
    return known_rows_.data() + at;
}

template <class G>
std::size_t general_solver<G>::known_at_most() const {
    return static_cast<std::size_t>(std::clamp(KNOWN_PER_GRID_PRINTED * handed_, KNOWN_AT_LEAST, KNOWN_AT_MOST));
}

// What becomes of a solution the engine finds past a full hold. Once the
// first grid is out, it is kept as known and the search goes on, up to the
// bound on all those known. Before the first grid, where a branch may hold
// one solution, the second still ends the search but is kept as known, so
// that the sub-branch of the walk that holds it does not search for it
// again: it knows more than it may hold and gives up at once (two such
// searches were 1.7 s of a tight 25x25 grid's 7 s before its first grid).
// Kept from wider holds too (the root's 33rd), they took about as much off
// the first grids, and whole runs of tight grids of 1,428 and 13,977
// solutions took 3-4% more instructions.
template <class G>
auto general_solver<G>::known_past_full_hold() const -> past_full_hold {
    if (handed_ > 0)
        return known_rows_.size() < known_at_most() * known_row_bytes() ? past_full_hold::known_going_on
                                                                          : past_full_hold::dropped;
    return held_.limit <= 1 ? past_full_hold::known_ending : past_full_hold::dropped;
}

// Sorts the range by the value of list entry k, those of value v from
// starts[v] to starts[v + 1], in place: the ranges of the levels below are
// parts of it, so the stack does not grow with the depth of the walk.
template <class G>
void general_solver<G>::sort_known(known_range r, int k, int* starts) {
    for (int v = 0; v <= SIZE + 1; ++v) starts[v] = r.from;
    if (r.from == r.to) return;  // as nearly always below the largest grids
    for (int v = 0; v <= SIZE + 1; ++v) starts[v] = 0;
    for (int at = r.from; at < r.to; ++at) ++starts[known_row(at)[k] + 1];
    starts[0] = r.from;
    for (int v = 1; v <= SIZE + 1; ++v) starts[v] += starts[v - 1];
    known_sorted_.resize(known_.size());
    int next[SIZE + 1];
    for (int v = 0; v <= SIZE; ++v) next[v] = starts[v];
    for (int at = r.from; at < r.to; ++at) known_sorted_[static_cast<std::size_t>(next[known_row(at)[k]]++)] = known_number(at);
    std::copy(known_sorted_.begin() + r.from, known_sorted_.begin() + r.to, known_.begin() + r.from);
}

// The whole grid searched by the engine from within the walk in list order,
// before its first grid, at the level above depth (the walk's own levels
// stay as they are): true when it found every solution, which are then
// handed on and end the search. What it found of a grid it gave up is let
// go: the walk is somewhere below its root, where those solutions rarely lie.
template <class G>
bool general_solver<G>::search_root_whole(int depth) {
    if (depth + 2 > CELLS) return false;  // no level left above it for the engine's scratch
    const std::size_t top = known_.size(), rows_top = known_rows_.size();
    state_stack[depth + 1] = state_stack[0];
    held_.start_holding(0);
    held_.hold_at_most(1);
    held_known = 0;
    held_keeper keeper(*this, 0);
    engine_->open(state_stack[0]);
    bool exhausted = engine_->search_whole(state_stack, depth + 1, propagation_, keeper);
    known_.resize(top);
    known_rows_.resize(rows_top);
    if (!exhausted) return false;
    held_.hand_over(*sink_, list_length, handed_);
    return true;
}

// Hands every solution of the branch at stack level depth to the sink, in
// list order; entries before position k are filled in every one of them.
// Returns false once the sink asked to stop. Once the allowance is down to
// one solution, the first live way of a branch (its smallest value that
// propagates) is walked in list order at once, without a search as a whole:
// branches there have many solutions, and searching each only to give up
// again cost a search per cell before the first grid (two seconds on a 25x25
// grid of one given). Every later way is still searched as a whole first,
// which proves a dead one empty. full_give_ups: the levels above that gave
// up with the whole allowance of their level (see
// ENGINE_HELD_BEFORE_FIRST_GRID).
//
// Where the engine takes over, a first way is walked so from the root on
// until the first grid is out (see ROOT_SEARCH_AFTER_LEARNT). The engine
// would find one of its solutions and give up, holding so few then; but
// that first solution, in a branch of values below those of every solution
// found so far, was the slowest solve of the search (0.4 to 2 s on tight
// 25x25 grids), and the walk has to go into the branch anyway.
//
// The solutions that the branch engine found of a branch before it gave up
// are not lost: each sub-branch of the walk is handed those of its own part
// (known), which its search holds from the start, so that the engine finds
// each solution about once instead of once at every level that gives up
// above it. A branch that knows more solutions than it may hold gives up at
// once; one known whole is handed on without a search.
template <class G>
bool general_solver<G>::search_in_order(int depth, int k, bool first_way, int full_give_ups, known_range known) {
    if (root_search_pending && handed_ == 0 && engine_->learnt_clauses() > ROOT_SEARCH_AFTER_LEARNT) {
        root_search_pending = false;
        if (search_root_whole(depth)) return false;
    }
    int halvings = halvings_at(depth);
    bool walk_at_once = halvings == HALVINGS || (sat_allowed && handed_ == 0);
    if (known.complete) {
        if (known.to - known.from <= HELD_SOLUTIONS) {
            held_.count = 0;
            hold_known(known);
            return held_.hand_over(*sink_, list_length, handed_);
        }
    } else if (!first_way || !walk_at_once) {
        placements_left = held_.start_holding(halvings, halvings_at(full_give_ups));
        const int allowance = held_.limit;  // lowered only where the engine held fewer
        if (known.to - known.from <= allowance) {
            const int top = static_cast<int>(known_.size());
            bool exhausted = search_branch_whole(depth, halvings, known);
            if (exhausted && static_cast<int>(known_.size()) == top)
                return held_.hand_over(*sink_, list_length, handed_);
            if (SAT_HANDOVER<G> && handed_over) known = known_after_search(top, known, exhausted);
        }
        if (held_.limit == allowance) ++full_give_ups;
    }
    const grid_state<G>& s = state_stack[depth];
    while (k < list_length && s.value[list_cell[k]] != 0) ++k;
    if (k == list_length) return hand_leaf(s);
    int cell = list_cell[k];
    // Only the largest grids have an engine, and so known solutions.
    int starts[SIZE + 2];
    if constexpr (SAT_HANDOVER<G>) sort_known(known, k, starts);
    std::size_t top = known_.size(), rows_top = known_rows_.size();
    bool first = true, ways_searched = false;
    for (value_mask m = s.candidates[cell]; m != 0; m &= m - 1) {
        int value = lowest_value(m);
        known_range part{known.from, known.from, false};
        if constexpr (SAT_HANDOVER<G>) {
            if (!first && !ways_searched && !known.complete && sat_allowed && handed_ > 0 && (m & (m - 1)) != 0) {
                ways_searched = true;
                known_range rest{starts[value], starts[SIZE + 1], false};
                ways_outcome outcome = search_ways_whole(depth, cell, m, rest);
                if (outcome == ways_outcome::all_held) return held_.hand_over(*sink_, list_length, handed_);
                if (outcome == ways_outcome::known) {
                    known = rest;
                    sort_known(known, k, starts);
                    top = known_.size();
                    rows_top = known_rows_.size();
                }
            }
            part = {starts[value], starts[value + 1], known.complete};
            if (part.complete && part.from == part.to) continue;
        }
        state_stack[depth + 1] = s;
        if (propagation_.place_and_propagate(state_stack[depth + 1], cell, value, true)) {
            bool go_on = search_in_order(depth + 1, k + 1, first, full_give_ups, part);
            if constexpr (SAT_HANDOVER<G>) {
                known_.resize(top);
                known_rows_.resize(rows_top);
            }
            if (!go_on) return false;
            first = false;
        }
    }
    return true;
}

// Counts the solutions of the branch at stack level depth, fewest ways
// first, up to limit; the last way is worked out in the branch's own state,
// as in search_whole, unless keep_state keeps it for the branch engine.
// found is the count so far of the whole search, which turns locked values
// off once it holds several, as search_whole does. Where the branch engine
// may take over, a count that runs past its placements stops and is handed
// over whole.
template <class G>
struct general_solver<G>::count_run {
    long long found;
    long long branches;
    long long most_branches;
    long long placements_before_sat;  // negative: no handover
    bool handed_over;

    bool stopped() const { return branches > most_branches || handed_over; }
};

template <class G>
long long general_solver<G>::count_whole(int depth, long long limit, count_run& run, bool keep_state) {
    grid_state<G>& s = state_stack[depth];
    branch_choice<G> choice;
    if (!choose_branch(s, choice, propagation_.unit_failures)) {
        if (run.found++ == 0) std::memcpy(first_solution, s.value, sizeof first_solution);
        return 1;
    }
    if (++run.branches > run.most_branches) return 0;
    long long counted = 0;
    for (int i = 0; i < choice.count && counted < limit && !run.stopped(); ++i) {
        if (run.placements_before_sat >= 0 && --run.placements_before_sat < 0) {
            run.handed_over = true;
            return counted;
        }
        int next = i == choice.count - 1 && !keep_state ? depth : depth + 1;
        if (next != depth) state_stack[next] = s;
        if (propagation_.place_and_propagate(state_stack[next], choice.cell[i], choice.value[i], run.found < 2))
            counted += count_whole(next, limit - counted, run, false);
    }
    return counted;
}

// Loads the root of a search from b and what deduction left and, on grids
// that take them and unless the root is loosely bound (loose), takes out the
// candidates that trial placements prove dead. Returns false when the root
// admits no solution.
template <class G>
bool general_solver<G>::prepare_root(const board<G>& b, bool trials, bool& loose) {
    grid_state<G>& root = state_stack[0];
    if (!propagation_.load_state(root, b, deduction_)) return false;
    loose = PROBE_ROOT<G> && loosely_bound(root);
    return !PROBE_ROOT<G> || !trials || loose || take_out_dead_candidates(propagation_, state_stack, 0);
}

template <class G>
long long general_solver<G>::count_solutions(const board<G>& b, long long limit, long long& branches,
                                             long long most_branches) {
    count_run run{0, 0, most_branches, -1, false};
    // A count with a bound on its work is a quick look, for which the root
    // trials cost more than they can spare, as does the engine's start.
    bool unbounded = most_branches >= ANY_BRANCHES;
    bool loose = false;
    if (prepare_root(b, unbounded, loose)) {
        if (SAT_HANDOVER<G> && engine_ != nullptr && unbounded && !loose)
            run.placements_before_sat = PLACEMENTS_BEFORE_SAT;
        count_whole(0, limit, run, run.placements_before_sat >= 0);
        if (run.handed_over) {
            sat_counted = 0;
            sat_limit = limit;
            engine_->open(state_stack[0]);
            count_keeper keeper(*this);
            engine_->search_whole(state_stack, 0, propagation_, keeper);
            run.found = sat_counted;
        }
    }
    if (engine_ != nullptr) engine_->close();
    branches += run.branches;
    return run.branches > most_branches ? -1 : run.found;
}

template <class G>
deduction_outcome general_solver<G>::deduce(board<G>& b) {
    return deduction_.deduce(b);
}

template <class G>
long long general_solver<G>::search(board<G>& b, solution_sink<G>& sink) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    sink_ = &sink;
    handed_ = 0;
    list_length = deduction_.pending_left;
    for (int i = 0; i < list_length; ++i)
        list_cell[i] = t.cell_index(deduction_.pending[i].x, deduction_.pending[i].y);
    sink.start_solutions(b.cells, deduction_.pending, list_length);
    // Where the engine takes over, the root goes without the trials: its
    // unit propagation and learning take out the same dead candidates as
    // they come up, while the trials took 0.02 to 0.08 s before anything
    // else (the first grids of 72 tight 25x25 grids 10% sooner in all, 26
    // within 0.2 s against 17; the hard grids' whole runs 7% shorter). The
    // hard grid of one solution whose run took 13% longer without them did
    // so by the solver's path alone: the trials take out 27 of its 1,727
    // candidates, and over four numberings of the formula's variables its
    // runs took 14.1 s on average without them and 17.0 s with them, over
    // three others 14.4 s both (the 18 hard grids over those three, 223 s
    // against 225). Nor did the solver gain from the trials' dead
    // candidates given with its propagation clauses.
    bool loose = false;
    if (prepare_root(b, !(SAT_HANDOVER<G> && engine_ != nullptr), loose)) {
        sat_allowed = engine_ != nullptr && !loose;
        known_.clear();
        known_rows_.clear();
        root_search_pending = sat_allowed;
        search_in_order(0, 0, sat_allowed, 0, {0, 0, false});
        root_search_pending = false;
    }
    if (engine_ != nullptr) engine_->close();
    sink_ = nullptr;
    return handed_;
}

template <class G>
count_result<G> general_solver<G>::count(board<G>& b, long long limit, long long most_branches, bool rate) {
    count_result<G> result;
    auto take_cells = [&result, &b] {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) result.first[y * SIZE + x] = b.cells[x][y];
    };
    bool any_empty = false;
    for (const auto& column : b.cells)
        for (signed char v : column) any_empty |= v == 0;
    // Loading the givens finds a clash, which leaves no solution.
    deduction_outcome loaded = rate && any_empty ? deduction_.deduce(b) : deduction_.load_open_cells(b);
    if (loaded.kind == deduction_outcome::clash) return result;
    if (!any_empty || loaded.kind == deduction_outcome::determined) {
        result.solutions = 1;
        result.singles_complete = true;
        take_cells();
        return result;
    }
    result.solutions = count_solutions(b, limit < 1 ? 1 : limit, result.branches, most_branches);
    if (result.solutions > 0) std::memcpy(result.first, first_solution, sizeof result.first);
    return result;
}

#define ZIFRA_INSTANTIATE(G) template class general_solver<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
