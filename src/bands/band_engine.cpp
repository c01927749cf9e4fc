// The 9x9 solver: deduction, the search in list order and the count, on the
// grid as each value's places band by band (band_layout.h draws the words).
//
// Filling a cell clears its peers with a handful of word operations, and
// the rules that look at a whole unit look at a word: a line is nine bits
// of a band, a box three runs of three, a column one bit of each of its
// three lines in each band.
//
// Deduction places only what the two singles rules force; where a solution
// exists they force the same values in any order, and they complete a grid
// only when it has one solution, so the verdict "determined" is taken from
// those two rules alone, here applied to whole words. The search's
// solutions come out in list order, as the general search gives them: a
// branch is searched as a whole first, its solutions held back and put in
// list order (merged where the walk on open cells held them in runs in
// that order, else sorted), and only a branch with too many is walked in
// list order. Cells filled before that are the same in every solution, so
// list order runs over the cells still open. The count needs no order and
// holds nothing: it walks fewest ways first and only counts.
//
// The file is compiled twice (band_engine.h): plain_bands for any x86-64
// processor, and where the build allows, tuned_bands for processors with
// AVX2, BMI1, BMI2 and POPCNT (ZIFRA_BANDS_BUILD_TUNED, band_engine_tuned.cpp),
// which do the same work in fewer instructions. Both work on the same
// band_work (band_state.h).
//
// Glossary: s is a search state, w the solver's band_work, b a band, i a
// cell's bit in its band, v a value index (value - 1).
#include "band_engine.h"

#if !defined(ZIFRA_BANDS_BUILD_TUNED) || ZIFRA_TUNED_COPIES

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#ifdef ZIFRA_BANDS_BUILD_TUNED
#include <immintrin.h>
#include <smmintrin.h>
#include <tmmintrin.h>
#endif
#endif

#include "core_assert.h"

// The functions from here on are compiled for the tuned build's processors;
// those of the headers above stay as every build has them, since the linker
// keeps one copy of each.
#ifdef ZIFRA_BANDS_BUILD_TUNED
#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif
#endif

