#include "propagation.h"

#include <cstdint>

grid_state state_stack[CELLS + 1];

namespace {

// A set of units, one bit each.
struct unit_set {
    static constexpr int WORDS = (UNITS + 63) / 64;
    std::uint64_t word[WORDS];
};
unit_set units_of[CELLS];  // the line, column and box of a cell
std::uint32_t band_of[CELLS], stack_of[CELLS];  // the bit of a cell's row and column of boxes
bool tables_built;

void add_unit(unit_set& set, int u) { set.word[u / 64] |= std::uint64_t{1} << (u % 64); }

void build_tables() {
    build_cell_tables();
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            band_of[cell] = std::uint32_t{1} << box_of_y[y];
            stack_of[cell] = std::uint32_t{1} << box_of_x[x];
            add_unit(units_of[cell], units_of_cell[cell].line);
            add_unit(units_of[cell], units_of_cell[cell].column);
            add_unit(units_of[cell], units_of_cell[cell].box);
        }
    tables_built = true;
}

int forced[CELLS];  // open cells left with one candidate, to be filled
int forced_count;

// Units in which a candidate went since they were last looked at: only
// there can a value have lost its last place but one.
unit_set changed_units;

// Bands of lines and stacks of columns (one bit per row or column of boxes)
// in which a candidate went since locked values were last looked for there.
std::uint32_t changed_bands, changed_stacks;

void mark_units_of(int cell) {
    for (int w = 0; w < unit_set::WORDS; ++w) changed_units.word[w] |= units_of[cell].word[w];
    changed_bands |= band_of[cell];
    changed_stacks |= stack_of[cell];
}

// The next changed unit, taken out of the set, or -1.
int next_changed_unit() {
    for (int w = 0; w < unit_set::WORDS; ++w)
        if (std::uint64_t bits = changed_units.word[w]) {
            changed_units.word[w] = bits & (bits - 1);
            return w * 64 + std::countr_zero(bits);
        }
    return -1;
}

void start_propagation() {
    forced_count = 0;
    changed_units = {};
    changed_bands = changed_stacks = 0;
}

// Fills the cell and takes its value out of its peers; false when a peer is
// left without candidate. What changed is gathered in locals and marked once:
// stores to the global sets would make the compiler reload the peer list and
// the candidates after each of them.
bool fill(grid_state& s, int cell, int v) {
    value_mask bit = value_bit[v];
    s.value[cell] = static_cast<unsigned char>(v);
    s.candidates[cell] = bit;
    unit_set units = units_of[cell];
    std::uint32_t bands = band_of[cell], stacks = stack_of[cell];
    int forced_now = forced_count;
    bool alive = true;
    for (int p : peers_of_cell[cell]) {
        value_mask m = s.candidates[p];
        if (!(m & bit)) continue;
        m &= ~bit;
        s.candidates[p] = m;
        for (int w = 0; w < unit_set::WORDS; ++w) units.word[w] |= units_of[p].word[w];
        bands |= band_of[p];
        stacks |= stack_of[p];
        if (m == 0) {
            alive = false;
            break;
        }
        if (single_value(m)) forced[forced_now++] = p;
    }
    forced_count = forced_now;
    for (int w = 0; w < unit_set::WORDS; ++w) changed_units.word[w] |= units.word[w];
    changed_bands |= bands;
    changed_stacks |= stacks;
    return alive;
}

bool fill_forced(grid_state& s) {
    while (forced_count > 0) {
        int cell = forced[--forced_count];
        if (s.value[cell] == 0 && !fill(s, cell, lowest_value(s.candidates[cell]))) return false;
    }
    return true;
}

// Looks at one unit: a value without place fails, a value with a single
// open place is filled there.
bool fill_hidden_singles(grid_state& s, const int* cells) {
    value_mask once = 0, twice = 0, placed = 0;
    for (int j = 0; j < SIZE; ++j) {
        value_mask m = s.candidates[cells[j]];
        twice |= once & m;
        once |= m;
        if (s.value[cells[j]] != 0) placed |= m;
    }
    if (once != all_values) return false;
    for (value_mask hidden = once & ~twice & ~placed; hidden != 0; hidden &= hidden - 1) {
        value_mask bit = hidden & (~hidden + 1);
        // What was filled since the unit was tallied may have placed it, or
        // taken its last place.
        int j = 0;
        while (j < SIZE && !(s.candidates[cells[j]] & bit)) ++j;
        if (j == SIZE) return false;
        if (s.value[cells[j]] != 0) continue;
        if (!fill(s, cells[j], lowest_value(bit)) || !fill_forced(s)) return false;
    }
    return true;
}

bool fill_singles(grid_state& s) {
    if (!fill_forced(s)) return false;
    for (int u; (u = next_changed_unit()) >= 0;)
        if (!fill_hidden_singles(s, unit_cells[u])) return false;
    return true;
}

// Takes the values of mask out of the cell; false when that leaves it none.
bool take_out(grid_state& s, int cell, value_mask mask, bool& changed) {
    value_mask m = s.candidates[cell];
    if (!(m & mask)) return true;
    if (s.value[cell] != 0) return false;
    m &= ~mask;
    s.candidates[cell] = m;
    if (m == 0) return false;
    if (single_value(m)) forced[forced_count++] = cell;
    mark_units_of(cell);
    changed = true;
    return true;
}

