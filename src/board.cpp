/*
 * Keeps the grid's shared state and resets its masks for a fresh load; init_tables must run before
 * load_givens, on each thread where the tables are per thread, since with zeroed masks every given
 * would look like a clash.
 */
#include "board.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD signed char board[SIZE][SIZE];
ZIFRA_PER_THREAD value_mask value_bit[SIZE + 1];
ZIFRA_PER_THREAD value_mask value_clear[SIZE + 1];
ZIFRA_PER_THREAD value_mask all_values;
ZIFRA_PER_THREAD value_mask row_free[SIZE];
ZIFRA_PER_THREAD value_mask col_free[SIZE];
ZIFRA_PER_THREAD value_mask box_free[BOXES_ACROSS][BOXES_DOWN];
ZIFRA_PER_THREAD int box_of_x[SIZE];
ZIFRA_PER_THREAD int box_of_y[SIZE];
ZIFRA_PER_THREAD int box_first_x[SIZE];
ZIFRA_PER_THREAD int box_first_y[SIZE];

void init_tables() {
    all_values = 0;
    for (int v = 1; v <= SIZE; ++v) {
        // Value 1 becomes 4, value 9 becomes 1024.
        value_bit[v] = value_mask{2} << v;
        value_clear[v] = ~value_bit[v];
        all_values |= value_bit[v];
    }
    for (int i = 0; i < SIZE; ++i) {
        box_of_x[i] = i / BOX_W;
        box_of_y[i] = i / BOX_H;
        // With BOX_W 3, column 7 is in box column 2, which starts at column 6.
        box_first_x[i] = box_of_x[i] * BOX_W;
        box_first_y[i] = box_of_y[i] * BOX_H;
        // Needs all_values complete, hence after the loop over the values.
        row_free[i] = all_values;
        col_free[i] = all_values;
    }
    for (auto& box_column : box_free)
        for (value_mask& m : box_column) m = all_values;
}

ZIFRA_CORE_END