namespace zifra::core::bands {

#ifdef ZIFRA_BANDS_BUILD_TUNED
namespace tuned_bands {
#else
namespace plain_bands {
#endif

namespace {

#ifdef __SSE2__
// Four of a band's value lanes as one vector, and what the solver does
// with them. (Eight lanes at once with AVX2 cost more time than they saved
// on the processors measured, which split them in two.)
struct quad {
    using vec = __m128i;
    using lanes = band __attribute__((vector_size(16)));  // vec with operators on each lane
    static constexpr int LANES = 4;
    static vec load(const band* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(band* p, vec x) { _mm_store_si128(reinterpret_cast<__m128i*>(p), x); }
    static vec all(band w) { return _mm_set1_epi32(static_cast<int>(w)); }
    static vec minus(vec a, vec b) { return _mm_sub_epi32(a, b); }
    static vec minus_one(vec x) { return minus(x, all(1)); }
    static vec equal(vec a, vec b) { return _mm_cmpeq_epi32(a, b); }
    template <int n> static vec down(vec x) { return _mm_srli_epi32(x, n); }
    template <int n> static vec up(vec x) { return _mm_slli_epi32(x, n); }
    static unsigned lanes_of(vec mask) { return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(mask))); }
    // The lanes where a or b is bit alone, when both hold bit wherever
    // either does. The tuned build compares the smaller of the two (SSE4.1),
    // which is bit exactly where one of them is.
    static vec either_is(vec a, vec b, vec bit) {
#ifdef ZIFRA_BANDS_BUILD_TUNED
        return equal(_mm_min_epu32(a, b), bit);
#else
        return equal(a, bit) | equal(b, bit);
#endif
    }
};
#endif

#ifdef __SSE2__
// For each lane of a vector, the mask of that lane alone.
alignas(16) constexpr band lane_masks[quad::LANES][quad::LANES] = {
    {~band{0}, 0, 0, 0}, {0, ~band{0}, 0, 0}, {0, 0, ~band{0}, 0}, {0, 0, 0, ~band{0}}};
#endif

// Whether every cell is filled: a grid filled is a solution (see band_rules).
bool is_filled(const band_state& s) { return (s.open[0] | s.open[1] | s.open[2]) == 0; }

constexpr unsigned EVERY_BAND = 7;

// Fills cell i of band b with value v: the cell leaves every other value's
// places, and v leaves the cell's peers, in its band and down its column.
// With marks, the values whose places changed are marked in w.changed_places,
// for the crossings to look at them again: v in every band, and the values
// for which the cell was the last place of its triad or of its column in the
// band, since the crossings look at which of those hold places. (A line left
// with one place is not marked: it is found when the value is next looked
// at, and marking it cost more than it found.) A cell known to hold v alone
// (sole_value) has no other value to leave.
template <bool marks = true, bool sole_value = false>
[[gnu::always_inline]] inline void fill_cell(band_work& w, band_state& s, int v, int b, int i) {
    band bit = band{1} << i;
    band* values = s.places[b];
    if constexpr (!sole_value) {
        unsigned emptied = 0;
#ifdef __SSE2__
        // Their places without the cell, four lanes at a time, and those
        // for which it was the last of its triad or column.
        quad::vec cell = quad::all(bit);
        const quad::vec triad = quad::all(tables.triad_of[i]), column = quad::all(tables.column_of[i]);
        for (int first = 0; first < VALUE_LANES; first += quad::LANES) {
            quad::vec p = quad::load(values + first);
            quad::store(values + first, p & ~cell);
            if constexpr (marks) emptied |= quad::lanes_of(quad::either_is(p & triad, p & column, cell)) << first;
        }
#else
        for (int w = 0; w < VALUES; ++w) {
            if constexpr (marks) {
                bool last = (values[w] & tables.triad_of[i]) == bit || (values[w] & tables.column_of[i]) == bit;
                emptied |= unsigned{last} << w;
            }
            values[w] &= ~bit;
        }
#endif
        if constexpr (marks) w.changed_places |= tables.every_third_bit[emptied] << b;
    }
    // The column leaves every band, and v's own band gets the cell back.
    // After the vector writes above, by whole vectors too: a vector read of
    // words just written one by one waits until they reach the cache, and
    // the band is mostly read so soon after (3% faster on top1465 and
    // peer-counts, with 5% more instructions). A cell of one value is
    // written word by word, which measured faster.
    band column = tables.column_of[i];
#ifdef __SSE2__
    if constexpr (!sole_value) {
        const int at = v & -quad::LANES;
        const quad::vec lane_v = quad::load(lane_masks[v % quad::LANES]);
        band* own = values + at;
        quad::store(own, (quad::load(own) & ~(lane_v & quad::all(tables.peers[i]))) | (lane_v & quad::all(bit)));
        const quad::vec column_of_v = lane_v & quad::all(column);
        band* next = s.places[b == BANDS - 1 ? 0 : b + 1] + at;
        band* previous = s.places[b == 0 ? BANDS - 1 : b - 1] + at;
        quad::store(next, quad::load(next) & ~column_of_v);
        quad::store(previous, quad::load(previous) & ~column_of_v);
    } else
#endif
    {
        for (int any = 0; any < BANDS; ++any) s.places[any][v] &= ~column;
        values[v] = (values[v] & ~tables.peers[i]) | bit;
    }
    s.open[b] &= ~bit;
    w.filled_values[BAND_ROW * b + i] = static_cast<signed char>(v + 1);
    if constexpr (marks) w.changed_places |= EVERY_BAND << (3 * v);
}

// Fills the open cells of lone with value v, each found to be its only
// place in a unit, setting filled if it does; false when one of them has
// lost its place to a fill before it. The singles rules look at every value
// again after a fill, so their fills leave no marks; the crossings' do.
template <bool marks = false>
bool fill_lone_places(band_work& w, band_state& s, int v, int b, band lone, bool& filled) {
    for (band m = lone & s.open[b]; m != 0; m &= m - 1) {
        int i = std::countr_zero(m);
        if (!(s.places[b][v] >> i & 1)) return false;
        fill_cell<marks>(w, s, v, b, i);
        filled = true;
    }
    return true;
}

// The lone places of value v by the singles rules, in the bands whose
// places of it changed (bit b of bands) and down every column: a line, a box
// or a column with one place for it. Fills them all, setting filled if it
// does; false when a unit is left without place, or one of them loses its
// place to another.
[[maybe_unused]] bool fill_hidden_singles(band_work& w, band_state& s, int v, unsigned bands, bool& filled) {
    band found[BANDS] = {0, 0, 0};
    for (; bands != 0; bands &= bands - 1) {
        int b = std::countr_zero(bands);
        band word = s.places[b][v];
        for (int k = 0; k < 3; ++k) {
            band line = word & LINE_CELLS << (9 * k), box = word & BOX_CELLS << (3 * k);
            if (line == 0 || box == 0) return false;
            if (one_bit(line)) found[b] |= line;
            if (one_bit(box)) found[b] |= box;
        }
    }
    unsigned once = 0, twice = 0;
    for (int b = 0; b < BANDS; ++b)
        for (int k = 0; k < 3; ++k) {
            unsigned on_line = s.places[b][v] >> (9 * k) & ALL_COLUMNS;
            twice |= once & on_line;
            once |= on_line;
        }
    if (once != ALL_COLUMNS) return false;
    band alone = on_every_line(once & ~twice);
    for (int b = 0; b < BANDS; ++b)
        if (!fill_lone_places(w, s, v, b, found[b] | (s.places[b][v] & alone), filled)) return false;
    return true;
}

// The places of w alone on their line, the three lines at once: each line
// loses its lowest place, and a line left with none had one alone. A line
// without places (a dead end all the same) borrows from the next, which can
// hide a lone place there but never shows a line of two places as one.
// Written once for a band's word and for four of them in vector lanes
// (quad::lanes), whose operators work lane by lane.
constexpr band LOWEST_OF_LINES = on_every_line(1), LOW_EIGHT = on_every_line(0xFF),
               TOP_OF_LINES = on_every_line(0x100);

template <class words>
[[gnu::always_inline]] inline words alone_on_line(words w) {
    words rest = w & (w - LOWEST_OF_LINES);
    words holds_more = (((rest & LOW_EIGHT) + LOW_EIGHT) | rest) & TOP_OF_LINES;
    words lone_lines = (holds_more ^ TOP_OF_LINES) >> 8;
    return w & ((lone_lines << 9) - lone_lines);  // each line's bit over its nine cells
}

#ifdef __SSE2__
// The lone places of every value by the singles rules, into found; the
// values left without place in a column go into failed, and each band's
// values with a lone place into with_lone. The groups of lanes go side by
// side, so that each unit's cells are taken once for all of them.
[[gnu::always_inline]] inline void find_lone_places(const band_state& s, band (&found)[BANDS][VALUE_LANES],
                                                     unsigned& failed, unsigned (&with_lone)[BANDS]) {
    constexpr int GROUPS = VALUE_LANES / quad::LANES;
    using vec = quad::vec;
    const vec zero = quad::all(0), all_columns = quad::all(ALL_COLUMNS);
    vec once[GROUPS], twice[GROUPS];
    for (int j = 0; j < GROUPS; ++j) once[j] = twice[j] = zero;
    for (int b = 0; b < BANDS; ++b)
        for (int j = 0; j < GROUPS; ++j) {
            vec w = quad::load(s.places[b] + quad::LANES * j), f = vec(alone_on_line(quad::lanes(w)));
            auto look = [&]<int k>() {
                vec u = w & quad::all(BOX_CELLS << (3 * k));
                f |= u & quad::equal(u & quad::minus_one(u), zero);  // at most one place
                vec on_line = quad::down<9 * k>(w) & all_columns;
                twice[j] |= once[j] & on_line;
                once[j] |= on_line;
            };
            look.template operator()<0>();
            look.template operator()<1>();
            look.template operator()<2>();
            quad::store(found[b] + quad::LANES * j, f);
        }
    constexpr unsigned ALL_LANES = (1u << quad::LANES) - 1;
    for (int j = 0; j < GROUPS; ++j) {
        int at = quad::LANES * j;
        failed |= (~quad::lanes_of(quad::equal(once[j], all_columns)) & ALL_LANES) << at;  // a column without place
        vec alone = once[j] & ~twice[j];
        alone |= quad::up<9>(alone) | quad::up<18>(alone);
        for (int b = 0; b < BANDS; ++b) {
            vec lone = (quad::load(found[b] + at) | (quad::load(s.places[b] + at) & alone)) & quad::all(s.open[b]);
            quad::store(found[b] + at, lone);
            with_lone[b] |= (~quad::lanes_of(quad::equal(lone, zero)) & ALL_LANES) << at;
        }
    }
}
#endif

// The lone places of every value by the singles rules at once, a value a
// vector lane (the scalar fallback looks at one value after another); fills
// them all, false as fill_hidden_singles. A line or box left without place
// is not looked for here: it leaves the grid unfinished all the same, and
// the search's crossings find it at once, so the vector loop is spared a
// fifth of its work.
bool fill_all_hidden_singles(band_work& w, band_state& s, bool& filled) {
#ifdef __SSE2__
    alignas(16) band found[BANDS][VALUE_LANES];
    unsigned failed = 0, with_lone[BANDS] = {0, 0, 0};  // per band, the values with a lone place
    find_lone_places(s, found, failed, with_lone);
    if (failed & ((1u << VALUES) - 1)) return false;
    for (int b = 0; b < BANDS; ++b)
        for (unsigned values = with_lone[b] & ((1u << VALUES) - 1); values != 0; values &= values - 1) {
            int v = std::countr_zero(values);
            if (!fill_lone_places(w, s, v, b, found[b][v], filled)) return false;
        }
    return true;
#else
    for (int v = 0; v < VALUES; ++v)
        if (!fill_hidden_singles(w, s, v, EVERY_BAND, filled)) return false;
    return true;
#endif
}

// Narrows value v's places by where a band's permutation of triads, a
// column and a box cross, until nothing changes, then fills each line left
// with one open place, setting filled if it does. The permutations are
// looked at first in the bands whose places changed (bit b of bands).
// False when that leaves no solution.
//
// What those fills clear of v's own places seldom narrows it further, so
// they do not bring v back for another look (looking again cost hard
// puzzles an eighth of their instructions); the other values they clear
// the cells of are marked changed as usual.
bool tighten(band_work& w, band_state& s, int v, unsigned bands, bool& filled) {
    // The three words are named, not indexed, so that they stay in registers.
    band w0 = s.places[0][v], w1 = s.places[1][v], w2 = s.places[2][v];
    auto on_permutation = [](band& word) {
#ifdef ZIFRA_BANDS_BUILD_TUNED
        // Each triad's cells gathered on its first, and those nine bits
        // side by side: one instruction for three lookups.
        constexpr band FIRST_OF_TRIADS = on_every_line(0b001001001);
        unsigned triads = _pext_u32(word | word >> 1 | word >> 2, FIRST_OF_TRIADS);
#else
        unsigned triads = unsigned{tables.triads_of_line[word & LINE_CELLS]} |
                          unsigned{tables.triads_of_line[word >> 9 & LINE_CELLS]} << 3 |
                          unsigned{tables.triads_of_line[word >> 18]} << 6;
#endif
        band kept = tables.cells_on_permutation[triads];
        word &= kept;
        return kept != 0;
    };
    if ((bands & 1) && !on_permutation(w0)) return false;
    if ((bands & 2) && !on_permutation(w1)) return false;
    if ((bands & 4) && !on_permutation(w2)) return false;
    for (;;) {
        unsigned c0 = columns_of(w0), c1 = columns_of(w1), c2 = columns_of(w2);
        if ((c0 | c1 | c2) != ALL_COLUMNS) return false;
        unsigned k0 = tables.kept_for_columns[c0 & ~(c1 | c2)], k1 = tables.kept_for_columns[c1 & ~(c0 | c2)],
                 k2 = tables.kept_for_columns[c2 & ~(c0 | c1)];
        if ((k0 | k1 | k2) & MORE_THAN_ONE) return false;
        unsigned a0 = tables.alone_in_box[c0], a1 = tables.alone_in_box[c1], a2 = tables.alone_in_box[c2];
        band n0 = w0 & on_every_line(k0 & ~(a1 | a2)), n1 = w1 & on_every_line(k1 & ~(a0 | a2)),
             n2 = w2 & on_every_line(k2 & ~(a0 | a1));
        // The permutations stand as they are where this leaves the places
        // as they were. Where it does not, all three bands are looked at
        // again: which of them narrowed is a branch the processor mostly
        // guesses wrong, and the look costs less than that.
        if ((n0 == w0) & (n1 == w1) & (n2 == w2)) break;
        bool alive0 = on_permutation(n0), alive1 = on_permutation(n1), alive2 = on_permutation(n2);
        if (!(alive0 && alive1 && alive2)) return false;
        w0 = n0;
        w1 = n1;
        w2 = n2;
    }
    s.places[0][v] = w0;
    s.places[1][v] = w1;
    s.places[2][v] = w2;
    // Each band's lines with one open place are found at once, without a
    // branch per line (which the processor guesses wrong a third of the
    // time); a place a fill in the same band took away leaves its line
    // without any. Written out band by band (1-3% faster on top1465).
#pragma GCC unroll 3
    for (int b = 0; b < BANDS; ++b)
        if (!fill_lone_places<true>(w, s, v, b, alone_on_line(s.places[b][v]), filled)) return false;
    w.changed_places &= ~(EVERY_BAND << (3 * v));
    return true;
}

// The cells of a band that one value or more may take (once), two or more
// (twice) and three or more (thrice).
struct value_coverage {
    band once, twice, thrice;
};

#ifdef __SSE2__
// Of a band's three vectors: lane by lane over the three groups of four
// values, then across the lanes: pairs two apart, then neighbours.
[[gnu::always_inline]] inline value_coverage coverage_of(__m128i a, __m128i b, __m128i c) {
    __m128i a_or_b = _mm_or_si128(a, b), a_and_b = _mm_and_si128(a, b);
    __m128i o = _mm_or_si128(a_or_b, c);
    __m128i t = _mm_or_si128(a_and_b, _mm_and_si128(a_or_b, c));
    __m128i h = _mm_and_si128(a_and_b, c);
    auto fold = [&](auto across) {
        __m128i o2 = across(o), t2 = across(t), h2 = across(h);
        h = _mm_or_si128(_mm_or_si128(h, h2), _mm_or_si128(_mm_and_si128(t, o2), _mm_and_si128(o, t2)));
        t = _mm_or_si128(_mm_or_si128(t, t2), _mm_and_si128(o, o2));
        o = _mm_or_si128(o, o2);
    };
    fold([](__m128i x) { return _mm_shuffle_epi32(x, _MM_SHUFFLE(1, 0, 3, 2)); });
    fold([](__m128i x) { return _mm_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1)); });
    return {static_cast<band>(_mm_cvtsi128_si32(o)), static_cast<band>(_mm_cvtsi128_si32(t)),
            static_cast<band>(_mm_cvtsi128_si32(h))};
}
#endif

[[gnu::always_inline]] inline value_coverage coverage_of(const band* values) {
#ifdef __SSE2__
    return coverage_of(quad::load(values), quad::load(values + quad::LANES), quad::load(values + 2 * quad::LANES));
#else
    value_coverage n{0, 0, 0};
    for (int v = 0; v < VALUES; ++v) {
        n.thrice |= n.twice & values[v];
        n.twice |= n.once & values[v];
        n.once |= values[v];
    }
    return n;
#endif
}

// The values that may go into cell i of band b, bit v for value v, found
// without a branch per value (for the branch choice).
inline unsigned values_of(const band_state& s, int b, int i) {
    const band* values = s.places[b];
    unsigned found = 0;
#ifdef __SSE2__
    quad::vec cell = quad::all(band{1} << i);
    for (int first = 0; first < VALUE_LANES; first += quad::LANES)
        found |= quad::lanes_of(quad::equal(quad::load(values + first) & cell, cell)) << first;
#else
    for (int v = 0; v < VALUES; ++v) found |= (values[v] >> i & 1u) << v;
#endif
    return found;
}

// Fills every open cell left with one value; false when a cell has none.
template <bool marks>
[[gnu::always_inline]] inline bool fill_naked_singles(band_work& w, band_state& s, bool& filled) {
    auto fill_band = [&](int b) __attribute__((always_inline)) {
        value_coverage n = coverage_of(s.places[b]);
        if (s.open[b] & ~n.once) return false;
#ifdef __SSE2__
        // Each cell's one value is found in the vectors the look read, not
        // in the band as the fills before it left it: they write it word by
        // word, and a vector read would wait for those writes to reach the
        // cache. A fill since can only have taken that value, leaving none.
        const quad::vec looked[3] = {quad::load(s.places[b]), quad::load(s.places[b] + quad::LANES),
                                     quad::load(s.places[b] + 2 * quad::LANES)};
#endif
        for (band single = s.open[b] & ~n.twice; single != 0; single &= single - 1) {
            int i = std::countr_zero(single);
#ifdef __SSE2__
            quad::vec cell = quad::all(band{1} << i);
            int v = std::countr_zero(quad::lanes_of(quad::equal(looked[0] & cell, cell)) |
                                     quad::lanes_of(quad::equal(looked[1] & cell, cell)) << quad::LANES |
                                     quad::lanes_of(quad::equal(looked[2] & cell, cell)) << 2 * quad::LANES);
            if (!(s.places[b][v] >> i & 1)) return false;  // a peer filled just now took its value
#else
            int v = 0;
            while (v < VALUES && !(s.places[b][v] >> i & 1)) ++v;
            if (v >= VALUES) return false;  // a peer filled just now took its value
#endif
            fill_cell<marks, true>(w, s, v, b, i);
            filled = true;
        }
        return true;
    };
    // The crossings' copy with each band's look written out, its band a
    // constant: 5% fewer instructions, 3% faster on top1465 and
    // peer-counts. The other rules' copies measured faster left as a loop
    // (serg-multi, 17clue). With vectors the crossings and the singles
    // rules take fill_naked_singles_held instead.
    if constexpr (marks) {
#pragma GCC unroll 3
        for (int b = 0; b < BANDS; ++b)
            if (!fill_band(b)) return false;
    } else {
#pragma GCC unroll 1
        for (int b = 0; b < BANDS; ++b)
            if (!fill_band(b)) return false;
    }
    return true;
}

#ifdef __SSE2__
// Each value's lane, as a band's three vectors of lanes.
struct lane_of_value_table {
    alignas(16) band lanes[VALUES][VALUE_LANES];
};
constexpr lane_of_value_table lane_of_value = [] {
    lane_of_value_table t{};
    for (int v = 0; v < VALUES; ++v) t.lanes[v][v] = ~band{0};
    return t;
}();

// The crossings' and the singles rules' fills of cells left with one
// value, round after round until a round fills none, with the state's
// places held in registers throughout and written back once: a fill
// clears a column in every band, and word by word those writes made the
// next band's vector read wait until they reached the cache. A fill changes each of the nine vectors
// under a mask of its value's lane, so that no vector is picked by the
// value. Marks the filled values as fill_cell does; false when a cell has
// no value left.
[[gnu::always_inline]] inline bool fill_naked_singles_held(band_work& w, band_state& s) {
    using vec = quad::vec;
    constexpr int GROUPS = VALUE_LANES / quad::LANES;
    vec p[BANDS][GROUPS];
    for (int b = 0; b < BANDS; ++b)
        for (int j = 0; j < GROUPS; ++j) p[b][j] = quad::load(s.places[b] + quad::LANES * j);
    auto fill_band = [&]<int b>(band single) __attribute__((always_inline)) {
        constexpr int next = (b + 1) % BANDS, other = (b + 2) % BANDS;
        for (; single != 0; single &= single - 1) {
            int i = std::countr_zero(single);
            band bit = band{1} << i;
            vec cell = quad::all(bit);
            unsigned lanes = quad::lanes_of(quad::equal(p[b][0] & cell, cell)) |
                             quad::lanes_of(quad::equal(p[b][1] & cell, cell)) << quad::LANES |
                             quad::lanes_of(quad::equal(p[b][2] & cell, cell)) << 2 * quad::LANES;
            if (lanes == 0) return false;  // a peer filled just now took its value
            int v = std::countr_zero(lanes);
            const vec column = quad::all(tables.column_of[i]), peers = quad::all(tables.peers[i]);
            for (int j = 0; j < GROUPS; ++j) {
                vec lane = quad::load(lane_of_value.lanes[v] + quad::LANES * j);
                vec column_of_v = lane & column;
                p[next][j] &= ~column_of_v;
                p[other][j] &= ~column_of_v;
                p[b][j] &= ~(lane & peers);
            }
            s.open[b] &= ~bit;
            w.filled_values[BAND_ROW * b + i] = static_cast<signed char>(v + 1);
            w.changed_places |= EVERY_BAND << (3 * v);
        }
        return true;
    };
    // Each round looks at the three bands side by side, before any of its
    // fills: the fills of cells left with one value reach the same state
    // in any order, and a cell a fill leaves with one value waits for the
    // next round.
    while (!is_filled(s)) {
        value_coverage n0 = coverage_of(p[0][0], p[0][1], p[0][2]), n1 = coverage_of(p[1][0], p[1][1], p[1][2]),
                       n2 = coverage_of(p[2][0], p[2][1], p[2][2]);
        // Cells without value and cells of one value are looked for before
        // either is tested, and a round that finds neither ends on one
        // test: with the first tested on its own, the compiler finished
        // the look for the second apart, and spilled half its vectors.
        band none = (s.open[0] & ~n0.once) | (s.open[1] & ~n1.once) | (s.open[2] & ~n2.once);
        band single0 = s.open[0] & ~n0.twice, single1 = s.open[1] & ~n1.twice, single2 = s.open[2] & ~n2.twice;
        if ((none | single0 | single1 | single2) == 0) break;
        if (none != 0) return false;
        if (!fill_band.template operator()<0>(single0) || !fill_band.template operator()<1>(single1) ||
            !fill_band.template operator()<2>(single2))
            return false;
    }
    for (int b = 0; b < BANDS; ++b)
        for (int j = 0; j < GROUPS; ++j) quad::store(s.places[b] + quad::LANES * j, p[b][j]);
    return true;
}
#endif

// The rules a propagation applies besides filling cells left with one
// value: the crossings (tighten), the singles rules alone, or none. Every
// fill takes a value the cell may still have out of its peers, so a grid
// filled this way is a solution whatever the rules; they only find dead
// ends sooner (see hold_branch for when the search drops them).
enum class band_rules { tightening, singles, lone_values };

// Everything that the changed values force by the rules applied; false
// when that leaves no solution. One copy for each of the rules, so that
// the crossings' copy, where the search spends most of its time, carries
// no test of which rules it applies.
template <band_rules applied>
bool settle_by(band_work& w, band_state& s) {
    for (;;) {
        // Cells left with one value are the most common find, and filling
        // them all before looking at the values' units looks at each value
        // once for all of them.
#ifdef __SSE2__
        // The singles rules (the root's settling) take the held fills too:
        // 6% faster on 17clue, the rest alike; the marks they leave are
        // cleared below.
        if constexpr (applied == band_rules::singles || applied == band_rules::tightening) {
            if (!fill_naked_singles_held(w, s)) return false;
        } else
#endif
        for (bool filled = true; filled && !is_filled(s);) {
            filled = false;
            // Only the crossings look at the values that changed; the singles
            // rules look at them all again after every round.
            if (!fill_naked_singles<applied == band_rules::tightening>(w, s, filled)) return false;
        }
        if constexpr (applied == band_rules::singles) {
            w.changed_places = 0;
            if (is_filled(s)) return true;  // nothing left to find
            bool found = false;
            if (!fill_all_hidden_singles(w, s, found)) return false;
            if (!found) return true;
            continue;
        }
        if constexpr (applied == band_rules::lone_values) {
            w.changed_places = 0;
            return true;
        }
        if (w.changed_places == 0 || is_filled(s)) return true;
        // Back to the cells left with one value as soon as a value's
        // crossings fill a cell: the values still marked are looked at once
        // those fills have settled, not once before and again after them.
        // The search reaches the same states, with a tenth fewer
        // instructions on top1465 (4% on 17clue and peer-counts, 0.5% more
        // on serg-multi).
        for (bool filled = false; w.changed_places != 0 && !filled;) {
            int v = std::countr_zero(w.changed_places) / 3;
            unsigned bands = w.changed_places >> (3 * v) & EVERY_BAND;
            w.changed_places &= ~(EVERY_BAND << (3 * v));
            if (!tighten(w, s, v, bands, filled)) return false;
        }
    }
}

bool settle(band_work& w, band_state& s, band_rules applied) {
    switch (applied) {
    case band_rules::tightening: return settle_by<band_rules::tightening>(w, s);
    case band_rules::singles: return settle_by<band_rules::singles>(w, s);
    case band_rules::lone_values: break;
    }
    return settle_by<band_rules::lone_values>(w, s);
}

bool fill_and_settle(band_work& w, band_state& s, int v, int b, int i, band_rules applied) {
    w.changed_places = 0;
    if (applied == band_rules::tightening) {
        fill_cell(w, s, v, b, i);
        return settle_by<band_rules::tightening>(w, s);
    }
    fill_cell<false>(w, s, v, b, i);
    return settle(w, s, applied);
}

// The cells of the board that hold a given, bit SIZE * x + y for cell
// (x, y): the order of cells[x][y], column by column.
struct given_cells {
    std::uint64_t low, high;  // bits 0-63, and 64-80 from bit 0
};

given_cells find_givens(const signed char (&board_cells)[G::SIZE][G::SIZE]) {
    const signed char* cells = &board_cells[0][0];
    given_cells found{0, 0};
#ifdef __SSE2__
    // Sixteen cells a compare; the last of the 81 on its own.
    static_assert(G::CELLS == 5 * 16 + 1);
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t empty[5];
    for (int k = 0; k < 5; ++k) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 16 * k));
        empty[k] = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)));
    }
    found.low = ~(empty[0] | empty[1] << 16 | empty[2] << 32 | empty[3] << 48);
    found.high = (~empty[4] & 0xFFFF) | std::uint64_t{cells[G::CELLS - 1] != 0} << 16;
