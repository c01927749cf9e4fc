// The programs' grids on standard output: a whole board, and the solutions
// of a search as its sink. Every grid is flushed as soon as it is written,
// so each one is out before the run goes on; a grid that does not reach its
// destination makes the printer fail (failed()), and as a sink it then asks
// the search to stop.
#pragma once

#include <cstdint>

#include "board.h"
#include "solution_sink.h"

namespace zifra::programs {

using core::cell_position;

template <class G>
class grid_printer final : public core::solution_sink<G> {
public:
    static constexpr int SIZE = G::SIZE, CELLS = G::CELLS;
    using grid = signed char[SIZE][SIZE];

    // unformatted: numbers as "%d ", else as "%3d".
    explicit grid_printer(bool unformatted) : unformatted_(unformatted) {}

    // Writes the grid (cells[x][y]), then an empty line. Returns false when
    // it did not reach its destination.
    bool print_grid(const grid& cells);

    void start_solutions(const grid& cells, const cell_position* open, int count) override;
    bool take_solution(const signed char* values, int same) override;

    bool failed() const { return failed_; }
    // The cells a search's solutions fill, as start_solutions gave them.
    int open_count() const { return open_count_; }

private:
    // Three columns per number ("%3d") at most, and a line feed per line.
    static constexpr int GRID_BYTES = SIZE * (3 * SIZE + 1) + 1 + 1;  // and one byte a number text may spill

    bool unformatted_;
    bool failed_ = false;
    char grid_text[GRID_BYTES];

    // The solutions of one search differ only in its open cells. Where every
    // number takes the same columns, the grid's text is made once and each
    // solution rewrites only the numbers of those cells: their last two
    // columns, or on grids whose values all have one digit, that digit
    // alone. Elsewhere each solution is written whole from solution_cells.
    const cell_position* open_cells = nullptr;
    int open_count_ = 0;
    int number_width = 0;
    int solution_offsets[CELLS];
    char* solution_end = nullptr;
    grid solution_cells;

    // Where the processor moves bytes from anywhere in two vectors into
    // one (grid_printer.cpp), a grid of one-digit values is rewritten whole
    // from each solution, a vector of its text at a time: each byte of the
    // text takes the list entry of digit_entries where digit_bytes marks it
    // as an open cell's digit, and keeps its byte otherwise.
    static constexpr int TEXT_VECTOR = 64;
    static constexpr int TEXT_VECTORS = (GRID_BYTES + TEXT_VECTOR - 1) / TEXT_VECTOR;
    static constexpr int PERMUTED_VECTORS = SIZE < 10 ? TEXT_VECTORS : 1;
    bool permutes = false;
    alignas(TEXT_VECTOR) char solution_text[TEXT_VECTORS * TEXT_VECTOR];
    alignas(TEXT_VECTOR) unsigned char digit_entries[PERMUTED_VECTORS][TEXT_VECTOR];
    std::uint64_t digit_bytes[PERMUTED_VECTORS];

    bool same_widths() const;
    char* format_grid(char* out, const grid& cells) const;
    bool write_grid(const char* from, const char* end);
};

}  // namespace zifra::programs
