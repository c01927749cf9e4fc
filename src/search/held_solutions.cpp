#include "held_solutions.h"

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

// Sorts the n rows of order into list order, given that they share their
// entries before byte at: by the counts of each entry's values, the first
// entry in which they differ first, then each value's rows by the entries
// after it, down to a few rows, which are sorted by comparison. Most rows
// are told apart within two or three entries, where a sort from the last
// byte of a word would count every byte of it; comparisons alone go the way
// the processor cannot guess half of the time (they took a sixth of the
// programs' time on puzzles of many solutions).
template <class G>
void held_solutions<G>::sort_rows(int* order, int n, int at, int length) {
    constexpr int FEW = 12, BUCKETS = G::SIZE + 1;
    for (; at < length; ++at) {
        if (n <= FEW) {
            const int from = at / HELD_WORD_BYTES * HELD_WORD_BYTES;  // the entries before at are the same
            for (int i = 1; i < n; ++i) {
                int row = order[i], j = i;
                for (; j > 0 && held_before(row, order[j - 1], from, length); --j) order[j] = order[j - 1];
                order[j] = row;
            }
            return;
        }
        int counts[BUCKETS] = {};
        for (int i = 0; i < n; ++i) ++counts[rows[order[i]][at]];
        if (counts[rows[order[0]][at]] == n) continue;  // the same value in every row
        int starts[BUCKETS];
        for (int b = 0, sum = 0; b < BUCKETS; ++b) {
            starts[b] = sum;
            sum += counts[b];
        }
        int* spare = spare_order_ + (order - order_);
        for (int i = 0; i < n; ++i) spare[starts[rows[order[i]][at]]++] = order[i];
        std::memcpy(order, spare, sizeof(int) * static_cast<std::size_t>(n));
        for (int b = 0, first = 0; b < BUCKETS; first += counts[b++])
            if (counts[b] > 1) sort_rows(order + first, counts[b], at + 1, length);
        return;
    }
}

// Puts the held rows in list order where they were held in a few runs
// (start_run), each in that order already, by merging neighbouring runs
// two at a time; false, order unchanged, otherwise. The rows stay in place
// where the other run's are merged in before them.
template <class G>
bool held_solutions<G>::merge_runs(int start, int length) {
    if (runs_ == 0 || runs_ > MOST_RUNS || run_starts_[0] != 0) return false;
    int* runs = run_starts_;
    int n = runs_;
    runs[n] = count;
    // Rows are told apart by their word from start first, compared whole,
    // and only where it is the same by the words after it.
    const int key_at = start < ROW - HELD_WORD_BYTES ? start : ROW - HELD_WORD_BYTES;  // the entries before shared
    for (int i = 0; i < count; ++i) keys_[i] = __builtin_bswap64(word_at(i, key_at));
    auto before = [&](int a, int b) {
        return keys_[a] < keys_[b] || (keys_[a] == keys_[b] && held_before(a, b, key_at + HELD_WORD_BYTES, length));
    };
    // The two neighbouring runs of fewest rows are merged first, so that a
    // long run is not passed through once for every few short ones.
    while (n > 1) {
        int r = 0;
        for (int q = 1; q + 1 < n; ++q)
            if (runs[q + 2] - runs[q] < runs[r + 2] - runs[r]) r = q;
        const int first = runs[r], middle = runs[r + 1], end = runs[r + 2];
        int i = first, j = middle, k = first;
        while (i < middle && j < end) spare_order_[k++] = before(order_[j], order_[i]) ? order_[j++] : order_[i++];
        while (i < middle) spare_order_[k++] = order_[i++];
        std::memcpy(order_ + first, spare_order_ + first, sizeof(int) * static_cast<std::size_t>(k - first));
        for (int q = r + 1; q < n; ++q) runs[q] = runs[q + 1];
        --n;
    }
    return true;
}

// The held solutions are put in list order from the first word in which
// they differ. Each solution after the first is handed on with the number
// of values it shares with the one before it, where the sink reads that
// (the programs' sink then writes it over that one).
template <class G>
bool held_solutions<G>::hand_over(solution_sink<G>& sink, int length, long long& handed) {
    int start = first_difference(length);
    for (int i = 0; i < count; ++i) order_[i] = i;
    if (start < length && !merge_runs(start, length)) sort_rows(order_, count, start, length);
    const bool counts_same = sink.reads_same();
    for (int i = 0; i < count; ++i) {
        ++handed;
        int row = order_[i];
        int same = 0;
        if (i > 0 && counts_same) {
            int before = order_[i - 1];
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
