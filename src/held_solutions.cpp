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
    for (int i = 0; i < held_count; ++i) {
        ++solution_count;
        print_solution(held[sort_keys[i].row]);
    }
}

ZIFRA_CORE_END
