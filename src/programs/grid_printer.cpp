#include "grid_printer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <unistd.h>

#include <cerrno>
#endif

#include "geometries.h"
#include "tuned_copies.h"

// The whole-text rewrite of one-digit grids (grid_printer.h) takes AVX-512's
// byte permutes, in builds that make tuned copies.
#if ZIFRA_TUNED_COPIES
#include <immintrin.h>
#endif

namespace zifra::programs {

namespace {

#if ZIFRA_TUNED_COPIES
bool processor_permutes_bytes() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

const bool permutes_bytes = processor_permutes_bytes();

// Writes the count values (1 to 9, at most 128) into the vectors of text as
// digits, each where digit_bytes marks a byte, from the entry digit_entries
// names for it. The values are read no further than count.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void permute_digits(char* text, const unsigned char* digit_entries,
                                                                   const std::uint64_t* digit_bytes, int vectors,
                                                                   const signed char* values, int count) {
    constexpr int V = 64;
    const __mmask64 low = count >= V ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
    const __mmask64 high = count <= V ? 0 : (__mmask64{1} << (count - V)) - 1;
    const __m512i first = _mm512_maskz_loadu_epi8(low, values), second = _mm512_maskz_loadu_epi8(high, values + V);
    const __m512i zero_digit = _mm512_set1_epi8('0');
    for (int k = 0; k < vectors; ++k) {
        const __m512i entries = _mm512_load_si512(digit_entries + V * k);
        const __m512i digits = _mm512_permutex2var_epi8(first, entries, second);
        __m512i* at = reinterpret_cast<__m512i*>(text + V * k);
        _mm512_store_si512(at, _mm512_mask_add_epi8(_mm512_load_si512(at), digit_bytes[k], digits, zero_digit));
    }
}
#endif

// The text of each value in either format, "%3d" or "%d " (0 <= v <= 99),
// made by the compiler: copying it costs less than converting each number.
struct number_text {
    char bytes[4];
    int length;
};

template <int SIZE>
struct number_texts {
    number_text padded[SIZE + 1] = {}, spaced[SIZE + 1] = {};

    constexpr number_texts() {
        for (int v = 0; v <= SIZE; ++v) {
            char tens = static_cast<char>('0' + v / 10), ones = static_cast<char>('0' + v % 10);
            padded[v] = {{' ', v >= 10 ? tens : ' ', ones, 0}, 3};
            spaced[v] = v >= 10 ? number_text{{tens, ones, ' ', 0}, 3} : number_text{{ones, ' ', 0, 0}, 2};
        }
    }
};

template <int SIZE>
inline constexpr number_texts<SIZE> number_texts_of{};

template <int SIZE>
const number_text* texts_for(bool unformatted) {
    return unformatted ? number_texts_of<SIZE>.spaced : number_texts_of<SIZE>.padded;
}

// Flushes what the stream holds; false when anything written to it so far
// was lost.
bool flush_stream() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

bool write_through_stream(const char* from, const char* end) {
    std::fwrite(from, 1, static_cast<std::size_t>(end - from), stdout);
    return flush_stream();
}

}  // namespace

// Whether every number takes the same columns: "%3d" always, "%d " while
// values have one digit.
template <class G>
bool grid_printer<G>::same_widths() const {
    return !unformatted_ || SIZE < 10;
}

// The text of the whole grid, formatted here rather than by a formatted
// output call per number, which would cost more than the search on easy
// grids; returns its end.
template <class G>
char* grid_printer<G>::format_grid(char* out, const grid& cells) const {
    const number_text* texts = texts_for<SIZE>(unformatted_);
    // Where every number takes the same columns, each one's place is known
    // without the one before it.
    bool fixed = same_widths();
    int width = texts[0].length;
    for (int y = 0; y < SIZE; ++y) {
        if (fixed) {
            for (int x = 0; x < SIZE; ++x)  // the grid buffer has room past the end
                std::memcpy(out + width * x, texts[cells[x][y]].bytes, sizeof texts[0].bytes);
            out += width * SIZE;
        } else {
            for (int x = 0; x < SIZE; ++x) {
                const number_text& t = texts[cells[x][y]];
                std::memcpy(out, t.bytes, sizeof t.bytes);
                out += t.length;
            }
        }
        *out++ = '\n';
    }
    *out++ = '\n';
    return out;
}

