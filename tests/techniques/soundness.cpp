#include "soundness.h"

namespace zifra::techniques_testing {

soundness check_soundness(const puzzle& p, const std::vector<int>& solution) {
    soundness result;
    const explanation e = explain(p, {.unique = true});
    result.end = e.end;
    for (const step& s : e.steps) {
        ++result.steps;
        bool sound = s.place_cell < 0 || solution[static_cast<std::size_t>(s.place_cell)] == s.place_value;
        for (const elimination& x : s.eliminations)
            if (x.values & (1u << (solution[static_cast<std::size_t>(x.cell)] - 1))) sound = false;
        if (!sound && result.unsound++ == 0) result.first_unsound = step_text(s, p.shape);
    }
    return result;
}

}  // namespace zifra::techniques_testing
