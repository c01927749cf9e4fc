#include "reference_search.h"

bool (*reference_out_of_time)();
bool reference_stopped;
long long reference_solutions;

namespace {

unsigned long calls;

bool stop_now() {
    if (reference_stopped) return true;
    if (reference_out_of_time != nullptr && (++calls & 0xffff) == 0 && reference_out_of_time())
        reference_stopped = true;
    return reference_stopped;
}

}  // namespace

long long reference_solver::search(zifra::core::board<G>& b, zifra::core::solution_sink<G>&) {
    reference_solutions = 0;
    walk(b, 0);
    return reference_solutions;
}

// False once the printer failed.
bool reference_solver::walk(zifra::core::board<G>& b, int k) {
    if (stop_now()) return true;
    if (k == deduction_.pending_left) {
        ++reference_solutions;
        return printer_.print_grid(b.cells);
    }
    int x = deduction_.pending[k].x;
    int y = deduction_.pending[k].y;
    zifra::core::value_mask m = b.candidates_of(x, y);
    for (int v = 1; v <= SIZE; ++v)
        if (m & zifra::core::value_bit(v)) {
            b.place_value(v, x, y);
            bool printed = walk(b, k + 1);
            b.remove_value(v, x, y);
            if (!printed) return false;
        }
    return true;
}