#ifdef __GLIBC__
// A grid goes straight to the file, as the flush after it would send it at
// once all the same: copying it into the stream's buffer first cost a
// tenth of the instructions of a puzzle with many solutions. A grid that
// follows what the stream still holds (a banner) goes out with it through
// the stream, in one write as before.
template <class G>
bool grid_printer<G>::write_grid(const char* from, const char* end) {
    if (stdout->_IO_write_ptr != stdout->_IO_write_base) {
        failed_ = failed_ || !write_through_stream(from, end);
        return !failed_;
    }
    int file = fileno(stdout);
    while (from < end) {
        ssize_t written = write(file, from, static_cast<std::size_t>(end - from));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            return false;
        }
        from += written;
    }
    return true;
}
#else
template <class G>
bool grid_printer<G>::write_grid(const char* from, const char* end) {
    failed_ = failed_ || !write_through_stream(from, end);
    return !failed_;
}
#endif

template <class G>
bool grid_printer<G>::print_grid(const grid& cells) {
    char* end = format_grid(grid_text, cells);
    return write_grid(grid_text, end);
}

template <class G>
void grid_printer<G>::start_solutions(const grid& cells, const cell_position* open, int count) {
    open_cells = open;
    open_count_ = count;
    if (!same_widths()) {
        std::memcpy(solution_cells, cells, sizeof solution_cells);
        return;
    }
    number_width = unformatted_ ? 2 : 3;
    solution_end = format_grid(solution_text, cells);
    // Each number's last two columns are rewritten: before them a "%3d"
    // number has a blank in every grid.
    constexpr bool ONE_DIGIT = SIZE < 10;
    for (int j = 0; j < count; ++j)
        solution_offsets[j] = open[j].y * (number_width * SIZE + 1) + open[j].x * number_width + number_width - 2 +
                              (ONE_DIGIT && !unformatted_);
#if ZIFRA_TUNED_COPIES
    if constexpr (ONE_DIGIT) {
        static_assert(CELLS <= 128, "an entry is one of two vectors' bytes");
        permutes = permutes_bytes;
        this->reads_same_ = !permutes;
        if (!permutes) return;
        std::memset(solution_end, 0, static_cast<std::size_t>(solution_text + sizeof solution_text - solution_end));
        std::memset(digit_entries, 0, sizeof digit_entries);
        std::memset(digit_bytes, 0, sizeof digit_bytes);
        for (int j = 0; j < count; ++j) {
            int at = solution_offsets[j];
            digit_entries[at / TEXT_VECTOR][at % TEXT_VECTOR] = static_cast<unsigned char>(j);
            digit_bytes[at / TEXT_VECTOR] |= std::uint64_t{1} << (at % TEXT_VECTOR);
        }
    }
#endif
}

template <class G>
bool grid_printer<G>::take_solution(const signed char* values, int same) {
    if (!same_widths()) {
        for (int j = 0; j < open_count_; ++j) solution_cells[open_cells[j].x][open_cells[j].y] = values[j];
        return print_grid(solution_cells);
    }
    if constexpr (SIZE < 10) {
#if ZIFRA_TUNED_COPIES
        if (permutes) {
            const int vectors = static_cast<int>((solution_end - solution_text + TEXT_VECTOR - 1) / TEXT_VECTOR);
            permute_digits(solution_text, &digit_entries[0][0], digit_bytes, vectors, values, open_count_);
            return write_grid(solution_text, solution_end);
        }
#endif
        // Eight values become digits in one addition (no value carries
        // into the next byte), each then stored at its place.
        static_assert(std::endian::native == std::endian::little, "the first value is the word's low byte");
        int j = same;
        for (; j + 8 <= open_count_; j += 8) {
            std::uint64_t digits;
            std::memcpy(&digits, values + j, sizeof digits);
            digits += 0x3030303030303030u;
            for (int k = 0; k < 8; ++k) solution_text[solution_offsets[j + k]] = static_cast<char>(digits >> 8 * k);
        }
        for (; j < open_count_; ++j) solution_text[solution_offsets[j]] = static_cast<char>('0' + values[j]);
        return write_grid(solution_text, solution_end);
    }
    const number_text* texts = texts_for<SIZE>(unformatted_);
    int skipped = number_width - 2;
    for (int j = same; j < open_count_; ++j)
        std::memcpy(solution_text + solution_offsets[j], texts[values[j]].bytes + skipped, 2);
    return write_grid(solution_text, solution_end);
}

#define ZIFRA_INSTANTIATE(G) template class grid_printer<G>;
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::programs
