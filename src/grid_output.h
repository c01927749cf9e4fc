// Writing grids and checking that standard output took them.
#pragma once

#include "board.h"

ZIFRA_CORE_BEGIN

extern ZIFRA_PER_THREAD int unformatted_output;  // 1: numbers as "%d ", no banners, no count line

// Writes the whole board to standard output in the selected format, then an
// empty line, and flushes, so each grid is out before the run goes on.
// A grid that did not reach its destination ends the run as a fault.
void print_board();

// Printing the solutions of one search: cells[j] are the cells that differ
// between them, and every other cell is on the board as it is to be
// printed. print_solution then prints the board with values[j] in cells[j],
// as print_board does, faster; the board itself may be left changed in
// those cells.
void start_solutions(const cell_position* cells, int count);
void print_solution(const signed char* values);
// print_solution for a solution whose first same values are those of the
// solution printed just before it: only the others are written again.
void print_next_solution(const signed char* values, int same);

// Flushes standard output and ends the run with the output-failure message
// and status 1 if anything written to it so far was lost.
void check_output();

ZIFRA_CORE_END
