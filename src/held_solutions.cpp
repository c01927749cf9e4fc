#include "held_solutions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "grid_output.h"
#include "search.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD signed char held[HELD_SOLUTIONS][HELD_ROW];
ZIFRA_PER_THREAD int held_count;
ZIFRA_PER_THREAD int held_limit;

namespace {

using held_word = std::uint64_t;
static_assert(sizeof(held_word) == HELD_WORD_BYTES);
static_assert(std::endian::native == std::endian::little, "held words are read byte-swapped");

held_word word_at(int row, int at) {
    held_word w;
    std::memcpy(&w, held[row] + at, sizeof w);
    return w;
}

// Whether held solution a comes before b in list order, by their words from
// byte at on.
bool held_before(int a, int b, int at, int length) {
    for (; at < length; at += HELD_WORD_BYTES) {
        held_word wa = word_at(a, at), wb = word_at(b, at);
        if (wa != wb) return __builtin_bswap64(wa) < __builtin_bswap64(wb);
    }
    return false;
}

// The first byte of the first word in which some held solution differs
// from the first one; length when none does.
int first_difference(int length) {
    int at = length;
    for (int i = 1; i < held_count; ++i)
        for (int w = 0; w < at; w += HELD_WORD_BYTES)
            if (word_at(i, w) != word_at(0, w)) {
                at = w;
                break;
            }
    return at;
}

// A held solution in the sort: its word where the solutions start to
// differ, as a number that orders as the row does.
struct sort_key {
    held_word word;
    int row;
};
ZIFRA_PER_THREAD sort_key sort_keys[HELD_SOLUTIONS];

// How many values the held solutions of keys a and b share from the first
// on, given that they share those before byte at, where the keys' words
// start: within those words where they differ, else further on in the rows.
int shared_values(const sort_key& a, const sort_key& b, int at, int length) {
    if (a.word != b.word) return at + std::countl_zero(a.word ^ b.word) / 8;
    for (at += HELD_WORD_BYTES; at < length; at += HELD_WORD_BYTES)
        if (held_word differ = word_at(a.row, at) ^ word_at(b.row, at); differ != 0)
            return at + std::countr_zero(differ) / 8;
    return length;
}

}  // namespace

void pad_held_row(signed char* row, int length) {
    for (int j = length; j < HELD_ROW && j % HELD_WORD_BYTES != 0; ++j) row[j] = 0;
}

// The solutions are sorted by their first word that tells them apart, held
// beside them, and only solutions that share it are compared further: most
// comparisons then read no row.
void print_held(int length) {
    int start = first_difference(length);
    for (int i = 0; i < held_count; ++i)
        sort_keys[i] = {start < length ? __builtin_bswap64(word_at(i, start)) : 0, i};
    std::sort(sort_keys, sort_keys + held_count, [start, length](const sort_key& a, const sort_key& b) {
        if (a.word != b.word) return a.word < b.word;
        return held_before(a.row, b.row, start + HELD_WORD_BYTES, length);
    });
    // Each solution after the first is written over the one before it, from
    // the first value in which they differ.
    for (int i = 0; i < held_count; ++i) {
        ++solution_count;
        int row = sort_keys[i].row;
        print_next_solution(held[row], i == 0 ? 0 : shared_values(sort_keys[i - 1], sort_keys[i], start, length));
    }
}

ZIFRA_CORE_END
