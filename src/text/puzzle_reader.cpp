// The puzzle text, byte by byte. Glossary: y is the data line being read
// (comment and empty lines do not count), x the cell within it.
//
// Bytes reach the parser through two layers:
//   raw bytes    getc on the stream, ended for good by end of file, a read
//                error or the byte 1A (Ctrl-Z), which ends a text everywhere
//   puzzle text  CR LF reads as LF; a CR elsewhere stays; a UTF-8 byte-order
//                mark at the very start is dropped
// Lines are never held in a buffer: a comment or a data line of any length
// streams through in constant memory, and a data line's numbers are
// converted as they arrive.
//
// A byte read ahead goes back to the stream with ungetc, and the end goes back
// as a 1A, so that every later fetch meets the end again without reading the
// stream. A byte of a line thus costs a getc and one test, with no state of
// the reader to consult.
//
// Most data lines are plainer still, and are mostly in the stream's buffer
// already: where glibc's FILE shows that buffer, such a line is read from it
// directly, a tenth of the cost, and what is not plain is left to the
// reading above.
#include "puzzle_reader.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "geometries.h"

namespace zifra::core {

namespace {

constexpr int END = -1;  // no more text: end of file, read error or 1A

constexpr int CTRL_Z = 0x1A;

// getc, without taking the stream's lock for each byte: the program reads its
// input from one thread only.
int fetch_byte(std::FILE* in) {
#ifdef _WIN32
    return _getc_nolock(in);
#else
    return getc_unlocked(in);
#endif
}

// The end, just fetched as EOF or 1A. ungetc keeps one byte given back right
// after a fetch; a read error stays in the stream's error indicator, which
// ungetc leaves alone.
int end_text(std::FILE* in) {
    std::ungetc(CTRL_Z, in);
    return END;
}

void give_back(std::FILE* in, int c) {
    if (c == EOF || c == CTRL_Z)
        end_text(in);
    else
        std::ungetc(c, in);
}

// next_text past its common case: c is the byte fetched, at most 1A.
int next_text_rare(std::FILE* in, int c) {
    if (c == EOF || c == CTRL_Z) return end_text(in);
    if (c != '\r') return c;
    int after = fetch_byte(in);
    if (after == '\n') return '\n';
    give_back(in, after);  // may be another CR, which starts a CR LF of its own
    return c;
}

inline int next_text(std::FILE* in) {
    int c = fetch_byte(in);
    if (c > CTRL_Z) return c;  // neither the end, 1A nor CR: the byte itself
    return next_text_rare(in, c);
}

// Returns the first byte of the text. A mark cut short leaves its EF as that
// byte, and the byte that broke the mark off goes back to the stream. A BB
// between them is not kept: a line starting with EF holds no number, so the
// rest of it is only searched for its line feed, which a BB cannot be.
int skip_byte_order_mark(std::FILE* in) {
    int c = next_text(in);
    if (c != 0xEF) return c;
    int second = fetch_byte(in);
    if (second != 0xBB) {
        give_back(in, second);
        return c;
    }
    int third = fetch_byte(in);
    if (third != 0xBF) {
        give_back(in, third);
        return c;
    }
    return next_text(in);
}

// The white space strtol skips before a number, save the line feed, which
// ends the line.
bool is_blank_within_line(int c) {
    constexpr unsigned long long BLANKS =
        1ULL << ' ' | 1ULL << '\t' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
    return static_cast<unsigned>(c) <= ' ' && (BLANKS >> c & 1);
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// c is a byte of the current line: the rest of the line, its line feed
// included, is skipped. Returns the byte it stopped at, the line feed or END.
int skip_line(std::FILE* in, int c) {
    while (c != '\n' && c != END) c = next_text(in);
    return c;
}

// A number converted the way strtol does on a line held in a buffer. The line
// feed is the last byte such a buffer holds, so the white-space skipping
// stops there instead of running on into the next line.
//
// Only whether the value lies in 0 to SIZE matters: a magnitude past SIZE is
// out of range whatever its further digits, its sign or its saturation, so
// the arithmetic stops there, and any value past SIZE stands for out of range.
constexpr int NO_DIGITS = -1;  // the cell and the rest of the line read as 0

// c holds the first digit on entry, and on return the byte after the digits.
template <int SIZE>
int convert_digits(std::FILE* in, int& c) {
    int value = c - '0';
    while (is_digit(c = next_text(in)))
        if (value <= SIZE) value = value * 10 + (c - '0');
    return value;
}

// c holds the first byte on entry, and on return the first byte not taken:
// the one after the digits, or the one that is no digit.
template <int SIZE>
int convert_number(std::FILE* in, int& c) {
    while (c == ' ' || is_blank_within_line(c)) c = next_text(in);
    if (is_digit(c)) return convert_digits<SIZE>(in, c);
    if (c != '+' && c != '-') return NO_DIGITS;
    bool negative = c == '-';
    c = next_text(in);
    if (!is_digit(c)) return NO_DIGITS;
    int value = convert_digits<SIZE>(in, c);
    return negative && value > 0 ? SIZE + 1 : value;
}

// A line's fault is only reported once the whole line has been read: when
// reading fails before its line feed, no line was read at all, and the input
// counts as ending there, whatever the part already seen held.
//
// c holds the line's first byte on entry, and on return the byte after the
// last one taken.
template <class G>
read_fault read_cells(std::FILE* in, board<G>& b, int y, int& c) {
    constexpr int SIZE = G::SIZE;
    for (int x = 0; x < SIZE; ++x) {
        int first = c;
        int value = convert_number<SIZE>(in, c);
        if (static_cast<unsigned>(value) <= SIZE) {
            b.cells[x][y] = static_cast<signed char>(value);
            continue;
        }
        if (value > SIZE) return {read_fault::out_of_range, x, y};
        if (first == '\n' || first == '\0' || first == END) return {read_fault::data_ends, x, y};
        for (; x < SIZE; ++x) b.cells[x][y] = 0;
        break;
    }
    return {};
}

#ifdef __GLIBC__
// A data line read whole from the bytes the stream has already read ahead,
// where getc takes them: glibc's FILE holds them from _IO_read_ptr to
// _IO_read_end. Only plain lines are read so, numbers in range with spaces
// or tabs before them and the line feed among those bytes; their bytes leave
// the stream as getc would take them. Anything else is left, with nothing
// taken, to the reading byte by byte, which also gives every fault its
// message. c holds the line's first byte.

// The bytes read ahead after a line's first byte.
struct read_ahead {
    const unsigned char* next;
    const unsigned char* end;
};

read_ahead read_ahead_of(std::FILE* in) {
    return {reinterpret_cast<const unsigned char*>(in->_IO_read_ptr),
            reinterpret_cast<const unsigned char*>(in->_IO_read_end)};
}

void take_through(std::FILE* in, const unsigned char* line_feed) {
    in->_IO_read_ptr = reinterpret_cast<char*>(const_cast<unsigned char*>(line_feed + 1));
}

// The line as collections write it, one digit a cell and a space between,
// checked sixteen bytes at once: lane k is the line's byte k + 1, a space in
// even lanes and a digit in odd ones, and the line feed follows the last.
template <class G>
bool read_digit_line(std::FILE* in, board<G>& b, int y, int c) {
    constexpr int SIZE = G::SIZE;
#ifdef __SSE2__
    if constexpr (SIZE > 9) {
        return false;
    } else {
    constexpr int LANES = 2 * SIZE - 2;
    constexpr unsigned ALL_LANES = (1u << LANES) - 1;
    constexpr int LOADED = LANES + 1 > 16 ? LANES + 1 : 16;  // the line feed and the sixteen lanes
    read_ahead bytes = read_ahead_of(in);
    if (bytes.end - bytes.next < LOADED || bytes.next[LANES] != '\n' || !is_digit(c) || c - '0' > SIZE)
        return false;
    __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.next));
    __m128i digits = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(SIZE)), digits);
    __m128i blank = _mm_cmpeq_epi8(text, _mm_set1_epi8(' '));
    unsigned plain = (static_cast<unsigned>(_mm_movemask_epi8(in_range)) & 0xAAAA) |
                     (static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0x5555);
    if ((plain & ALL_LANES) != ALL_LANES) return false;
    alignas(16) unsigned char value[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(value), digits);
    b.cells[0][y] = static_cast<signed char>(c - '0');
    for (int x = 1; x < SIZE; ++x) b.cells[x][y] = static_cast<signed char>(value[2 * x - 1]);
    take_through(in, bytes.next + LANES);
    return true;
    }
