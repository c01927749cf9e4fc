// The solver of every geometry: deduction by the two singles rules, then the
// search in list order or the count (general_solver.cpp tells how). All that
// a search changes lives in the solver object, so threads that each have
// their own solve at once; the object is made once and used for many puzzles
// in turn. It is large for large grids (the state stack of a 25x25 grid
// takes megabytes): callers allocate it, never on a thread's stack.
#pragma once

#include <vector>

#include "board.h"
#include "branch_engine.h"
#include "deduction.h"
#include "held_solutions.h"
#include "outcomes.h"
#include "propagation.h"
#include "solution_sink.h"

namespace zifra::core {

template <class G>
class general_solver {
public:
    static constexpr int SIZE = G::SIZE, CELLS = G::CELLS;

    // b.cells hold the givens as read (the masks may hold anything): loads
    // them and applies the two singles rules (deduction.h). determined: b.cells
    // hold the solution; open: the search may follow; clash: b.cells are
    // unchanged.
    deduction_outcome deduce(board<G>& b);

    // Only after deduce returned open on the same b: calls
    // sink.start_solutions once, then hands every solution in list order
    // until the sink returns false. Returns the number handed, the one the
    // sink refused included. b.cells stay as deduce left them.
    long long search(board<G>& b, solution_sink<G>& sink);

    // Counts the solutions of the givens in b.cells (none when two clash) up
    // to limit (at least 1), in no particular order, fewest ways first. Gives
    // up past most_branches branchings (below ANY_BRANCHES: also without
    // the root trials of large grids and the branch engine), with solutions
    // -1. With rate, the singles rules are tried alone first, to tell whether
    // they complete the grid; without, the search's own propagation places
    // the singles, which costs less. A grid without an empty cell and
    // without a clash is its own one solution.
    count_result<G> count(board<G>& b, long long limit, long long most_branches, bool rate);

    // The engine that takes over the hard branches of the largest grids
    // (sat/); none unless given. It must outlive the searches that use it.
    void use_branch_engine(branch_engine<G>* engine) { engine_ = engine; }

    // What the last deduction left: the open cells in list order.
    const deduction<G>& deduced() const { return deduction_; }

private:
    struct held_keeper;
    struct count_keeper;
    struct count_run;

    deduction<G> deduction_;
    propagation<G> propagation_;
    held_solutions<G> held_;
    branch_engine<G>* engine_ = nullptr;
    // One state per nesting level of the search: each level fills at least
    // one cell, so there are never more than CELLS + 1 of them.
    grid_state<G> state_stack[CELLS + 1];

    solution_sink<G>* sink_ = nullptr;
    long long handed_ = 0;  // solutions handed to sink_ so far

    int list_cell[CELLS];  // the cell of each entry of pending, as propagation numbers it
    int list_length = 0;   // entries of pending

    bool sat_allowed = false;           // the branch engine may take over
    long long placements_before_sat = 0;
    bool handed_over = false;           // the last whole search gave up to the engine
    bool root_search_pending = false;   // the walk may still search the root as a whole
    long long placements_left = 0;      // the whole search may still try once it holds a solution

    // The solutions known of the branches of the walk in list order (see
    // search_in_order): their rows, as held ones, and a stack of their
    // numbers, in which each level's known ones are a range.
    std::vector<signed char> known_rows_;
    // A known row keeps only the bytes that held rows are compared by: on
    // tight 25x25 grids about half of a held row's.
    std::size_t known_row_bytes() const { return held_solutions<G>::compared_bytes(list_length); }
    std::vector<int> known_;
    std::vector<int> known_sorted_;  // scratch of the sort of a range by one entry

    unsigned char first_solution[CELLS];  // of a count, by cell
    long long sat_counted = 0, sat_limit = 0;

    void read_solution(const grid_state<G>& s, signed char* values) const;
    bool hand_leaf(const grid_state<G>& s);
    bool search_whole(int depth, bool keep_state);
    bool hold(const unsigned char* value);
    // A range of the stack of known solutions: those of one branch, all of
    // them when complete.
    struct known_range {
        int from, to;
        bool complete;
    };
    int known_number(int at) const { return known_[static_cast<std::size_t>(at)]; }
    const signed char* known_row(int at) const {
        return known_rows_.data() + static_cast<std::size_t>(known_number(at)) * known_row_bytes();
    }
    int held_known = 0;  // of the rows held by the engine's last search, those known before it
    signed char* add_known();
    void hold_known(known_range r);
    known_range known_after_search(int top, known_range known, bool exhausted);
    enum class past_full_hold { dropped, known_ending, known_going_on };
    past_full_hold known_past_full_hold() const;
    std::size_t known_at_most() const;
    void sort_known(known_range r, int k, int* starts);
    bool search_branch_whole(int depth, int halvings, known_range known);
    enum class ways_outcome { not_searched, known, all_held };
    ways_outcome search_ways_whole(int depth, int cell, value_mask ways, known_range& known);
    bool search_root_whole(int depth);
    bool search_in_order(int depth, int k, bool first_way, int full_give_ups, known_range known);
    long long count_whole(int depth, long long limit, count_run& run, bool keep_state);
    bool prepare_root(const board<G>& b, bool trials, bool& loose);
    long long count_solutions(const board<G>& b, long long limit, long long& branches, long long most_branches);
};

}  // namespace zifra::core