#else
    for (int k = 0; k < G::CELLS; ++k)
        if (cells[k] != 0) (k < 64 ? found.low : found.high) |= std::uint64_t{1} << (k % 64);
#endif
    return found;
}

// Loads the givens of the board's cells into s, column by column; the
// first that has lost its place to one loaded before it clashes with it,
// and goes into clash (the rest are then not loaded). Returns the number
// of open cells, or -1 on a clash.
int load_places(band_work& w, band_state& s, const signed char (&cells)[G::SIZE][G::SIZE], deduction_outcome& clash) {
    for (int b = 0; b < BANDS; ++b) {
        s.open[b] = ALL_CELLS;
        for (int v = 0; v < VALUE_LANES; ++v) s.places[b][v] = v < VALUES ? ALL_CELLS : 0;
    }
    w.changed_places = 0;
    given_cells givens = find_givens(cells);
    int open = G::CELLS - bit_count(givens.low) - bit_count(givens.high);
    for (int half = 0; half < 2; ++half)
        for (std::uint64_t m = half == 0 ? givens.low : givens.high; m != 0; m &= m - 1) {
            int k = 64 * half + std::countr_zero(m);
            int x = k / G::SIZE, y = k % G::SIZE, v = cells[x][y] - 1;
            ZIFRA_ASSERT(v >= 0 && v < VALUES);
            int b = y / BAND_LINES, i = bit_in_band(x, y);
            if (!(s.places[b][v] >> i & 1)) {
                clash = {deduction_outcome::clash, x, y, v + 1};
                return -1;
            }
            fill_cell<false>(w, s, v, b, i);  // the rules look at every value after loading
        }
    return open;
}

