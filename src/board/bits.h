// The questions the core asks of its masks, named once. Cells, places and
// values are all kept as bits of plain unsigned words; what a bit stands for
// is the business of the word's owner (a value v is bit v + 1 of a
// value_mask, see board.h).
#pragma once

#include <bit>
#include <cstdint>

namespace zifra::core {

// Whether the word holds exactly one bit.
template <typename Word>
constexpr bool one_bit(Word m) {
    return m != 0 && (m & (m - 1)) == 0;
}

// The number of the lowest bit of a word that holds one.
template <typename Word>
constexpr int lowest_bit(Word m) {
    return std::countr_zero(m);
}

// How many bits the word holds. Written out, without branches: the programs
// run on any x86-64, and without a population-count instruction the
// library's version is a function call.
constexpr int bit_count(std::uint32_t m) {
    m = m - ((m >> 1) & 0x55555555u);
    m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
    return static_cast<int>((((m + (m >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

constexpr int bit_count(std::uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555u);
    m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
    return static_cast<int>((((m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * 0x0101010101010101u) >> 56);
}

}  // namespace zifra::core
