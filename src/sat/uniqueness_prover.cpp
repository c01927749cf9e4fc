// x is a variable, the literal "cell holds value", only for the cells and
// values the singles leave open; a fresh formula for each puzzle.
#include "uniqueness_prover.h"

#include "nearby_solution.h"

#include <algorithm>
#include <bit>
#include <memory>

#ifdef ZIFRA_CADICAL
#include <cadical.hpp>

#include "exactly_one.h"
#endif

namespace zifra::core {

uniqueness_prover::uniqueness_prover(int n, int box_w, int box_h, const std::vector<int>& solution)
    : size(n), solution_(solution), units_(static_cast<std::size_t>(3 * n)), peers_(solution.size()) {
    for (int u = 0; u < 3 * n; ++u)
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
            units_[static_cast<std::size_t>(u)].push_back(y * n + x);
        }
    for (const auto& unit : units_)
        for (int cell : unit)
            for (int peer : unit)
                if (peer != cell) peers_[static_cast<std::size_t>(cell)].push_back(peer);
    for (auto& p : peers_) {
        std::sort(p.begin(), p.end());
        p.erase(std::unique(p.begin(), p.end()), p.end());
    }
    nearby_ = std::make_unique<nearby_solution>(n, units_, solution_);
}

// A second solution of a puzzle solves every later one whose givens it
// agrees with: while a puzzle is made, the puzzle after a removal that
// fails is the same again, and one after a group that fails tried cell by
// cell often has the group's second solution. Each is kept as the cells
// where it differs from the known solution, the cells then taken first: a
// given those hold again, for good if it was needed, rules it out at once.
// It is checked whole first, as a wrong one would make a given needed.
void uniqueness_prover::keep_second(const std::vector<int>& grid, const std::vector<int>& taken) {
    if (!every_unit_whole(grid, units_, size)) return;
    std::vector<int> differs;
    for (int cell : taken)
        if (grid[static_cast<std::size_t>(cell)] != solution_[static_cast<std::size_t>(cell)]) differs.push_back(cell);
    for (std::size_t cell = 0; cell < grid.size(); ++cell)
        if (grid[cell] != solution_[cell] && std::find(taken.begin(), taken.end(), static_cast<int>(cell)) == taken.end())
            differs.push_back(static_cast<int>(cell));
    if (!differs.empty()) seconds_.push_back(std::move(differs));
}

bool uniqueness_prover::known_second(const std::vector<int>& cells) const {
    return std::any_of(seconds_.begin(), seconds_.end(), [&](const std::vector<int>& differs) {
        return std::all_of(differs.begin(), differs.end(), [&](int cell) { return cells[static_cast<std::size_t>(cell)] == 0; });
    });
}

uniqueness_prover::~uniqueness_prover() = default;

// Places lone candidates and hidden singles until none is left. Returns
// false when a cell is left without a candidate or a value without a place.
bool uniqueness_prover::place_singles(std::vector<mask>& candidates, std::vector<char>& placed) const {
    auto place = [&](int cell) {
        placed[static_cast<std::size_t>(cell)] = 1;
        mask value = candidates[static_cast<std::size_t>(cell)];
        for (int peer : peers_[static_cast<std::size_t>(cell)])
            if ((candidates[static_cast<std::size_t>(peer)] &= ~value) == 0) return false;
        return true;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t cell = 0; cell < candidates.size(); ++cell) {
            if (candidates[cell] == 0) return false;
            if (placed[cell] || (candidates[cell] & (candidates[cell] - 1)) != 0) continue;
            if (!place(static_cast<int>(cell))) return false;
            changed = true;
        }
        for (const auto& unit : units_) {
            // Values seen once and more than once in the unit's cells.
            mask once = 0, twice = 0;
            for (int cell : unit) {
                mask m = candidates[static_cast<std::size_t>(cell)];
                twice |= once & m;
                once |= m;
            }
            if (once != (mask{1} << size) - 1) return false;
            mask single = once & ~twice;
            for (int cell : unit) {
                mask m = candidates[static_cast<std::size_t>(cell)] & single;
                if (m == 0 || placed[static_cast<std::size_t>(cell)]) continue;
                if ((m & (m - 1)) != 0) return false;  // two values with their only place here
                candidates[static_cast<std::size_t>(cell)] = m;
                if (!place(cell)) return false;
                changed = true;
            }
        }
    }
    return true;
}

