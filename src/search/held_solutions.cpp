#include "held_solutions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "geometries.h"

namespace zifra::core {

static_assert(std::endian::native == std::endian::little, "held words are read byte-swapped");

template <class G>
auto held_solutions<G>::word_at(int row, int at) const -> held_word {
    static_assert(sizeof(held_word) == HELD_WORD_BYTES);
    held_word w;
    std::memcpy(&w, rows[row] + at, sizeof w);
    return w;
}

// Whether held solution a comes before b in list order, by their words from
// byte at on.
template <class G>
bool held_solutions<G>::held_before(int a, int b, int at, int length) const {
    for (; at < length; at += HELD_WORD_BYTES) {
        held_word wa = word_at(a, at), wb = word_at(b, at);
        if (wa != wb) return __builtin_bswap64(wa) < __builtin_bswap64(wb);
    }
    return false;
}

// The first byte of the first word in which some held solution differs
// from the first one; length when none does.
template <class G>
int held_solutions<G>::first_difference(int length) const {
    int at = length;
    for (int i = 1; i < count; ++i)
        for (int w = 0; w < at; w += HELD_WORD_BYTES)
            if (word_at(i, w) != word_at(0, w)) {
                at = w;
                break;
            }
    return at;
}

// Sorts n keys by their words, a byte at a time from the last, each pass a
// count of the values (a byte is a cell's value or the padding's zero);
// bytes that every key shares take no pass. Comparisons between words go
// the way the processor cannot guess half of the time: sorted by them, the
// held solutions took a sixth of the programs' time on puzzles of many
// solutions.
template <class G>
void held_solutions<G>::sort_by_counts(sort_key* keys, int n) {
    held_word differ = 0;
    for (int i = 1; i < n; ++i) differ |= keys[i].word ^ keys[0].word;
    constexpr int BUCKETS = G::SIZE + 1;
    sort_key* from = keys;
    sort_key* to = spare_keys_;
    for (int shift = 0; shift < 64; shift += 8) {
        if ((differ >> shift & 0xFF) == 0) continue;
        int at[BUCKETS] = {};
        for (int i = 0; i < n; ++i) ++at[from[i].word >> shift & 0xFF];
        for (int b = 0, sum = 0; b < BUCKETS; ++b) {
            int count_of_b = at[b];
            at[b] = sum;
            sum += count_of_b;
        }
        for (int i = 0; i < n; ++i) to[at[from[i].word >> shift & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys) std::memcpy(keys, from, sizeof(sort_key) * static_cast<std::size_t>(n));
}

// Sorts n keys into list order, given that their rows share the entries
// before byte at (a word's start): by their words from there, then the
// keys of each run that shares a word by the words after it. A few keys
// are sorted by comparison, which costs less there than the counts.
template <class G>
void held_solutions<G>::sort_from(sort_key* keys, int n, int at, int length) {
    constexpr int COUNTED_FROM = 48;
    for (int i = 0; i < n; ++i) keys[i].word = __builtin_bswap64(word_at(keys[i].row, at));
    if (n < COUNTED_FROM) {
        std::sort(keys, keys + n, [this, at, length](const sort_key& a, const sort_key& b) {
            if (a.word != b.word) return a.word < b.word;
            return held_before(a.row, b.row, at + HELD_WORD_BYTES, length);
        });
        return;
    }
    sort_by_counts(keys, n);
    if (at + HELD_WORD_BYTES >= length) return;
    for (int i = 0; i < n;) {
        int end = i + 1;
        while (end < n && keys[end].word == keys[i].word) ++end;
        if (end - i > 1) sort_from(keys + i, end - i, at + HELD_WORD_BYTES, length);
        i = end;
    }
}

// The held solutions are put in list order from the first word in which
// they differ. Each solution after the first is handed on with the number
// of values it shares with the one before it, from which the programs'
// sink writes it over that one.
template <class G>
bool held_solutions<G>::hand_over(solution_sink<G>& sink, int length, long long& handed) {
    int start = first_difference(length);
    for (int i = 0; i < count; ++i) sort_keys_[i].row = i;
    if (start < length) sort_from(sort_keys_, count, start, length);
    for (int i = 0; i < count; ++i) {
        ++handed;
        int row = sort_keys_[i].row;
        int same = 0;
        if (i > 0) {
            int before = sort_keys_[i - 1].row;
            same = start;
            while (same < length && word_at(before, same) == word_at(row, same)) same += HELD_WORD_BYTES;
            if (same < length) same += std::countr_zero(word_at(before, same) ^ word_at(row, same)) / 8;
        }
        if (!sink.take_solution(rows[row], same)) return false;
    }
    return true;
}

#define ZIFRA_INSTANTIATE(G) template class held_solutions<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
