// Two-colouring of a graph of cells for the colouring techniques: the cells
// of a component take one colour or the other, and in every solution all
// cells of one colour hold the value (or the pair's first value), those of
// the other not.
#pragma once

#include "candidate_grid.h"

namespace zifra::techniques_detail {

struct colouring {
    int cells[MAX_CELLS];   // a component's cells, colour 0 first
    int colour[MAX_CELLS];  // by cell: 0, 1, or -1 for uncoloured
    int count = 0;
    int first_colour = 0;   // cells[0, first_colour) have colour 0
};

// Colours the component of start in the graph whose edges are linked(a, b),
// over the cells of members (count of them); fills in the colouring's
// component. Returns false when an edge joins two cells of one colour.
template <typename Linked>
bool colour_component(colouring& k, const int* members, int count, int start, Linked&& linked) {
    int queue[MAX_CELLS];
    int head = 0, tail = 0;
    queue[tail++] = start;
    k.colour[start] = 0;
    bool consistent = true;
    while (head < tail) {
        const int a = queue[head++];
        for (int i = 0; i < count; ++i) {
            const int b = members[i];
            if (b == a || !linked(a, b)) continue;
            if (k.colour[b] < 0) {
                k.colour[b] = 1 - k.colour[a];
                queue[tail++] = b;
            } else if (k.colour[b] == k.colour[a]) {
                consistent = false;
            }
        }
    }
    k.count = 0;
    for (int i = 0; i < tail; ++i)
        if (k.colour[queue[i]] == 0) k.cells[k.count++] = queue[i];
    k.first_colour = k.count;
    for (int i = 0; i < tail; ++i)
        if (k.colour[queue[i]] == 1) k.cells[k.count++] = queue[i];
    return consistent;
}

}  // namespace zifra::techniques_detail