#ifdef ZIFRA_CADICAL

bool uniqueness_prover::available() { return true; }

// The solver of one proof, with the rules of the grid over the variables
// (of cell * size + value - 1, 0 where there is none): an open cell
// (placed_value 0) holds one value, and a value no placed cell of a unit
// holds takes one of the unit's cells (an empty clause if none is left).
std::unique_ptr<CaDiCaL::Solver> uniqueness_prover::solver_of_rules(const std::vector<int>& variables,
                                                                    const std::vector<int>& placed_value,
                                                                    bool one_removal) const {
    auto variable = [&](std::size_t cell, int value) {
        return variables[cell * static_cast<std::size_t>(size) + static_cast<std::size_t>(value - 1)];
    };
    auto sat = std::make_unique<CaDiCaL::Solver>();
    sat->set("quiet", 1);  // it must never write among the program's output
    // Most proofs of a minimal puzzle end in a second solution, which the
    // solver's stable mode (target phases, few restarts) finds sooner.
    sat->set("stabilizeonly", 1);
    // A removal's proof, under a second as a rule, gains from keeping the
    // search's trail whole on each backjump and from leaving its variables
    // uneliminated: over the 199 proofs past 0.1 s of the minimal 25x25
    // puzzles of seeds 1, 3, 5 and 8, 80.6 and 24.3 processor seconds
    // against 96.0 and 35.0 (seed 1, then the others), and the puzzles
    // took 104.7, 26.1, 27.9 and 36.3 to make against 120.5, 31.8, 35.1
    // and 42.9. The look ahead's one formula did worse with them (seeds 3
    // and 8: 37.8 and 49.4).
    if (one_removal) {
        sat->set("chrono", 0);
        sat->set("elim", 0);
    }
    std::vector<int> literals;
    auto exactly_one = [&] { add_exactly_one(*sat, literals.data(), static_cast<int>(literals.size())); };
    for (std::size_t cell = 0; cell < placed_value.size(); ++cell) {
        if (placed_value[cell] != 0) continue;
        literals.clear();
        for (int v = 1; v <= size; ++v)
            if (int x = variable(cell, v)) literals.push_back(x);
        exactly_one();
    }
    for (const auto& unit : units_) {
        mask held = 0;
        for (int cell : unit)
            if (int v = placed_value[static_cast<std::size_t>(cell)]) held |= mask{1} << (v - 1);
        for (int v = 1; v <= size; ++v) {
            if (held & (mask{1} << (v - 1))) continue;
            literals.clear();
            for (int cell : unit)
                if (int x = variable(static_cast<std::size_t>(cell), v)) literals.push_back(x);
            exactly_one();
        }
    }
    return sat;
}

// A second solution mostly differs from the known one in a part of the
// grid only, so the search for one starts at the known solution.
void uniqueness_prover::phase_toward_solution(CaDiCaL::Solver& sat, const std::vector<int>& variables) const {
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (int x = variables[i]) {
            std::size_t cell = i / static_cast<std::size_t>(size);
            int value = static_cast<int>(i % static_cast<std::size_t>(size)) + 1;
            sat.phase(value == solution_[cell] ? x : -x);
        }
}

