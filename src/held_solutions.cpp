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

ZIFRA_PER_THREAD int held_order[HELD_SOLUTIONS];

// Whether held solution a comes before b in list order.
bool held_before(int a, int b, int length) {
    for (int at = 0; at < length; at += HELD_WORD_BYTES) {
        held_word wa, wb;
        std::memcpy(&wa, held[a] + at, sizeof wa);
        std::memcpy(&wb, held[b] + at, sizeof wb);
        if (wa != wb) return __builtin_bswap64(wa) < __builtin_bswap64(wb);
    }
    return false;
}

}  // namespace

void pad_held_row(signed char* row, int length) {
    for (int j = length; j < HELD_ROW && j % HELD_WORD_BYTES != 0; ++j) row[j] = 0;
}

void print_held(int length) {
    for (int i = 0; i < held_count; ++i) held_order[i] = i;
    std::sort(held_order, held_order + held_count, [length](int a, int b) { return held_before(a, b, length); });
    for (int i = 0; i < held_count; ++i) {
        ++solution_count;
        print_solution(held[held_order[i]]);
    }
}

ZIFRA_CORE_END
