// The one table of techniques, simplest first: what explain() tries in
// order at each step. Adding a technique is adding its row.
#pragma once

#include <span>

#include "candidate_grid.h"

namespace zifra::techniques_detail {

// How the text of a step shows its pattern (see step_text.cpp).
enum class text_form {
    last_cell,     // r3c5 = 7 (last cell of row 3)
    only_value,    // r3c5 = 7 (only candidate left)
    only_place,    // r3c5 = 7 (only place in box 2)
    units,         // box 1, row 3
    subset,        // r1c2 r1c5 (3 7) in row 1
    fish,          // 4 in rows 1 5, columns 2 8
    cells,         // r7c3 r7c2 r1c3 r1c2 (2 3)
    wing,          // r2c3 (6 9), r1c1 (2 6), r8c3 (2 9)
    w_wing,        // r4c8 r8c7 (1 8), 8 in box 3 only at r2c8 r2c7
    x_chain,       // 7: r2c9 = r4c9 - r5c8 = r5c2 (= a strong link, - a weak one)
    xy_chain,      // r1c6 (1=7) r2c6 (7=3) r2c3 (3=1)
    colours,       // 7: r1c1 r5c6 | r2c3 r4c4
};

struct technique_entry {
    technique_info info;
    finder find;
    text_form form;
};

std::span<const technique_entry> technique_table();

// The weight of search in a score: what a puzzle the techniques cannot
// finish needs.
inline constexpr int SEARCH_WEIGHT = 1000;

}  // namespace zifra::techniques_detail