// Every cell's value in filled_values into cells: a filled cell's value,
// and for an open one the value it held last, if any. Unrolled, each
// cell's two places are constants.
void copy_filled_values(const band_work& w, signed char (&board_cells)[G::SIZE][G::SIZE]) {
    signed char* cells = &board_cells[0][0];
    for (int b = 0; b < BANDS; ++b)
#pragma GCC unroll 27
        for (int i = 0; i < BAND_CELLS; ++i)
            cells[tables.board_at[i] + BAND_LINES * b] = w.filled_values[BAND_ROW * b + i];
}

// The same, each cell y * SIZE + x, as a count keeps its first solution.
void copy_filled_by_lines(const band_work& w, signed char* cells) {
    for (int y = 0; y < G::SIZE; ++y)
        for (int x = 0; x < G::SIZE; ++x)
            cells[G::SIZE * y + x] = w.filled_values[BAND_ROW * (y / BAND_LINES) + bit_in_band(x, y)];
}

// The search in list order.

// The list entries of the state just solved, as a held row
// (held_solutions.h), one entry at a time.
void read_entries(const band_work& w, signed char* row) {
    held_solutions<G>::pad_row(row, w.list_length);
#pragma GCC unroll 4
    for (int k = 0; k < w.list_length; ++k) row[k] = w.filled_values[w.list_digit[k]];
}

