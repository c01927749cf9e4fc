// The count's walk where it keeps to cells of one value (dense, see
// count_branch), on the open cells alone: read once out of the bands into
// one word a value, bit j for the j-th open cell in band and cell order,
// with each open cell's open peers as a word. A state is then ten words,
// not a band_state's 39, and a fill clears its value's places with one
// word operation instead of one for each band, and looks at one word a
// value, not three.
//
// The walk is the count's own: the same cell chosen at each step (the
// first with two values, else the first of fewest), the values in the same
// order, the same fills (cells left with one value find the same fixed
// point, or the same dead end, in whatever order they are filled), and so
// the same solutions, branches and dead ends, counted as it goes. Where the
// count would look further (at a step where dead ends have caught up with
// the solutions) the walk gives up, and the count walks that branch again
// on its bands.
//
// The search's walk numbers the open cells in list order instead and
// branches at the first one open, so that it holds the branch's solutions
// in list order: the rows need no sort, only a merge with those held
// before and after the walk (held_solutions::start_run). It meets more
// dead ends than the count's choice (about a tenth more instructions in
// the walk on serg-multi), which the sort it spares more than pays for.
//
// A branch met again in the same walk, its open cells and their values as
// before, is counted as it was the first time (band_work::memo), when the
// count would walk it the same way again; the search in list order holds
// its solutions again, those cells as they were and the others as they are
// filled now. Where a grid's open cells fall into parts that do not touch,
// each part is met again under every way of the parts before it.
//
// Part of band_engine.cpp, within its build's namespace, for each build.

// Up to 63 open cells, so that no word's shift reaches 64.
constexpr int MOST_OPEN_CELLS = 63;

struct open_cells {
    std::uint64_t open;
    std::uint64_t places[VALUES];  // of the open cells, those that may take each value
};

struct open_cells_walk {
    explicit open_cells_walk(band_work& work) : w(work), number(++work.open_walks) {}
    band_work& w;
    std::uint64_t number;
    bool gave_up = false;
    long long lowest = 0;  // of the steps branched at, the least of solutions less dead ends counted
    std::uint64_t peers[MOST_OPEN_CELLS];  // each open cell's open peers
    unsigned char entry[MOST_OPEN_CELLS];  // in a search, each open cell's list entry
    // In a search, the solution being filled, as a held row: the walk
    // writes its fills here in list order, so that a solution is held by a
    // copy of the row instead of a gather out of filled_values.
    alignas(CHUNK_BYTES) signed char row[held_solutions<G>::ROW];
};

// The bits of word where mask holds one, side by side from bit 0.
inline std::uint64_t gather_bits(band word, band mask) {
#ifdef ZIFRA_BANDS_BUILD_TUNED
    return _pext_u32(word, mask);
#else
    std::uint64_t gathered = 0;
    for (int k = 0; mask != 0; mask &= mask - 1, ++k) gathered |= std::uint64_t{word >> std::countr_zero(mask) & 1} << k;
    return gathered;
#endif
}

// The open cells that one value or more may take (once), two or more
// (twice) and three or more (thrice).
struct open_coverage {
    std::uint64_t once, twice, thrice;
};

inline open_coverage coverage_of(const open_cells& c) {
    open_coverage n{0, 0, 0};
    for (int v = 0; v < VALUES; ++v) {
        n.thrice |= n.twice & c.places[v];
        n.twice |= n.once & c.places[v];
        n.once |= c.places[v];
    }
    return n;
}