bool uniqueness_prover::unique_after_taking(const std::vector<int>& cells, const std::vector<int>& taken) {
    // A second solution seen before, or one a few cells away, spares the
    // solver; most needed givens late in the making have neither.
    if (known_second(cells)) return false;
    if (taken.size() == 1 && shown_removable(cells, taken[0])) return true;
    for (int cell : taken)
        if (nearby_->found(cells, cell, NEARBY_WORK)) {
            keep_second(nearby_->grid(), taken);
            return false;
        }
    const mask all = (mask{1} << size) - 1;
    auto bit = [](int value) { return mask{1} << (value - 1); };
    std::vector<mask> candidates(cells.size(), all);
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell] != 0) candidates[cell] = bit(cells[cell]);
    // A second solution of a puzzle short of one given differs there.
    if (taken.size() == 1) candidates[static_cast<std::size_t>(taken[0])] &= ~bit(solution_[static_cast<std::size_t>(taken[0])]);
    std::vector<char> placed(cells.size(), 0);
    if (!place_singles(candidates, placed)) return true;

    // A taken cell the singles fill, or that has lost its known value,
    // decides the constraint "one of the taken cells differs" at once.
    bool differs = false;
    std::vector<int> open_taken;
    for (int cell : taken) {
        mask known = bit(solution_[static_cast<std::size_t>(cell)]);
        if (placed[static_cast<std::size_t>(cell)]) {
            if (candidates[static_cast<std::size_t>(cell)] != known) differs = true;
        } else if ((candidates[static_cast<std::size_t>(cell)] & known) == 0) {
            differs = true;
        } else {
            open_taken.push_back(cell);
        }
    }
    if (!differs && open_taken.empty()) return true;
    if (std::all_of(placed.begin(), placed.end(), [](char p) { return p != 0; })) return !differs;

    std::vector<int> variables(cells.size() * static_cast<std::size_t>(size), 0);
    auto variable = [&](int cell, int value) -> int& {
        return variables[static_cast<std::size_t>(cell * size + value - 1)];
    };
    int count = 0;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (!placed[cell])
            for (int v = 1; v <= size; ++v)
                if (candidates[cell] & bit(v)) variable(static_cast<int>(cell), v) = ++count;

    std::vector<int> placed_value(cells.size(), 0);
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (placed[cell]) placed_value[cell] = std::countr_zero(candidates[cell]) + 1;
    // A value a placed cell holds has no variable left in its units.
    auto sat = solver_of_rules(variables, placed_value, true);
    if (!differs) {
        for (int cell : open_taken) sat->add(-variable(cell, solution_[static_cast<std::size_t>(cell)]));
        sat->add(0);
    }
    phase_toward_solution(*sat, variables);
    int result = sat->solve();
    if (result == 10) {
        std::vector<int> grid = cells;
        for (std::size_t cell = 0; cell < cells.size(); ++cell)
            if (placed[cell]) {
                grid[cell] = std::countr_zero(candidates[cell]) + 1;
            } else if (cells[cell] == 0) {
                for (int v = 1; v <= size; ++v)
                    if (int x = variable(static_cast<int>(cell), v); x && sat->val(x) > 0) grid[cell] = v;
            }
        keep_second(grid, taken);
    }
    return result == 20;
}

