// Everything a run of the 9x9 solver changes, in one object that its
// band_solver owns, so that two solvers never share a word. Defined once
// for both builds of the functions that work on it (band_engine.h); read
// band_layout.h first for what its words hold.
#pragma once

#include "band_layout.h"
#include "held_solutions.h"
#include "solution_sink.h"

namespace zifra::core::bands {

// One state of the search.
struct band_state {
    // places[b][v]: the cells of band b that hold value index v or may take
    // it; a band's values are a row of vector lanes, the lanes past them
    // empty.
    alignas(16) band places[BANDS][VALUE_LANES];
    band open[BANDS];  // the cells not yet filled
};

// The byte of a cell in filled_values: BAND_ROW bytes a band, cell i of
// band b at BAND_ROW * b + i.
constexpr int BAND_ROW = 28;
constexpr int CHUNK_BYTES = HELD_CHUNK_BYTES;  // filled_values and a held row as a solution is read in
constexpr int VALUE_CHUNKS = (BANDS * BAND_ROW + CHUNK_BYTES - 1) / CHUNK_BYTES;
constexpr int ROW_CHUNKS = held_solutions<G>::ROW / CHUNK_BYTES;

// A branch that the count or the search walked on its open cells
// (open_cells_count.h), as it was found, and what it counted: its
// solutions, branches and dead ends, and of the steps it branched at, the
// least of solutions less dead ends counted before it within the branch
// (lowest, 0 or less), which tells whether the branch would be walked so
// again.
struct open_cells_memo {
    std::uint64_t walk;  // the walk it was found in (0: none), as a branch's cells are numbered by its walk
    std::uint64_t token;  // who wrote it last, so that a branch below one being walked may take its place
    std::uint64_t open, places[VALUES];
    long long solutions, branches, dead_ends, lowest;  // in a search, branches are its placements
    int first_held;  // in a search, the held row of its first solution
};
constexpr int OPEN_CELLS_MEMO_BITS = 10;

struct band_work {
    // One state per level of the search, the root at the bottom; each level
    // fills at least one cell.
    band_state band_stack[G::CELLS + 1];

    // The value each cell took when it was last filled (value, not index):
    // a solution is read off here, not bit by bit from the places. One copy
    // serves every state of the search: a state's filled cells were filled
    // on the way to it, each after any other branch that filled it before,
    // since a branch searched earlier either lies above the cell's fill (and
    // so fills it again below) or was done before that fill.
    alignas(CHUNK_BYTES) signed char filled_values[CHUNK_BYTES * VALUE_CHUNKS];

    // The bands whose places of a value changed since they were last
    // looked at, in what the crossings look at (see fill_cell): bit 3 * v + b
    // for value index v in band b.
    unsigned changed_places = 0;
    bool root_alive = false;  // the singles rules left the root a solution

    // The search in list order. The list: the cells open when it starts,
    // column by column.
    cell_position list_cells[G::CELLS];  // as start_solutions takes them
    unsigned char list_band[G::CELLS], list_bit[G::CELLS];
    unsigned char list_digit[G::CELLS];  // where the entry's value is in filled_values
    int list_length = 0;
    long long placements_left = 0;
    long long dead_ends = 0;  // placements the branch searched as a whole found dead
    held_solutions<G> held;
    solution_sink<G>* sink = nullptr;
    long long handed = 0;  // solutions handed to the sink

    // Reading a solution two chunks at a time (the tuned build): the
    // byte-shuffle controls that gather each pair of chunks of a row from
    // the chunks of filled_values, made at the second solution of a search.
    alignas(CHUNK_BYTES) char gather_controls[(ROW_CHUNKS + 1) / 2][VALUE_CHUNKS][2 * CHUNK_BYTES];
    int row_pairs = 0;  // the pairs of chunks that hold list entries
    long long solutions_read = 0;  // in this search

    // A count.
    long long count_limit = 0;
    long long most_branches = 0;
    long long counted = 0;
    long long branches = 0;
    bool open_cells_barred = false;  // the count walks on its bands alone (see count_branch)
    // The branches walked on open cells, by their state: a grid of several
    // solutions is often two or more parts apart, each part's branches met
    // again under every way of the others.
    // Cleared at the first count, so that a solver that never counts (as
    // the programs' own) never touches its memory.
    open_cells_memo memo[1 << OPEN_CELLS_MEMO_BITS];
    bool memo_cleared = false;
    std::uint64_t open_walks = 0, memo_tokens = 0;
    signed char* first = nullptr;  // where the first solution goes, by cell y * SIZE + x
};

}  // namespace zifra::core::bands