// Fills every open cell left with one value, as fill_naked_singles does;
// false at a dead end, where c is left to be dropped. Otherwise two holds
// the open cells with two values. single holds cells known to be left with
// one value before any look at the values: after a step's fill in a branch
// that had no such cell, those of its peers that had two values and lost
// one, which spares the step its first look. With writes, each fill's
// value goes into the walk's row, for the solutions that are held.
template <bool writes = false>
inline bool settle_open_cells(open_cells_walk& walk, open_cells& c, std::uint64_t& two, std::uint64_t single) {
    // The open cells are kept apart from the places, which the fills write
    // by value: in c they would go through memory once a fill.
    std::uint64_t open = c.open;
    for (;;) {
        if (single != 0) {
            // A cell of one value reads it off the value's bits, one word
            // for each bit of the values' numbers, cell by cell, without a
            // look at each value (a branch the processor would mostly guess
            // wrong).
            const std::uint64_t number_bit[4] = {c.places[1] | c.places[3] | c.places[5] | c.places[7],
                                                 c.places[2] | c.places[3] | c.places[6] | c.places[7],
                                                 c.places[4] | c.places[5] | c.places[6] | c.places[7], c.places[8]};
            open &= ~single;
            for (; single != 0; single &= single - 1) {
                int j = std::countr_zero(single);
                int v = static_cast<int>((number_bit[0] >> j & 1) | (number_bit[1] >> j & 1) << 1 |
                                         (number_bit[2] >> j & 1) << 2 | (number_bit[3] >> j & 1) << 3);
                if (!(c.places[v] >> j & 1)) return false;  // a peer filled just now took it
                c.places[v] &= ~walk.peers[j];
                if constexpr (writes) walk.row[walk.entry[j]] = static_cast<signed char>(v + 1);
            }
            if (open == 0) {
                c.open = 0;
                return true;
            }
        }
        open_coverage n = coverage_of(c);
        if (open & ~n.once) return false;
        single = open & ~n.twice;
        if (single == 0) {
            c.open = open;
            two = open & n.twice & ~n.thrice;
            return true;
        }
    }
}

// Fills open cell j of a branch with value index v; returns those of its
// peers that had two values (in two) and are left with one.
inline std::uint64_t fill_open_cell(const open_cells_walk& walk, open_cells& c, int j, int v, std::uint64_t two) {
    c.open &= ~(std::uint64_t{1} << j);
    const std::uint64_t lost = c.places[v] & walk.peers[j];
    c.places[v] &= ~walk.peers[j];
    return lost & two;
}

// The cell to branch at, as choose_cell takes it: the first with two
// values, else the first of fewest.
inline int choose_open_cell(const open_cells& c, std::uint64_t two) {
    if (two != 0) return std::countr_zero(two);
    int best = VALUES + 1, j = 0;
    for (std::uint64_t m = c.open; m != 0; m &= m - 1) {
        int k = std::countr_zero(m), count = 0;
        for (int v = 0; v < VALUES; ++v) count += static_cast<int>(c.places[v] >> k & 1);
        if (count < best) {
            best = count;
            j = k;
        }
    }
    return j;
}

// The slot of the branch c in the table of branches met, and its key
// there: each value's open places. The words are folded by rotations,
// each value's by its own, and mixed by one multiply at the end: a
// multiply a word cost more than the table's misses it saved.
inline open_cells_memo& memo_slot(band_work& w, const open_cells& c, std::uint64_t (&key)[VALUES]) {
    std::uint64_t hash = c.open;
    for (int v = 0; v < VALUES; ++v) {
        key[v] = c.places[v] & c.open;
        hash ^= std::rotl(key[v], 7 * (v + 1));
    }
    hash *= 0x9E3779B97F4A7C15u;
    return w.memo[hash >> (64 - OPEN_CELLS_MEMO_BITS)];
}

// Whether the slot holds branch c as this walk met it before.
inline bool met_before(const open_cells_memo& memo, const open_cells_walk& walk, const open_cells& c,
                       const std::uint64_t (&key)[VALUES]) {
    if (memo.walk != walk.number || memo.open != c.open) return false;
    // Word by word, without a call: the slots that get this far mostly hold the branch.
    std::uint64_t differ = 0;
    for (int v = 0; v < VALUES; ++v) differ |= memo.places[v] ^ key[v];
    return differ == 0;
}

// Takes the next branch's places into the table of branches met, empty;
// the token tells, once the branch is done, whether a branch below it has
// taken the slot since.
inline std::uint64_t start_memo(band_work& w, open_cells_memo& memo, const open_cells& c,
                                const std::uint64_t (&key)[VALUES]) {
    const std::uint64_t token = ++w.memo_tokens;
    memo.walk = 0;
    memo.token = token;
    memo.open = c.open;
    std::memcpy(memo.places, key, sizeof key);
    return token;
}

