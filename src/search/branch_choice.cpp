#include "branch_choice.h"

#include <bit>

#include "geometries.h"

namespace zifra::core {

namespace {

// Of the open cells with fewest candidates, the one whose units hold the
// most open cells: its value leaves the most peers, so each way on from it
// propagates furthest. (The sum counts a peer in two of the units twice, a
// close enough measure that costs three loads.) This choice alone halves the
// search on hard 9x9 grids against taking the first such cell.
//
// After propagation an open cell has two candidates or more, and most
// states have cells with two; those are told from the rest without counting,
// so the candidates are counted only when no cell has two.
template <class G>
int fewest_candidates(const grid_state<G>& s, int& count_out) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    int best = -1;
    int best_reach = -1;
    for (int w = 0; w < grid_state<G>::CELL_WORDS; ++w)
        for (cell_word open = s.open[w]; open != 0; open &= open - 1) {
            int cell = w * CELL_WORD_BITS + std::countr_zero(open);
            value_mask m = s.candidates[cell];
            value_mask all_but_one = m & (m - 1);
            if ((all_but_one & (all_but_one - 1)) != 0) continue;
            const unit_place* own = t.places_of_cell[cell];
            int reach = s.open_in_unit[own[IN_LINE].unit] + s.open_in_unit[own[IN_COLUMN].unit] +
                        s.open_in_unit[own[IN_BOX].unit];
            if (reach > best_reach) {
                best = cell;
                best_reach = reach;
            }
        }
    if (best >= 0) {
        count_out = bit_count(s.candidates[best]);
        return best;
    }
    int best_count = G::SIZE + 1;
    for (int w = 0; w < grid_state<G>::CELL_WORDS; ++w)
        for (cell_word open = s.open[w]; open != 0; open &= open - 1) {
            int cell = w * CELL_WORD_BITS + std::countr_zero(open);
            int count = bit_count(s.candidates[cell]);
            if (count > best_count) continue;
            const unit_place* own = t.places_of_cell[cell];
            int reach = s.open_in_unit[own[IN_LINE].unit] + s.open_in_unit[own[IN_COLUMN].unit] +
                        s.open_in_unit[own[IN_BOX].unit];
            if (count < best_count || reach > best_reach) {
                best = cell;
                best_count = count;
                best_reach = reach;
            }
        }
    count_out = best_count;
    return best;
}

// The unit and value with the fewest places, if fewer than limit (and at
// least two: a value with one place is placed, or filled by propagation).
template <class G>
bool fewest_places(const grid_state<G>& s, int limit, branch_choice<G>& choice) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    constexpr int SIZE = G::SIZE, UNITS = cell_tables<G>::UNITS;
    int best_unit = -1, best_value = 0, best_count = limit;
    for (int u = 0; u < UNITS && best_count > 2; ++u)
        for (int v = 1; v <= SIZE; ++v) {
            place_mask m = s.places[u][v];
            if ((m & (m - 1)) == 0) continue;
            int count = bit_count(m);
            if (count < best_count) {
                best_unit = u;
                best_value = v;
                best_count = count;
                if (count == 2) break;
            }
        }
    if (best_unit < 0) return false;
    choice.count = 0;
    for (place_mask m = s.places[best_unit][best_value]; m != 0; m &= m - 1) {
        choice.cell[choice.count] = t.unit_cells[best_unit][std::countr_zero(m)];
        choice.value[choice.count] = best_value;
        ++choice.count;
    }
    return true;
}

// Weighted by failures: the fewest ways for the weight of their units, a
// cell's weight the sum over its three units and one for each, a unit and
// value's three times its unit's and three, so that both compare alike. Fills
// choice; false when every cell is filled.
template <class G>
bool lightest_branch(const grid_state<G>& s, branch_choice<G>& choice, const unsigned* unit_failures) {
    constexpr const cell_tables<G>& t = cell_tables_of<G>;
    constexpr int SIZE = G::SIZE, CELLS = G::CELLS, UNITS = cell_tables<G>::UNITS;
    int best_cell = -1, best_unit = -1, best_value = 0;
    unsigned long long best_count = 1, best_weight = 0;  // best so far: count / weight
    for (int cell = 0; cell < CELLS; ++cell) {
        if (s.value[cell] != 0) continue;
        unsigned long long count = static_cast<unsigned>(bit_count(s.candidates[cell]));
        const cell_units& u = t.units_of_cell[cell];
        unsigned long long weight = 3ull + unit_failures[u.line] + unit_failures[u.column] + unit_failures[u.box];
        if (count * best_weight < best_count * weight || best_cell < 0) {
            best_cell = cell;
            best_count = count;
            best_weight = weight;
        }
    }
    if (best_cell < 0) return false;
    for (int u = 0; u < UNITS; ++u) {
        unsigned long long weight = 3ull * (1ull + unit_failures[u]);
        for (int v = 1; v <= SIZE; ++v) {
            place_mask m = s.places[u][v];
            if ((m & (m - 1)) == 0) continue;
            unsigned long long count = static_cast<unsigned>(bit_count(m));
            if (count * best_weight < best_count * weight) {
                best_unit = u;
                best_value = v;
                best_count = count;
                best_weight = weight;
            }
        }
    }
    choice.count = 0;
    if (best_unit >= 0) {
        for (place_mask m = s.places[best_unit][best_value]; m != 0; m &= m - 1) {
            choice.cell[choice.count] = t.unit_cells[best_unit][std::countr_zero(m)];
            choice.value[choice.count] = best_value;
            ++choice.count;
        }
    } else {
        for (value_mask m = s.candidates[best_cell]; m != 0; m &= m - 1) {
            choice.cell[choice.count] = best_cell;
            choice.value[choice.count] = lowest_value(m);
            ++choice.count;
        }
    }
    return true;
}

}  // namespace

template <class G>
bool choose_branch(const grid_state<G>& s, branch_choice<G>& choice, const unsigned* unit_failures) {
    if constexpr (WEIGHTED_BRANCHING<G>) return lightest_branch(s, choice, unit_failures);
    static_cast<void>(unit_failures);
    int count = 0;
    int cell = fewest_candidates(s, count);
    if (cell < 0) return false;
    if (count > 2 && fewest_places(s, count, choice)) return true;
    choice.count = 0;
    for (value_mask m = s.candidates[cell]; m != 0; m &= m - 1) {
        choice.cell[choice.count] = cell;
        choice.value[choice.count] = lowest_value(m);
        ++choice.count;
    }
    return true;
}

#define ZIFRA_INSTANTIATE(G) template bool choose_branch(const grid_state<G>&, branch_choice<G>&, const unsigned*);
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