#ifdef ZIFRA_BANDS_BUILD_TUNED
// The tuned build reads a solution two chunks of sixteen entries at a time:
// each pair of chunks of the row gathers its bytes from every chunk of
// filled_values, taken into both halves of a vector, with a byte shuffle
// (AVX2, which shuffles each half on its own), by controls made for the
// list. A control byte of 0x80 takes nothing, so the row is zero past the
// list, as held rows are padded. Making the controls costs as much as
// reading a few solutions entry by entry, so the first solution of a
// search is read so, and the controls are made for the second.
constexpr char TAKES_NOTHING = static_cast<char>(0x80);
constexpr int PAIR_BYTES = 2 * CHUNK_BYTES;
static_assert(ROW_CHUNKS % 2 == 0, "a row is read in whole pairs of chunks");

void make_gather_controls(band_work& w) {
    w.row_pairs = (w.list_length + PAIR_BYTES - 1) / PAIR_BYTES;
    std::memset(w.gather_controls, TAKES_NOTHING, sizeof w.gather_controls[0] * static_cast<unsigned>(w.row_pairs));
    for (int k = 0; k < w.list_length; ++k) {
        int from = w.list_digit[k];
        w.gather_controls[k / PAIR_BYTES][from / CHUNK_BYTES][k % PAIR_BYTES] = static_cast<char>(from % CHUNK_BYTES);
    }
}