// The table is cleared at its first use, so that a solver that never walks
// a dense branch never touches its memory.
inline void clear_memo_once(band_work& w) {
    if (w.memo_cleared) return;
    for (open_cells_memo& memo : w.memo) memo.walk = 0;
    w.memo_cleared = true;
}

// count_branch on the open cells; false once the count is done, or when
// the walk gives up (walk.gave_up).
bool count_open_cells(open_cells_walk& walk, open_cells& c, std::uint64_t two) {
    band_work& w = walk.w;
    if (c.open == 0) {
        ++w.counted;  // two or more before, so not the first
        return w.counted < w.count_limit;
    }
    if (!(w.counted >= 2 && w.dead_ends < w.counted)) {
        walk.gave_up = true;
        return false;
    }
    // A branch met before is counted as it was, where the count would walk
    // it the same way all through: dense at every step, and neither at the
    // limit nor past the bound of branches before its end.
    std::uint64_t key[VALUES];
    open_cells_memo& memo = memo_slot(w, c, key);
    const long long ahead = w.counted - w.dead_ends;
    if (met_before(memo, walk, c, key) && ahead + memo.lowest > 0 && w.counted + memo.solutions < w.count_limit &&
        w.branches + memo.branches <= w.most_branches) {
        w.counted += memo.solutions;
        w.branches += memo.branches;
        w.dead_ends += memo.dead_ends;
        walk.lowest = std::min(walk.lowest, ahead + memo.lowest);
        return true;
    }
    const std::uint64_t token = start_memo(w, memo, c, key);
    const long long counted = w.counted, branches = w.branches, dead_ends = w.dead_ends, lowest = walk.lowest;
    walk.lowest = ahead;

    int j = choose_open_cell(c, two);
    if (++w.branches > w.most_branches) {
        w.counted = -1;
        return false;
    }
    unsigned values = 0;
    for (int v = 0; v < VALUES; ++v) values |= static_cast<unsigned>(c.places[v] >> j & 1) << v;
    while (values != 0) {
        int v = std::countr_zero(values);
        values &= values - 1;
        open_cells copy;
        open_cells& next = values == 0 ? c : (copy = c);
        const std::uint64_t single = fill_open_cell(walk, next, j, v, two);
        std::uint64_t next_two = 0;
        if (!settle_open_cells(walk, next, next_two, single)) {
            ++w.dead_ends;
            continue;
        }
        if (!count_open_cells(walk, next, next_two)) return false;
    }
    if (memo.token == token) {
        memo.solutions = w.counted - counted;
        memo.branches = w.branches - branches;
        memo.dead_ends = w.dead_ends - dead_ends;
        memo.lowest = walk.lowest - ahead;
        memo.walk = walk.number;
    }
    walk.lowest = std::min(walk.lowest, lowest);
    return true;
}

// Reads the open cells of state s into c and the walk; false where there
// are too many.
inline bool read_open_cells(const band_state& s, open_cells_walk& walk, open_cells& c) {
    int at[BANDS + 1] = {0};
    for (int b = 0; b < BANDS; ++b) at[b + 1] = at[b] + bit_count(s.open[b]);
    if (at[BANDS] > MOST_OPEN_CELLS) return false;
    c.open = (std::uint64_t{1} << at[BANDS]) - 1;
    for (int v = 0; v < VALUES; ++v) {
        c.places[v] = 0;
        for (int b = 0; b < BANDS; ++b) c.places[v] |= gather_bits(s.places[b][v], s.open[b]) << at[b];
    }
    for (int b = 0, j = 0; b < BANDS; ++b)
        for (band m = s.open[b]; m != 0; m &= m - 1, ++j) {
            int i = std::countr_zero(m);
            std::uint64_t peers = 0;
            for (int other = 0; other < BANDS; ++other)
                peers |= gather_bits(other == b ? tables.peers[i] : tables.column_of[i], s.open[other]) << at[other];
            walk.peers[j] = peers;
        }
    return true;
}