// A model of a formula here is a solution that differs from the known one
// in exactly one given: it solves the puzzle without that given, which is
// so needed. That given then stands for good, a unit clause, and the solver
// looks for the next; when none is left, every given still free can go
// alone. One solver for many givens, which picks whichever needed given is
// quickest to show next and keeps what it learnt for the rest, took a
// twelfth to three fifths off check --minimal of the minimal 25x25 puzzles
// of ten seeds against one proof per given, and 4% on the slowest (seed 1,
// 135 processor seconds). Making a puzzle keeps to a proof per removal: a
// puzzle part way there has many givens that can still go, and proving
// that none of them is needed at once, again after every removal, made
// seeds 2 and 4 take three times as long. Holding first the givens the
// search near the known solution shows needed (nearby_solution.h) made the
// check slower, seed 8's 63 processor seconds against 58 and seed 2's 12
// against 10: the solver shows those quickly itself, and starts elsewhere.
//
// The givens go in two halves, in cell order, a formula for each in which
// the other half's givens are placed: with a given of one half differing,
// every given of the other stands, so placing them loses no model, and the
// formula keeps some 5,000 of 8,000 variables. Its solver gets through
// conflicts a fifth to a half faster; how many it needs moves with where
// the givens are split as much as either way (seed 1: 0.93 to 1.33 million
// for splits from the 10th to the 15th line, 1.16 at half, against 1.12 by
// one formula; seed 8: 0.50 to 0.64 against 0.50). check --minimal of seed
// 1's minimal 25x25 puzzle took 127 to 133 processor seconds against 146
// to 155, seed 8's 58 to 65 against 54 to 62, seeds 2 and 4 the same as
// before (8 and 10). Thirds lose more of what the solver learns across the
// givens than they gain (seed 1: 1.40 million conflicts, a tenth slower
// than halves), and a formula per given, with none of it, 2.7 times the
// conflicts (seed 8).
//
// The look ahead of making a puzzle keeps the standing givens as variables
// of their one value instead: placed, seed 8's minimal 25x25 puzzle took 45
// and 46 processor seconds to make against 40 and 42.
uniqueness_prover::one_differing uniqueness_prover::formula_of_one_differing(const std::vector<int>& cells,
                                                                               const std::vector<char>& may_differ,
                                                                               bool place_standing) const {
    auto bit = [](int value) { return mask{1} << (value - 1); };
    const std::size_t count_cells = cells.size();
    std::vector<int> placed_value(count_cells, 0);
    if (place_standing)
        for (std::size_t cell = 0; cell < count_cells; ++cell)
            if (!may_differ[cell]) placed_value[cell] = cells[cell];
    // Of each cell, the values its placed peers hold, its other given peers,
    // and two or more of those.
    std::vector<mask> held_placed(count_cells, 0), held_unplaced(count_cells, 0), held_unplaced_twice(count_cells, 0);
    for (std::size_t cell = 0; cell < count_cells; ++cell)
        for (int peer : peers_[cell])
            if (int v = cells[static_cast<std::size_t>(peer)]) {
                if (placed_value[static_cast<std::size_t>(peer)] != 0) {
                    held_placed[cell] |= bit(v);
                } else {
                    held_unplaced_twice[cell] |= held_unplaced[cell] & bit(v);
                    held_unplaced[cell] |= bit(v);
                }
            }
    one_differing f;
    f.variables.assign(count_cells * static_cast<std::size_t>(size), 0);
    auto variable = [&](std::size_t cell, int value) -> int& {
        return f.variables[cell * static_cast<std::size_t>(size) + static_cast<std::size_t>(value - 1)];
    };
    // With one free given differing, every other given stands: a free given
    // may take no other value a given peer holds, a standing one only its
    // own, an empty cell none that a placed given or two others do.
    int count = 0;
    for (std::size_t cell = 0; cell < count_cells; ++cell) {
        if (placed_value[cell] != 0) continue;
        for (int v = 1; v <= size; ++v) {
            bool open = cells[cell] == 0 ? !((held_placed[cell] | held_unplaced_twice[cell]) & bit(v))
                        : may_differ[cell] ? v == cells[cell] || !((held_placed[cell] | held_unplaced[cell]) & bit(v))
                                           : v == cells[cell];
            if (open) variable(cell, v) = ++count;
        }
    }

    f.sat = solver_of_rules(f.variables, placed_value);
    // Some free given differs, and at most one: s_i, one of the first i
    // differs, a sequential counter, linear where pairs would be tens of
    // thousands of clauses.
    for (std::size_t cell = 0; cell < count_cells; ++cell)
        if (cells[cell] != 0 && may_differ[cell]) {
            f.givens.push_back(static_cast<int>(cell));
            f.stands.push_back(variable(cell, cells[cell]));
        }
    auto& sat = f.sat;
    for (int x : f.stands) sat->add(-x);
    sat->add(0);
    auto clause = [&](int a, int b) {
        sat->add(a);
        sat->add(b);
        sat->add(0);
    };
    int before = 0;  // s_(i-1)
    for (std::size_t i = 0; i < f.stands.size(); ++i) {
        if (before != 0) clause(f.stands[i], -before);
        if (i + 1 == f.stands.size()) break;
        int counter = ++count;
        clause(f.stands[i], counter);
        if (before != 0) clause(-before, counter);
        sat->phase(-counter);
        before = counter;
    }
    phase_toward_solution(*sat, f.variables);
    return f;
}

std::size_t uniqueness_prover::one_differing::take_differing() {
    std::size_t i = 0;
    while (sat->val(stands[i]) > 0) ++i;
    sat->add(stands[i]);
    sat->add(0);
    return i;
}

