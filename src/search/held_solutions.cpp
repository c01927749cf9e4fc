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

// How many values the held solutions of keys a and b share from the first
// on, given that they share those before byte at, where the keys' words
// start: within those words where they differ, else further on in the rows.
template <class G>
int held_solutions<G>::shared_values(const sort_key& a, const sort_key& b, int at, int length) const {
    if (a.word != b.word) return at + std::countl_zero(a.word ^ b.word) / 8;
    for (at += HELD_WORD_BYTES; at < length; at += HELD_WORD_BYTES)
        if (held_word differ = word_at(a.row, at) ^ word_at(b.row, at); differ != 0)
            return at + std::countr_zero(differ) / 8;
    return length;
}

// The solutions are sorted by their first word that tells them apart, held
// beside them, and only solutions that share it are compared further: most
// comparisons then read no row. Each solution after the first is handed on
// with the number of values it shares with the one before it, from which
// the programs' sink writes it over that one.
template <class G>
bool held_solutions<G>::hand_over(solution_sink<G>& sink, int length, long long& handed) {
    int start = first_difference(length);
    for (int i = 0; i < count; ++i)
        sort_keys_[i] = {start < length ? __builtin_bswap64(word_at(i, start)) : 0, i};
    std::sort(sort_keys_, sort_keys_ + count, [this, start, length](const sort_key& a, const sort_key& b) {
        if (a.word != b.word) return a.word < b.word;
        return held_before(a.row, b.row, start + HELD_WORD_BYTES, length);
    });
    for (int i = 0; i < count; ++i) {
        ++handed;
        int row = sort_keys_[i].row;
        int same = i == 0 ? 0 : shared_values(sort_keys_[i - 1], sort_keys_[i], start, length);
        if (!sink.take_solution(rows[row], same)) return false;
    }
    return true;
}

#define ZIFRA_INSTANTIATE(G) template class held_solutions<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