void read_solution(band_work& w, signed char* row) {
    if (++w.solutions_read == 1) {
        read_entries(w, row);
        return;
    }
    if (w.solutions_read == 2) make_gather_controls(w);
    __m256i from[VALUE_CHUNKS];
    for (int c = 0; c < VALUE_CHUNKS; ++c)
        from[c] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(w.filled_values) + c));
    for (int c = 0; c < w.row_pairs; ++c) {  // the controls unaligned: band_work has a chunk's alignment
        const auto* controls = reinterpret_cast<const __m256i*>(w.gather_controls[c]);
        __m256i gathered = _mm256_shuffle_epi8(from[0], _mm256_loadu_si256(controls));
        for (int f = 1; f < VALUE_CHUNKS; ++f)
            gathered = _mm256_or_si256(gathered, _mm256_shuffle_epi8(from[f], _mm256_loadu_si256(controls + f)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + PAIR_BYTES * c), gathered);
    }
}
#else
void read_solution(band_work& w, signed char* row) { read_entries(w, row); }
#endif

// Hands the solution just found to the sink; false when it asks to stop.
bool hand_leaf(band_work& w) {
    signed char row[held_solutions<G>::ROW];
    read_solution(w, row);
    ++w.handed;
    return w.sink->take_solution(row, 0);
}

// In the tuned build the columns' open cells are counted once for all the
// cells looked at (open_down), four bits a column.
struct column_counts {
    std::uint64_t open_down = 0;
};