// Every needed given takes a model of its own: a second solution in which
// one given differs shows that one needed and no other. On minimal 25x25
// puzzles the costly models lie 150 to 220 cells from the known solution
// and from each other alike, so phases toward the last model found gain
// nothing over those toward the known solution.
std::vector<int> uniqueness_prover::removable_givens(const std::vector<int>& cells) {
    std::vector<int> givens;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell] != 0) givens.push_back(static_cast<int>(cell));
    std::vector<int> removable;
    const std::size_t halves[] = {0, givens.size() / 2, givens.size()};
    for (int h = 0; h < 2; ++h) {
        if (halves[h] == halves[h + 1]) continue;
        std::vector<char> may_differ(cells.size(), 0);
        for (std::size_t i = halves[h]; i < halves[h + 1]; ++i) may_differ[static_cast<std::size_t>(givens[i])] = 1;
        one_differing f = formula_of_one_differing(cells, may_differ, true);
        std::vector<char> needed(f.givens.size(), 0);
        while (f.sat->solve() == 10) needed[f.take_differing()] = 1;
        for (std::size_t i = 0; i < f.givens.size(); ++i)
            if (!needed[i]) removable.push_back(f.givens[i]);
    }
    return removable;
}

// A given needed now is needed for good: the second solution that shows it
// differs from the known one in cells empty now and in it, so it solves
// every later puzzle that has lost that given too, and known_second
// answers there. When the removals late in the making mostly fail, one
// formula for the givens still to be tried finds many of them, each in a
// fraction of its own proof's work (a puzzle part way has many to find);
// some needed givens each take it longer than their own proof, so a solve
// past the work allowed ends the look and leaves the rest to their proofs.
void uniqueness_prover::look_ahead(const std::vector<int>& cells, const std::vector<int>& ahead) {
    removable_state_.clear();
    std::vector<char> may_differ(cells.size(), 0);
    std::vector<int> without = cells;
    for (int cell : ahead) {
        std::size_t c = static_cast<std::size_t>(cell);
        if (cells[c] == 0) continue;
        without[c] = 0;
        may_differ[c] = !known_second(without);
        without[c] = cells[c];
    }
    if (std::none_of(may_differ.begin(), may_differ.end(), [](char m) { return m != 0; })) return;
    one_differing f = formula_of_one_differing(cells, may_differ, false);
    const long long work = std::max(LOOK_AHEAD_LEAST, LOOK_AHEAD_WORK * static_cast<long long>(f.givens.size()));
    for (;;) {
        f.sat->limit("conflicts", static_cast<int>(work));
        int result = f.sat->solve();
        if (result == 0) return;
        if (result == 20) {
            // No given left to find can differ alone: each can go while the
            // puzzle stays this one.
            removable_state_ = cells;
            removable_ = std::move(may_differ);
            return;
        }
        std::vector<int> grid = cells;  // the placed givens as they stand
        for (std::size_t cell = 0; cell < cells.size(); ++cell)
            for (int v = 1; v <= size; ++v)
                if (int x = f.variables[cell * static_cast<std::size_t>(size) + static_cast<std::size_t>(v - 1)];
                    x && f.sat->val(x) > 0)
                    grid[cell] = v;
        const int given = f.givens[f.take_differing()];
        keep_second(grid, {given});
        may_differ[static_cast<std::size_t>(given)] = 0;
    }
}

bool uniqueness_prover::shown_removable(const std::vector<int>& cells, int taken) const {
    std::size_t t = static_cast<std::size_t>(taken);
    if (removable_state_.empty() || !removable_[t]) return false;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell] != (cell == t ? 0 : removable_state_[cell])) return false;
    return true;
}

#else

bool uniqueness_prover::available() { return false; }
std::vector<int> uniqueness_prover::removable_givens(const std::vector<int>&) { return {}; }
void uniqueness_prover::look_ahead(const std::vector<int>&, const std::vector<int>&) {}
bool uniqueness_prover::unique_after_taking(const std::vector<int>&, const std::vector<int>&) {
    return false;  // never made
}

#endif

}  // namespace zifra::core
