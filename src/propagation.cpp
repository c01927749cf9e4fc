#include "propagation.h"

grid_state state_stack[CELLS + 1];

namespace {

constexpr int UNITS = 3 * SIZE;
// A cell sees the other cells of its line and column, and those of its box
// outside both.
constexpr int PEERS = 2 * (SIZE - 1) + (SIZE - BOX_W - BOX_H + 1);

int unit_cells[UNITS][SIZE];  // lines, then columns, then boxes
int peers[CELLS][PEERS];
bool tables_built;

void build_tables() {
    for (int i = 0; i < SIZE; ++i)
        for (int j = 0; j < SIZE; ++j) {
            unit_cells[i][j] = cell_index(j, i);
            unit_cells[SIZE + i][j] = cell_index(i, j);
            int x = (i % BOXES_ACROSS) * BOX_W + j % BOX_W;
            int y = (i / BOXES_ACROSS) * BOX_H + j / BOX_W;
            unit_cells[2 * SIZE + i][j] = cell_index(x, y);
        }
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int n = 0;
            for (int py = 0; py < SIZE; ++py)
                for (int px = 0; px < SIZE; ++px) {
                    bool same_box = box_of_x[px] == box_of_x[x] && box_of_y[py] == box_of_y[y];
                    if ((px == x) != (py == y) || (same_box && px != x && py != y))
                        peers[cell_index(x, y)][n++] = cell_index(px, py);
                }
        }
    tables_built = true;
}

int forced[CELLS];  // open cells left with one candidate, to be filled
int forced_count;

// Fills the cell and takes its value out of its peers; false when a peer is
// left without candidate.
bool fill(grid_state& s, int cell, int v) {
    value_mask bit = value_bit[v];
    s.value[cell] = static_cast<unsigned char>(v);
    s.candidates[cell] = bit;
    for (int p : peers[cell]) {
        value_mask m = s.candidates[p];
        if (!(m & bit)) continue;
        m &= ~bit;
        s.candidates[p] = m;
        if (m == 0) return false;
        if (std::has_single_bit(m)) forced[forced_count++] = p;
    }
    return true;
}

bool fill_forced(grid_state& s) {
    while (forced_count > 0) {
        int cell = forced[--forced_count];
        if (s.value[cell] == 0 && !fill(s, cell, lowest_value(s.candidates[cell]))) return false;
    }
    return true;
}

// One sweep over the units: a value without place in a unit fails, a value
// with a single open place is filled there. Sets changed when it filled any.
bool fill_hidden_singles(grid_state& s, bool& changed) {
    for (const int* cells : unit_cells) {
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
            // What was filled since the sweep began may have placed it, or
            // taken its last place.
            int j = 0;
            while (j < SIZE && !(s.candidates[cells[j]] & bit)) ++j;
            if (j == SIZE) return false;
            if (s.value[cells[j]] != 0) continue;
            if (!fill(s, cells[j], lowest_value(bit)) || !fill_forced(s)) return false;
            changed = true;
        }
    }
    return true;
}

bool propagate(grid_state& s) {
    for (;;) {
        if (!fill_forced(s)) return false;
        bool changed = false;
        if (!fill_hidden_singles(s, changed)) return false;
        if (!changed) return true;
    }
}

}  // namespace

bool load_state(grid_state& s) {
    if (!tables_built) build_tables();
    forced_count = 0;
    bool alive = true;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            int cell = cell_index(x, y);
            int v = board[x][y];
            s.value[cell] = static_cast<unsigned char>(v);
            s.candidates[cell] = v != 0 ? value_bit[v] : candidates_of(x, y);
            if (v == 0 && s.candidates[cell] == 0) alive = false;
            if (v == 0 && std::has_single_bit(s.candidates[cell])) forced[forced_count++] = cell;
        }
    return alive && propagate(s);
}

bool place_and_propagate(grid_state& s, int cell, int v) {
    forced_count = 0;
    return fill(s, cell, v) && propagate(s);
}

int fewest_candidates(const grid_state& s) {
    int best = -1;
    int best_count = SIZE + 1;
    for (int cell = 0; cell < CELLS; ++cell) {
        if (s.value[cell] != 0) continue;
        int count = std::popcount(s.candidates[cell]);
        if (count < best_count) {
            best = cell;
            best_count = count;
            if (count <= 2) break;
        }
    }
    return best;
}