#else
    static_cast<void>(in), static_cast<void>(b), static_cast<void>(y), static_cast<void>(c);
    return false;
#endif
}

// Any plain line: the line feed, found first, stops every scan.
template <class G>
bool read_plain_line(std::FILE* in, board<G>& b, int y, int c) {
    constexpr int SIZE = G::SIZE;
    read_ahead bytes = read_ahead_of(in);
    const auto* next = bytes.next;
    auto read_ahead_length = static_cast<std::size_t>(bytes.end - next);
    const auto* line_feed = static_cast<const unsigned char*>(std::memchr(next, '\n', read_ahead_length));
    if (line_feed == nullptr) return false;
    for (int x = 0; x < SIZE; ++x) {
        while (c == ' ' || c == '\t') c = *next++;
        if (!is_digit(c)) return false;
        int value = c - '0';
        while (is_digit(c = *next++))
            if (value <= SIZE) value = value * 10 + (c - '0');
        if (value > SIZE) return false;
        b.cells[x][y] = static_cast<signed char>(value);
    }
    // The rest of the line is skipped, as skip_line does; only the end of the
    // text can cut it short.
    auto rest_length = static_cast<std::size_t>(c == '\n' ? 0 : line_feed - next);
    if (c == CTRL_Z || std::memchr(next, CTRL_Z, rest_length) != nullptr) return false;
    take_through(in, line_feed);
    return true;
}
#endif

// Whether a read error cut off the line whose reading stopped at c.
bool read_failed(std::FILE* in, int c) { return c == END && std::ferror(in); }

// c holds the first byte of the line the data line is looked for from.
template <class G>
read_fault read_data_line(std::FILE* in, board<G>& b, int y, int c) {
    const read_fault ends{read_fault::input_ends, 0, 0, y};
    for (;; c = next_text(in)) {
        if (c == END) return ends;
        if (c != '#' && c != '\n') break;
        if (read_failed(in, skip_line(in, c))) return ends;
    }
#ifdef __GLIBC__
    if (read_digit_line(in, b, y, c) || read_plain_line(in, b, y, c)) return {};
#endif
    read_fault fault = read_cells(in, b, y, c);
    if (read_failed(in, skip_line(in, c))) return ends;
    return fault;
}

}  // namespace

template <class G>
read_fault read_puzzle(std::FILE* in, board<G>& b) {
    int first = skip_byte_order_mark(in);
    for (int y = 0; y < G::SIZE; ++y)
        if (read_fault fault = read_data_line(in, b, y, y == 0 ? first : next_text(in)); fault.kind != read_fault::none)
            return fault;
    return {};
}

#define ZIFRA_INSTANTIATE(G) template read_fault read_puzzle(std::FILE*, board<G>&);
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