// Reads the open cells of state s into c and the walk as read_open_cells
// does, numbered in list order (the search's walk); false where there are
// too many.
inline bool read_open_cells_listed(const band_state& s, open_cells_walk& walk, open_cells& c) {
    band_work& w = walk.w;
    for (int v = 0; v < VALUES; ++v) c.places[v] = 0;
    // Each column's, line's and box's open cells, for the peers.
    std::uint64_t column[G::SIZE] = {}, line[G::SIZE] = {}, box[G::SIZE] = {};
    auto box_of = [](int x, int y) { return y / G::BOX_H * G::BOXES_ACROSS + x / G::BOX_W; };
    int j = 0;
    for (int k = 0; k < w.list_length; ++k) {
        int b = w.list_band[k], i = w.list_bit[k];
        if (!(s.open[b] >> i & 1)) continue;
        if (j == MOST_OPEN_CELLS) return false;
        const std::uint64_t bit = std::uint64_t{1} << j;
        for (unsigned values = values_of(s, b, i); values != 0; values &= values - 1)
            c.places[std::countr_zero(values)] |= bit;
        int x = w.list_cells[k].x, y = w.list_cells[k].y;
        column[x] |= bit;
        line[y] |= bit;
        box[box_of(x, y)] |= bit;
        walk.entry[j] = static_cast<unsigned char>(k);
        ++j;
    }
    c.open = (std::uint64_t{1} << j) - 1;
    for (int t = 0; t < j; ++t) {
        int x = w.list_cells[walk.entry[t]].x, y = w.list_cells[walk.entry[t]].y;
        walk.peers[t] = (column[x] | line[y] | box[box_of(x, y)]) & ~(std::uint64_t{1} << t);
    }
    return true;
}

// Counts the branch of state s on its open cells, as count_branch would,
// into done (count_branch's answer); false where it has too many open
// cells, or gave up, the count then as it was. Not inlined, so that
// count_branch's frame, at every level of the search, stays without the
// walk's peers.
[[gnu::noinline]] bool count_on_open_cells(band_work& w, const band_state& s, bool& done) {
    open_cells_walk walk{w};
    open_cells c;
    if (!read_open_cells(s, walk, c)) return false;
    clear_memo_once(w);
    open_coverage n = coverage_of(c);
    long long counted = w.counted, dead_ends = w.dead_ends, branches = w.branches;
    done = count_open_cells(walk, c, c.open & n.twice & ~n.thrice);
    if (!walk.gave_up) return true;
    w.counted = counted;
    w.dead_ends = dead_ends;
    w.branches = branches;
    return false;
}

// Holds again, after held row first and the n after it, the solutions of a
// branch met before in this walk: each one's entries of the open cells
// open (the branch's) as they were, the others as they are filled now.
void hold_again(open_cells_walk& walk, std::uint64_t open, int first, int n) {
    band_work& w = walk.w;
    held_solutions<G>& held = w.held;
    constexpr int ROW = held_solutions<G>::ROW, WORDS = ROW / 8;
    const signed char* now = walk.row;
    alignas(CHUNK_BYTES) signed char kept[ROW] = {};
    for (; open != 0; open &= open - 1) kept[walk.entry[std::countr_zero(open)]] = -1;
    std::uint64_t now_words[WORDS], kept_words[WORDS];
    std::memcpy(now_words, now, sizeof now_words);
    std::memcpy(kept_words, kept, sizeof kept_words);
    for (int k = 0; k < n; ++k) {
        const signed char* from = held.rows[first + k];
        signed char* to = held.rows[held.count + k];
        for (int i = 0; i < WORDS; ++i) {
            std::uint64_t was;
            std::memcpy(&was, from + 8 * i, sizeof was);
            const std::uint64_t word = (was & kept_words[i]) | (now_words[i] & ~kept_words[i]);
            std::memcpy(to + 8 * i, &word, sizeof word);
        }
    }
}

