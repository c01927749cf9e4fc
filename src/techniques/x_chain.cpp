// X-chains: for one value, links that alternate between strong (a unit
// where the value has two places: if one cell lacks it, the other has it)
// and weak (two cells that see each other: if one has it, the other lacks
// it), starting and ending with a strong link. If the first cell lacks the
// value the last one has it, so one of the two has it, and every cell that
// sees both loses it. Simple colouring finds the chains of strong links
// alone; this finds those with weak links between.
//
// Breadth first from each cell, so the shortest chain is found; a state is
// a cell and whether it then has the value, each reached at most once.
#include <algorithm>

#include "finders.h"

namespace zifra::techniques_detail {

bool find_x_chain(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    int members[MAX_CELLS];
    int member_of[MAX_CELLS];
    int strong[MAX_CELLS][3];  // the partners of a member by strong links
    int strong_count[MAX_CELLS];
    // A state: 2 * member + (1 when the cell then has the value).
    int queue[2 * MAX_CELLS];
    int parent[2 * MAX_CELLS];
    for (int v = 1; v <= g.size; ++v) {
        const std::uint32_t z = value_bit(v);
        int count = 0;
        for (int c = 0; c < g.cells; ++c) {
            member_of[c] = -1;
            if (grid.candidates(c) & z) {
                member_of[c] = count;
                members[count++] = c;
            }
        }
        if (count < 4) continue;
        int links = 0;
        for (int i = 0; i < count; ++i) {
            const int a = members[i];
            strong_count[i] = 0;
            for (int kind = 0; kind < 3; ++kind) {
                const int u = g.unit_of(a, kind);
                const std::uint32_t m = grid.places(u, v);
                if (bit_count(m) != 2) continue;
                strong[i][strong_count[i]++] = member_of[g.cell(u, low_bit(m & ~(1u << g.place_in(a, kind))))];
                ++links;
            }
        }
        if (links < 4) continue;  // two strong links at least, each counted from both ends
        for (int s = 0; s < count; ++s) {
            if (strong_count[s] == 0) continue;
            int tail = 0;
            queue[tail++] = 2 * s;
            std::fill(parent, parent + 2 * count, -2);
            parent[2 * s] = -1;
            for (int head = 0; head < tail; ++head) {
                const int at = queue[head];
                const int i = at / 2;
                if (at % 2 == 1) {  // has the value: every member it sees lacks it
                    const int a = members[i];
                    for (int k = g.peer_start[static_cast<std::size_t>(a)]; k < g.peer_start[static_cast<std::size_t>(a) + 1]; ++k) {
                        const int j = member_of[g.peers[static_cast<std::size_t>(k)]];
                        if (j < 0 || parent[2 * j] != -2) continue;
                        parent[2 * j] = at;
                        queue[tail++] = 2 * j;
                    }
                    continue;
                }
                for (int l = 0; l < strong_count[i]; ++l) {  // lacks it: its partners have it
                    const int j = strong[i][l];
                    const int next = 2 * j + 1;
                    if (parent[next] != -2) continue;
                    parent[next] = at;
                    queue[tail++] = next;
                    if (j == s) continue;
                    const int first = members[s], last = members[j];
                    out.eliminations.clear();
                    for (int k = 0; k < count; ++k)
                        if (g.sees(members[k], first) && g.sees(members[k], last)) out.eliminations.push_back({members[k], z});
                    if (out.eliminations.empty()) continue;
                    out.units.clear();
                    out.cells.clear();
                    for (int x = next; x >= 0; x = parent[x]) out.cells.push_back(members[x / 2]);
                    std::reverse(out.cells.begin(), out.cells.end());
                    out.values = z;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
