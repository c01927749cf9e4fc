#include "grid_output.h"

#include <cstdio>

#include "board.h"
#include "messages.h"

int unformatted_output;

namespace {

// Three columns per number ("%3d") at most, and a line feed per line.
constexpr int GRID_BYTES = SIZE * (3 * SIZE + 1) + 1;

char grid_text[GRID_BYTES];

// Appends v as "%3d" does for 0 <= v <= 99.
char* put_padded(char* out, int v) {
    *out++ = ' ';
    *out++ = v >= 10 ? static_cast<char>('0' + v / 10) : ' ';
    *out++ = static_cast<char>('0' + v % 10);
    return out;
}

// Appends v as "%d " does for 0 <= v <= 99.
char* put_spaced(char* out, int v) {
    if (v >= 10) *out++ = static_cast<char>('0' + v / 10);
    *out++ = static_cast<char>('0' + v % 10);
    *out++ = ' ';
    return out;
}

}  // namespace

// The grid goes out as one write, formatted here rather than by a formatted
// output call per number, which would cost more than the search on easy grids.
void print_board() {
    char* out = grid_text;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x)
            out = unformatted_output ? put_spaced(out, board[x][y]) : put_padded(out, board[x][y]);
        *out++ = '\n';
    }
    *out++ = '\n';
    std::fwrite(grid_text, 1, static_cast<std::size_t>(out - grid_text), stdout);
    check_output();
}

void check_output() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("%s", text::output_failed);
}
