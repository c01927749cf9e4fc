#include "grid_output.h"

#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <unistd.h>

#include <cerrno>
#endif

#include "board.h"
#include "messages.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD int unformatted_output;

namespace {

// Three columns per number ("%3d") at most, and a line feed per line.
constexpr int GRID_BYTES = SIZE * (3 * SIZE + 1) + 1 + 1;  // and one byte a number text may spill

ZIFRA_PER_THREAD char grid_text[GRID_BYTES];

// The text of each value in either format, "%3d" or "%d " (0 <= v <= 99),
// made once: copying it costs less than converting each number.
struct number_text {
    char bytes[4];
    int length;
};
ZIFRA_PER_THREAD number_text padded_text[SIZE + 1], spaced_text[SIZE + 1];
ZIFRA_PER_THREAD bool number_texts_made;

void make_number_texts() {
    for (int v = 0; v <= SIZE; ++v) {
        char tens = static_cast<char>('0' + v / 10), ones = static_cast<char>('0' + v % 10);
        padded_text[v] = {{' ', v >= 10 ? tens : ' ', ones, 0}, 3};
        spaced_text[v] = v >= 10 ? number_text{{tens, ones, ' ', 0}, 3} : number_text{{ones, ' ', 0, 0}, 2};
    }
    number_texts_made = true;
}

// Whether every number takes the same columns: "%3d" always, "%d " while
// values have one digit.
bool same_widths() { return !unformatted_output || SIZE < 10; }

// The text of the whole board, formatted here rather than by a formatted
// output call per number, which would cost more than the search on easy
// grids; returns its end.
char* format_board(char* out) {
    if (!number_texts_made) make_number_texts();
    const number_text* texts = unformatted_output ? spaced_text : padded_text;
    // Where every number takes the same columns, each one's place is known
    // without the one before it.
    bool fixed = same_widths();
    int width = texts[0].length;
    for (int y = 0; y < SIZE; ++y) {
        if (fixed) {
            for (int x = 0; x < SIZE; ++x)  // the grid buffer has room past the end
                std::memcpy(out + width * x, texts[board[x][y]].bytes, sizeof texts[0].bytes);
            out += width * SIZE;
        } else {
            for (int x = 0; x < SIZE; ++x) {
                const number_text& t = texts[board[x][y]];
                std::memcpy(out, t.bytes, sizeof t.bytes);
                out += t.length;
            }
        }
        *out++ = '\n';
    }
    *out++ = '\n';
    return out;
}

void write_through_stream(const char* from, const char* end) {
    std::fwrite(from, 1, static_cast<std::size_t>(end - from), stdout);
    check_output();
}

#ifdef __GLIBC__
// A grid goes straight to the file, as the flush after it would send it at
// once all the same: copying it into the stream's buffer first cost a
// tenth of the instructions of a puzzle with many solutions. A grid that
// follows what the stream still holds (a banner) goes out with it through
// the stream, in one write as before.
void write_grid(const char* from, const char* end) {
    if (stdout->_IO_write_ptr != stdout->_IO_write_base) {
        write_through_stream(from, end);
        return;
    }
    int file = fileno(stdout);
    while (from < end) {
        ssize_t written = write(file, from, static_cast<std::size_t>(end - from));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail("%s", text::output_failed);
        from += written;
    }
}
#else
void write_grid(const char* from, const char* end) { write_through_stream(from, end); }
#endif

// The solutions of one search differ only in its open cells. Where every
// number takes the same columns, the grid's text is made once and each
// solution rewrites only the numbers of those cells: their last two
// columns, or on grids whose values all have one digit, that digit alone.
ZIFRA_PER_THREAD const cell_position* solution_cells;
ZIFRA_PER_THREAD int solution_cell_count;
ZIFRA_PER_THREAD int number_width;
ZIFRA_PER_THREAD int solution_offsets[CELLS];
constexpr bool ONE_DIGIT = SIZE < 10;
ZIFRA_PER_THREAD char solution_text[GRID_BYTES];
ZIFRA_PER_THREAD char* solution_end;

}  // namespace

void print_board() {
    char* end = format_board(grid_text);
    write_grid(grid_text, end);
}

void start_solutions(const cell_position* cells, int count) {
    solution_cells = cells;
    solution_cell_count = count;
    if (!same_widths()) return;
    number_width = unformatted_output ? 2 : 3;
    solution_end = format_board(solution_text);
    // Each number's last two columns are rewritten: before them a "%3d"
    // number has a blank in every grid.
    for (int j = 0; j < count; ++j)
        solution_offsets[j] = cells[j].y * (number_width * SIZE + 1) + cells[j].x * number_width + number_width - 2 +
                              (ONE_DIGIT && !unformatted_output);
}

void print_next_solution(const signed char* values, int same) {
    if (!same_widths()) {
        for (int j = 0; j < solution_cell_count; ++j) board[solution_cells[j].x][solution_cells[j].y] = values[j];
        print_board();
        return;
    }
    if constexpr (ONE_DIGIT) {  // unrolled, as read_solution is, for the same reason
#pragma GCC unroll 4
        for (int j = same; j < solution_cell_count; ++j)
            solution_text[solution_offsets[j]] = static_cast<char>('0' + values[j]);
        write_grid(solution_text, solution_end);
        return;
    }
    const number_text* texts = unformatted_output ? spaced_text : padded_text;
    int skipped = number_width - 2;
    for (int j = same; j < solution_cell_count; ++j)
        std::memcpy(solution_text + solution_offsets[j], texts[values[j]].bytes + skipped, 2);
    write_grid(solution_text, solution_end);
}

void print_solution(const signed char* values) { print_next_solution(values, 0); }

void check_output() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("%s", text::output_failed);
}

ZIFRA_CORE_END