column_counts count_columns([[maybe_unused]] const band_state& s) {
    column_counts c;
#ifdef ZIFRA_BANDS_BUILD_TUNED
    constexpr std::uint64_t NIBBLE_STARTS = 0x111111111;  // a column's bit to the low bit of its four
    for (int b = 0; b < BANDS; ++b)
        for (int k = 0; k < BAND_LINES; ++k) c.open_down += _pdep_u64(s.open[b] >> (9 * k) & LINE_CELLS, NIBBLE_STARTS);
#endif
    return c;
}

// The open cells of cell i's line, box and column, those in two of them
// twice: counted side by side in one word, the line's nine at bits 0-8, the
// box's as they lie in the band from bit 9, the column's nine (one bit of
// each line of each band) from bit 36, or in the tuned build the column's
// from c.
int reach(const band_state& s, [[maybe_unused]] const column_counts& c, int b, int i) {
    int x = tables.column_at[i];
    band line = s.open[b] >> tables.line_start[i] & LINE_CELLS, box = s.open[b] & tables.box_of[i];
#ifdef ZIFRA_BANDS_BUILD_TUNED
    return bit_count(line | std::uint64_t{box} << 9) + static_cast<int>(c.open_down >> (4 * x) & 15);
#else
    band down = (s.open[0] >> x & COLUMN_CELLS) | (s.open[1] >> x & COLUMN_CELLS) << 1 |
                (s.open[2] >> x & COLUMN_CELLS) << 2;
    return bit_count(line | std::uint64_t{box} << 9 | std::uint64_t{down} << 36);
#endif
}

// The fewest ways on: of the open cells with two values, the one whose
// units hold the most open cells, as its value leaves the most peers (this
// halves the search on hard grids against taking the first), or with
// first_two the first of them; without such a cell, one with fewest values.
// False when every cell is filled.
bool choose_cell(const band_state& s, bool first_two, int& b_out, int& i_out) {
    band two[BANDS];
    bool any_two = false;
    for (int b = 0; b < BANDS; ++b) {
        value_coverage n = coverage_of(s.places[b]);
        two[b] = s.open[b] & n.twice & ~n.thrice;
        if (first_two && two[b] != 0) {
            b_out = b;
            i_out = std::countr_zero(two[b]);
            return true;
        }
        any_two |= two[b] != 0;
    }
    if (any_two) {
        // The reach above the cell's place, and that place counted down,
        // so that the greatest key is the first cell of the greatest reach,
        // taken without a branch the processor would often guess wrong.
        constexpr int PLACES = 128;
        int best = -1;
        column_counts columns = count_columns(s);
        for (int b = 0; b < BANDS; ++b)
            for (band m = two[b]; m != 0; m &= m - 1) {
                int i = std::countr_zero(m);
                int key = PLACES * reach(s, columns, b, i) + (PLACES - 1 - (32 * b + i));
                best = key > best ? key : best;
            }
        int place = PLACES - 1 - best % PLACES;
        b_out = place / 32;
        i_out = place % 32;
        return true;
    }
    int best = VALUES + 1;
    for (int b = 0; b < BANDS; ++b)
        for (band open = s.open[b]; open != 0; open &= open - 1) {
            int i = std::countr_zero(open);
            int count = bit_count(values_of(s, b, i));
            if (count < best) {
                best = count;
                b_out = b;
                i_out = i;
            }
        }
    return best <= VALUES;
}

#include "open_cells_count.h"

// Searches the branch at depth of the stack, fewest ways first, holding
// its solutions; false when it gives up. The last way is worked out in the
// branch's own state unless keep_state keeps that for the walk in list
// order.
//
// Where a branch's placements mostly lead to solutions (it holds two or
// more, and has met fewer dead ends than that), any rule but filling cells
// left with one value costs more than it saves, and the search drops them
// (with the reach of its cells): that takes a third of serg-multi's
// instructions, while on puzzles of a few hundred solutions among many dead
// ends the crossings stay (dropping them there whenever two solutions were
// held cost up to twice the work).
bool hold_branch(band_work& w, int depth, bool keep_state) {
    band_state& s = w.band_stack[depth];
    int b = 0, i = 0;
    held_solutions<G>& held = w.held;
    bool dense = held.count >= 2 && w.dead_ends < held.count;
    if (dense && !w.open_cells_barred && !is_filled(s)) {
        bool done = false;
        if (hold_on_open_cells(w, s, done)) return done;
        // Given up below: this branch is walked here, and on its bands all through.
        w.open_cells_barred = true;
        bool more = hold_branch(w, depth, keep_state);
        w.open_cells_barred = false;
        return more;
    }
    if (is_filled(s) || !choose_cell(s, dense, b, i)) {
        if (held.full()) return false;
        held.start_run();  // a row of its own: the search's order is not list order
        read_solution(w, held.rows[held.count++]);
        return true;
    }
    for (unsigned values = values_of(s, b, i); values != 0;) {
        int v = std::countr_zero(values);
        values &= values - 1;
        if (held.count > 0 && --w.placements_left < 0) return false;
        int next = values == 0 && !keep_state ? depth : depth + 1;
        if (next != depth) w.band_stack[next] = s;
        band_rules applied = dense ? band_rules::lone_values : band_rules::tightening;
        if (!fill_and_settle(w, w.band_stack[next], v, b, i, applied)) {
            ++w.dead_ends;
            continue;
        }
        if (!hold_branch(w, next, false)) return false;
    }
    return true;
}