// hold_branch on the open cells, branching at the first open cell in list
// order, each solution copied from the walk's row, which the fills write,
// into the held rows, in list order; false when the branch gives up as
// hold_branch does, or the walk does (walk.gave_up).
//
// A branch met before in the walk, its open cells and their values as
// before, holds the solutions it held then again (hold_again), where it
// would be walked the same way all through: dense at every step, and
// neither out of placements nor out of room before its end.
bool hold_open_cells(open_cells_walk& walk, open_cells& c, std::uint64_t two) {
    band_work& w = walk.w;
    held_solutions<G>& held = w.held;
    if (!(held.count >= 2 && w.dead_ends < held.count)) {
        walk.gave_up = true;
        return false;
    }
    std::uint64_t key[VALUES];
    open_cells_memo& memo = memo_slot(w, c, key);
    const long long ahead = held.count - w.dead_ends;
    if (met_before(memo, walk, c, key) && ahead + memo.lowest > 0 && held.count + memo.solutions <= held.limit &&
        memo.branches <= w.placements_left) {
        hold_again(walk, c.open, memo.first_held, static_cast<int>(memo.solutions));
        held.count += static_cast<int>(memo.solutions);
        w.placements_left -= memo.branches;
        w.dead_ends += memo.dead_ends;
        walk.lowest = std::min(walk.lowest, ahead + memo.lowest);
        return true;
    }
    const std::uint64_t token = start_memo(w, memo, c, key);
    const int first_held = held.count;
    const long long placements_left = w.placements_left, dead_ends = w.dead_ends, lowest = walk.lowest;
    walk.lowest = ahead;

    int j = std::countr_zero(c.open);
    unsigned values = 0;
    for (int v = 0; v < VALUES; ++v) values |= static_cast<unsigned>(c.places[v] >> j & 1) << v;
    while (values != 0) {
        int v = std::countr_zero(values);
        values &= values - 1;
        if (--w.placements_left < 0) return false;  // two or more held, so every placement counts
        open_cells copy;
        open_cells& next = values == 0 ? c : (copy = c);
        const std::uint64_t single = fill_open_cell(walk, next, j, v, two);
        walk.row[walk.entry[j]] = static_cast<signed char>(v + 1);
        std::uint64_t next_two = 0;
        if (!settle_open_cells<true>(walk, next, next_two, single)) {
            ++w.dead_ends;
            continue;
        }
        if (next.open == 0) {
            if (held.full()) return false;
            std::memcpy(held.rows[held.count++], walk.row, sizeof walk.row);
            continue;
        }
        if (!hold_open_cells(walk, next, next_two)) return false;
    }
    if (memo.token == token) {
        memo.first_held = first_held;
        memo.solutions = held.count - first_held;
        memo.branches = placements_left - w.placements_left;
        memo.dead_ends = w.dead_ends - dead_ends;
        memo.lowest = walk.lowest - ahead;
        memo.walk = walk.number;
    }
    walk.lowest = std::min(walk.lowest, lowest);
    return true;
}

// Holds the branch of state s on its open cells, as hold_branch would, into
// done (hold_branch's answer), its solutions a run of rows in list order;
// false where it has too many open cells, or gave up, the branch then as it
// was (solutions held and their runs, placements left, dead ends). The
// walk's row starts as the state's filled cells make it; filled_values
// keeps none of the walk's fills, and the search fills those cells again
// before any solution is read off it with them.
[[gnu::noinline]] bool hold_on_open_cells(band_work& w, const band_state& s, bool& done) {
    open_cells_walk walk{w};
    open_cells c;
    if (!read_open_cells_listed(s, walk, c)) return false;
    read_solution(w, walk.row);
    clear_memo_once(w);
    open_coverage n = coverage_of(c);
    int held = w.held.count;
    long long placements_left = w.placements_left, dead_ends = w.dead_ends;
    const int runs = w.held.runs();
    w.held.start_run();
    done = hold_open_cells(walk, c, c.open & n.twice & ~n.thrice);
    if (!walk.gave_up) return true;
    w.held.count = held;
    w.held.forget_runs_after(runs);
    w.placements_left = placements_left;
    w.dead_ends = dead_ends;
    return false;
}
