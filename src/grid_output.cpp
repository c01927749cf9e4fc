#include "grid_output.h"

#include <cstdio>
#include <cstring>

#include "board.h"
#include "messages.h"

int unformatted_output;

namespace {

// Three columns per number ("%3d") at most, and a line feed per line.
constexpr int GRID_BYTES = SIZE * (3 * SIZE + 1) + 1 + 1;  // and one byte a number text may spill

char grid_text[GRID_BYTES];

// The text of each value in either format, "%3d" or "%d " (0 <= v <= 99),
// made once: copying it costs less than converting each number.
struct number_text {
    char bytes[4];
    int length;
};
number_text padded_text[SIZE + 1], spaced_text[SIZE + 1];
bool number_texts_made;

void make_number_texts() {
    for (int v = 0; v <= SIZE; ++v) {
        char tens = static_cast<char>('0' + v / 10), ones = static_cast<char>('0' + v % 10);
        padded_text[v] = {{' ', v >= 10 ? tens : ' ', ones, 0}, 3};
        spaced_text[v] = v >= 10 ? number_text{{tens, ones, ' ', 0}, 3} : number_text{{ones, ' ', 0, 0}, 2};
    }
    number_texts_made = true;
}

}  // namespace

// The grid goes out as one write, formatted here rather than by a formatted
// output call per number, which would cost more than the search on easy grids.
void print_board() {
    if (!number_texts_made) make_number_texts();
    const number_text* texts = unformatted_output ? spaced_text : padded_text;
    char* out = grid_text;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const number_text& t = texts[board[x][y]];
            std::memcpy(out, t.bytes, sizeof t.bytes);  // the grid buffer has room past the end
            out += t.length;
        }
        *out++ = '\n';
    }
    *out++ = '\n';
    std::fwrite(grid_text, 1, static_cast<std::size_t>(out - grid_text), stdout);
    check_output();
}

void check_output() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("%s", text::output_failed);
}
