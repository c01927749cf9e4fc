/*
 * Recurses one pending cell per level on the shared board; once reference_stopped is set, further
 * calls return at once and the walk unwinds, removing its placements.
 */
#include "reference_search.h"

#include "board.h"
#include "deduce.h"
#include "grid_output.h"
#include "search.h"

bool (*reference_out_of_time)();
bool reference_stopped;

namespace {

unsigned long calls;

bool stop_now() {
    if (reference_stopped) return true;
    if (reference_out_of_time != nullptr && (++calls & 0xffff) == 0 && reference_out_of_time())
        reference_stopped = true;
    return reference_stopped;
}

}  // namespace

void reference_search(int k) {
    if (stop_now()) return;
    if (k == pending_left) {
        ++solution_count;
        print_board();
        return;
    }
    int x = pending[k].x;
    int y = pending[k].y;
    // Read once for the whole loop, since remove_value takes back each placement before the next
    // value.
    value_mask m = candidates_of(x, y);
    if (m == 0) return;
    for (int v = 1; v <= SIZE; ++v)
        if (m & value_bit[v]) {
            place_value(v, x, y);
            reference_search(k + 1);
            remove_value(v, x, y);
        }
}
