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
    cells,         // r1c1 r1c5 r4c1 (3 7 9), and the units if any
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
