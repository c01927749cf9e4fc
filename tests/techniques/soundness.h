// The soundness oracle: walks a puzzle's explanation against its one
// solution and counts the steps that place another value or eliminate the
// solution's.
#pragma once

#include <string>
#include <vector>

#include <zifra/techniques.h>

namespace zifra::techniques_testing {

struct soundness {
    int steps = 0;
    int unsound = 0;
    std::string first_unsound;  // the text of the first unsound step
    outcome end = outcome::stuck;
};

soundness check_soundness(const puzzle& p, const std::vector<int>& solution);

}  // namespace zifra::techniques_testing