// Hands every solution of the branch at depth to the sink in list order,
// from list entry k on: the branch is searched as a whole unless it is the
// first way of a walk already deep in halvings; one that holds too many is
// walked cell by cell in list order. False when the sink asks to stop.
bool walk_in_order(band_work& w, int depth, int k, bool first_way) {
    if (!first_way || halvings_at(depth) < HALVINGS) {
        w.placements_left = w.held.start_holding(halvings_at(depth));
        w.dead_ends = 0;
        if (hold_branch(w, depth, true)) return w.held.hand_over(*w.sink, w.list_length, w.handed);
    }
    const band_state& s = w.band_stack[depth];
    while (k < w.list_length && !(s.open[w.list_band[k]] >> w.list_bit[k] & 1)) ++k;
    if (k == w.list_length) return hand_leaf(w);
    int b = w.list_band[k], i = w.list_bit[k];
    bool first = true;
    for (unsigned values = values_of(s, b, i); values != 0; values &= values - 1) {
        w.band_stack[depth + 1] = s;
        if (fill_and_settle(w, w.band_stack[depth + 1], std::countr_zero(values), b, i, band_rules::tightening)) {
            if (!walk_in_order(w, depth + 1, k + 1, first)) return false;
            first = false;
        }
    }
    return true;
}

// Lists the cells open at the root, column by column, and shows them to the
// sink with the filled cells.
void start_list(band_work& w, board<G>& board) {
    const band_state& root = w.band_stack[0];
    // Every cell is written at the list's end, and only an open one stays.
    w.list_length = 0;
    for (int x = 0; x < G::SIZE; ++x)
        for (int y = 0; y < G::SIZE; ++y) {
            int b = y / BAND_LINES, i = bit_in_band(x, y);
            w.list_cells[w.list_length].x = static_cast<unsigned char>(x);
            w.list_cells[w.list_length].y = static_cast<unsigned char>(y);
            w.list_band[w.list_length] = static_cast<unsigned char>(b);
            w.list_bit[w.list_length] = static_cast<unsigned char>(i);
            w.list_digit[w.list_length] = static_cast<unsigned char>(BAND_ROW * b + i);
            w.list_length += static_cast<int>(root.open[b] >> i & 1);
        }
    w.solutions_read = 0;
    copy_filled_values(w, board.cells);
    for (int k = 0; k < w.list_length; ++k) board.cells[w.list_cells[k].x][w.list_cells[k].y] = 0;
    w.sink->start_solutions(board.cells, w.list_cells, w.list_length);
}

// The count.

// Counts the solutions of the branch at depth, fewest ways first, the last
// way in the branch's own state; false once the count is done: at its
// limit, or past its bound of branches (then counted is -1). The first
// solution goes to first. As in hold_branch, where placements mostly lead
// to solutions the search keeps to filling cells left with one value.
bool count_branch(band_work& w, int depth) {
    band_state& s = w.band_stack[depth];
    int b = 0, i = 0;
    bool dense = w.counted >= 2 && w.dead_ends < w.counted;
    if (dense && !w.open_cells_barred && !is_filled(s)) {
        bool done = false;
        if (count_on_open_cells(w, s, done)) return done;
        // Given up below: this branch is walked here, and on its bands all through.
        w.open_cells_barred = true;
        bool more = count_branch(w, depth);
        w.open_cells_barred = false;
        return more;
    }
    if (is_filled(s) || !choose_cell(s, dense, b, i)) {
        if (w.counted++ == 0) copy_filled_by_lines(w, w.first);
        return w.counted < w.count_limit;
    }
    if (++w.branches > w.most_branches) {
        w.counted = -1;
        return false;
    }
    band_rules applied = dense ? band_rules::lone_values : band_rules::tightening;
    for (unsigned values = values_of(s, b, i); values != 0;) {
        int v = std::countr_zero(values);
        values &= values - 1;
        int next = values == 0 ? depth : depth + 1;
        if (next != depth) w.band_stack[next] = s;
        if (!fill_and_settle(w, w.band_stack[next], v, b, i, applied)) {
            ++w.dead_ends;
            continue;
        }
        if (!count_branch(w, next)) return false;
    }
    return true;
}

}  // namespace

deduction_outcome deduce(band_work& w, board<G>& b) {
    band_state& root = w.band_stack[0];
    deduction_outcome outcome;
    int open = load_places(w, root, b.cells, outcome);
    if (open < 0) return outcome;
    if (open == 0) return {deduction_outcome::no_empty_cell};
    w.root_alive = settle(w, root, band_rules::singles);
    if (!w.root_alive || !is_filled(root)) return {deduction_outcome::open};
    copy_filled_values(w, b.cells);
    return {deduction_outcome::determined};
}

long long search(band_work& w, board<G>& b, solution_sink<G>& sink) {
    w.sink = &sink;
    w.handed = 0;
    w.open_cells_barred = false;
    w.changed_places = (1u << (3 * VALUES)) - 1;
    bool alive = w.root_alive && settle(w, w.band_stack[0], band_rules::tightening);
    start_list(w, b);
    if (alive) walk_in_order(w, 0, 0, false);
    return w.handed;
}

count_result<G> count(band_work& w, const board<G>& b, long long limit, long long most_branches, bool rate) {
    ZIFRA_ASSERT(limit >= 1);
    count_result<G> result;
    band_state& root = w.band_stack[0];
    deduction_outcome clash;
    int open = load_places(w, root, b.cells, clash);
    if (open < 0) return result;  // givens that clash: no solution
    if (open == 0) {
        result.solutions = 1;
        result.singles_complete = true;
        copy_filled_by_lines(w, result.first);
        return result;
    }
    // The singles rules first, rating or not: they look at every value at
    // once, vector lanes side by side, where the crossings would look at
    // each of them in turn. Measured in instructions against the crossings
    // alone: 17clue 2% fewer, serg-multi and top1465 0.3% and 1.5% more.
    if (!settle(w, root, band_rules::singles)) return result;
    if (is_filled(root)) {
        result.solutions = 1;
        result.singles_complete = rate;
        copy_filled_by_lines(w, result.first);
        return result;
    }
    w.changed_places = (1u << (3 * VALUES)) - 1;
    if (!settle(w, root, band_rules::tightening)) return result;
    w.count_limit = limit;
    w.most_branches = most_branches;
    w.counted = 0;
    w.branches = 0;
    w.dead_ends = 0;
    w.open_cells_barred = false;
    w.first = result.first;
    count_branch(w, 0);
    result.solutions = w.counted;
    result.branches = w.branches;
    return result;
}

}  // namespace tuned_bands or plain_bands

}  // namespace zifra::core::bands

#ifdef ZIFRA_BANDS_BUILD_TUNED
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

#endif
