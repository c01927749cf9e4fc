#include "search.h"

#include "board.h"
#include "deduce.h"
#include "grid_output.h"

long long solution_count;

void search(int k) {
    if (k == pending_left) {
        ++solution_count;
        print_board();
        return;
    }
    int x = pending[k][0];
    int y = pending[k][1];
    value_mask m = candidates_of(x, y);
    if (m == 0) return;  // a dead end: this cell has no candidate left
    for (int v = 1; v <= SIZE; ++v)
        if (m & value_bit[v]) {
            place_value(v, x, y);
            search(k + 1);
            remove_value(v, x, y);
        }
}
