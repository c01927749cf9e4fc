// Writing grids and checking that standard output took them.
#pragma once

extern int unformatted_output;  // 1: numbers as "%d ", no banners, no count line

// Writes the whole board to standard output in the selected format, then an
// empty line, and flushes, so each grid is out before the run goes on.
// A grid that did not reach its destination ends the run as a fault.
void print_board();

// Flushes standard output and ends the run with the output-failure message
// and status 1 if anything written to it so far was lost.
void check_output();