// Where a line crosses a box: a value whose places in the box all lie on the
// line has no place on the rest of the line, and one whose places on the
// line all lie in the box has none in the rest of the box. Segment (l, i) is
// where line or column l crosses the i-th box along it. This only looks at
// the cells of one band of lines (or stack of columns), so a band none of
// whose candidates went since the last look, which found nothing to take
// out, is skipped: looking again would find nothing either.
template <int ALONG, int LENGTH, int ACROSS>
bool take_out_locked(grid_state& s, bool& changed, std::uint32_t bands,
                     int (*cell_at)(int, int)) {
    for (; bands != 0; bands &= bands - 1) {
        int band = std::countr_zero(bands) * ACROSS;
        value_mask segment[ACROSS][ALONG];
        for (int a = 0; a < ACROSS; ++a)
            for (int i = 0; i < ALONG; ++i) {
                value_mask m = 0;
                for (int j = 0; j < LENGTH; ++j) m |= s.candidates[cell_at(band + a, i * LENGTH + j)];
                segment[a][i] = m;
            }
        for (int a = 0; a < ACROSS; ++a) {
            int l = band + a;
            for (int i = 0; i < ALONG; ++i) {
                value_mask rest_of_line = 0, rest_of_box = 0;
                for (int k = 0; k < ALONG; ++k)
                    if (k != i) rest_of_line |= segment[a][k];
                for (int k = 0; k < ACROSS; ++k)
                    if (k != a) rest_of_box |= segment[k][i];
                value_mask only_here_in_box = segment[a][i] & ~rest_of_box & rest_of_line;
                value_mask only_here_on_line = segment[a][i] & ~rest_of_line & rest_of_box;
                if (only_here_in_box)
                    for (int j = 0; j < SIZE; ++j)
                        if (j / LENGTH != i && !take_out(s, cell_at(l, j), only_here_in_box, changed))
                            return false;
                if (only_here_on_line)
                    for (int k = band; k < band + ACROSS; ++k)
                        for (int j = i * LENGTH; k != l && j < (i + 1) * LENGTH; ++j)
                            if (!take_out(s, cell_at(k, j), only_here_on_line, changed)) return false;
            }
        }
    }
    return true;
}

int cell_on_line(int y, int x) { return cell_index(x, y); }
int cell_on_column(int x, int y) { return cell_index(x, y); }

bool propagate(grid_state& s, bool locked_too) {
    for (;;) {
        if (!fill_singles(s)) return false;
        if (!locked_too) return true;
        bool changed = false;
        std::uint32_t bands = changed_bands, stacks = changed_stacks;
        changed_bands = changed_stacks = 0;
        if (!take_out_locked<BOXES_ACROSS, BOX_W, BOX_H>(s, changed, bands, cell_on_line))
            return false;
        stacks |= changed_stacks;  // what the lines took out
        changed_stacks = 0;
        if (!take_out_locked<BOXES_DOWN, BOX_H, BOX_W>(s, changed, stacks, cell_on_column))
            return false;
        if (!changed) return true;
    }
}

}  // namespace

bool load_state(grid_state& s) {
    if (!tables_built) build_tables();
    start_propagation();
    for (int u = 0; u < UNITS; ++u) add_unit(changed_units, u);
    changed_bands = (std::uint32_t{1} << BOXES_DOWN) - 1;
    changed_stacks = (std::uint32_t{1} << BOXES_ACROSS) - 1;
    bool alive = true;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            int v = board[x][y];
            s.value[cell] = static_cast<unsigned char>(v);
            s.candidates[cell] = v != 0 ? value_bit[v] : candidates_of(x, y);
            if (v == 0 && s.candidates[cell] == 0) alive = false;
            if (v == 0 && single_value(s.candidates[cell])) forced[forced_count++] = cell;
        }
    return alive && propagate(s, true);
}

bool place_and_propagate(grid_state& s, int cell, int v, bool locked_too) {
    start_propagation();
    return fill(s, cell, v) && propagate(s, locked_too);
}

namespace {

int fewest_candidates(const grid_state& s, int& count_out) {
    int best = -1;
    int best_count = SIZE + 1;
    for (int cell = 0; cell < CELLS; ++cell) {
        if (s.value[cell] != 0) continue;
        value_mask m = s.candidates[cell];
        int count = 0;
        for (; m != 0 && count < best_count; m &= m - 1) ++count;
        if (count < best_count) {
            best = cell;
            best_count = count;
            if (count <= 2) break;
        }
    }
    count_out = best_count;
    return best;
}

// The unit and value with the fewest places, if fewer than limit (and at
// least two, as propagation leaves no value with one place open): counts up
// to limit are kept bit-sliced, at_least[k] holding the values seen k + 1
// times or more.
bool fewest_places(const grid_state& s, int limit, branch_choice& choice) {
    int best_unit = -1, best_count = limit;
    value_mask best_value = 0;
    for (int u = 0; u < UNITS; ++u) {
        value_mask at_least[SIZE] = {};
        value_mask placed = 0;
        for (int cell : unit_cells[u]) {
            value_mask m = s.candidates[cell];
            if (s.value[cell] != 0) {
                placed |= m;
                continue;
            }
            for (int k = best_count - 1; k > 0; --k) at_least[k] |= at_least[k - 1] & m;
            at_least[0] |= m;
        }
        for (int k = 1; k < best_count - 1; ++k) {
            value_mask exactly = at_least[k] & ~at_least[k + 1] & ~placed;
            if (exactly) {
                best_unit = u;
                best_count = k + 1;
                best_value = exactly & (~exactly + 1);
                break;
            }
        }
        if (best_count == 2) break;
    }
    if (best_unit < 0) return false;
    choice.count = 0;
    for (int cell : unit_cells[best_unit])
        if (s.value[cell] == 0 && (s.candidates[cell] & best_value)) {
            choice.cell[choice.count] = cell;
            choice.value[choice.count] = lowest_value(best_value);
            ++choice.count;
        }
    return true;
}

}  // namespace

bool choose_branch(const grid_state& s, branch_choice& choice) {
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
