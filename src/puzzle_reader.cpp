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
#include "puzzle_reader.h"

#include "board.h"
#include "messages.h"

namespace {

constexpr int END = -1;   // no more text: end of file, read error or 1A
constexpr int NONE = -2;  // no byte held back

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

std::FILE* input;
bool read_failed;    // the end came from a read error
int raw_held;        // raw byte read past a CR, or NONE; END for good once seen,
                     // so the stream is not read again
int text_held[3];    // puzzle-text bytes given back, replayed last first
int text_held_count;

int next_raw() {
    if (raw_held != NONE) {
        int c = raw_held;
        if (c != END) raw_held = NONE;
        return c;
    }
    int c = fetch_byte(input);
    if (c == EOF || c == CTRL_Z) {
        raw_held = END;
        read_failed = c == EOF && std::ferror(input);
        return END;
    }
    return c;
}

int next_text() {
    if (text_held_count > 0) return text_held[--text_held_count];
    int c = next_raw();
    if (c == '\r') {
        int after = next_raw();
        if (after == '\n') return '\n';
        raw_held = after;  // may be another CR, which starts a CR LF of its own
    }
    return c;
}

void give_back(int c) { text_held[text_held_count++] = c; }

int peek_text() {
    int c = next_text();
    give_back(c);
    return c;
}

void open_text(std::FILE* in) {
    input = in;
    read_failed = false;
    raw_held = NONE;
    text_held_count = 0;
}

void skip_byte_order_mark() {
    static const int MARK[3] = {0xEF, 0xBB, 0xBF};
    int seen[3];
    int n = 0;
    while (n < 3 && (seen[n] = next_text()) == MARK[n]) ++n;
    if (n == 3) return;
    for (int i = n; i >= 0; --i) give_back(seen[i]);  // replay in order
}

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The rest of the current line, its line feed included, is skipped.
void skip_line() {
    int c;
    do c = next_text();
    while (c != '\n' && c != END);
}

// A number converted the way strtol does on a line held in a buffer. The line
// feed is the last byte such a buffer holds, so the white-space skipping
// stops there instead of running on into the next line.
struct converted_number {
    bool converted;  // false: no digits; the cell and the rest of the line read as 0
    long long value;  // saturated to the 32-bit range
};

// c holds the first byte on entry, and on return the first byte not taken:
// the one after the digits, or the one that is no digit.
converted_number convert_number(int& c) {
    constexpr long long LIMIT = 2147483648LL;  // past INT32_MAX: saturated
    while (c != '\n' && is_blank(c)) c = next_text();
    bool negative = c == '-';
    if (c == '+' || c == '-') c = next_text();
    if (!is_digit(c)) return {false, 0};
    long long magnitude = 0;
    for (; is_digit(c); c = next_text())
        if (magnitude < LIMIT) magnitude = magnitude * 10 + (c - '0');
    if (magnitude > LIMIT) magnitude = LIMIT;
    if (!negative && magnitude == LIMIT) magnitude = LIMIT - 1;
    return {true, negative ? -magnitude : magnitude};
}

// A line's fault is only reported once the whole line has been read: when
// reading fails before its line feed, no line was read at all, and the input
// counts as ending there, whatever the part already seen held.
struct line_fault {
    const char* message;  // nullptr: none
    int x;
};

// The byte after the last one taken is given back for the rest of the line.
line_fault read_cells(int y) {
    line_fault fault{nullptr, 0};
    int c = next_text();
    for (int x = 0; x < SIZE; ++x) {
        if (c == '\n' || c == '\0' || c == END) {
            fault = {text::data_ends, x};
            break;
        }
        converted_number n = convert_number(c);
        if (!n.converted) {
            for (; x < SIZE; ++x) board[x][y] = 0;
            break;
        }
        if (n.value < 0 || n.value > SIZE) {
            fault = {text::out_of_range, x};
            break;
        }
        board[x][y] = static_cast<signed char>(n.value);
    }
    give_back(c);
    return fault;
}

void read_data_line(int y) {
    for (;;) {
        int c = peek_text();
        if (c == END) fail(text::input_ends, y);
        if (c != '#' && c != '\n') break;
        skip_line();
        if (read_failed) fail(text::input_ends, y);
    }
    line_fault fault = read_cells(y);
    skip_line();
    if (read_failed) fail(text::input_ends, y);
    if (fault.message) fail(fault.message, fault.x + 1, y + 1);
}

}  // namespace

void read_puzzle(std::FILE* in) {
    open_text(in);
    skip_byte_order_mark();
    for (int y = 0; y < SIZE; ++y) read_data_line(y);
}
