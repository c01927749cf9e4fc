// XY-chains: cells of two candidates, each seeing the next and sharing a
// value with it. If the first cell is not z it holds its other value, which
// the next cell then does not hold, and so on; when that makes the last
// cell z, one of the two ends is z, and every cell seeing both loses z.
// The search is breadth first from each end, so the shortest chain is found
// and each cell is reached at most once per value it would hold.
#include <algorithm>
#include <vector>

#include "finders.h"

namespace zifra::techniques_detail {

bool find_xy_chain(const candidate_grid& grid, step& out) {
    const grid_layout& g = grid.layout();
    int pairs[MAX_CELLS];
    int pair_count = 0;
    for (int c = 0; c < g.cells; ++c)
        if (bit_count(grid.candidates(c)) == 2) pairs[pair_count++] = c;
    if (pair_count < 3) return false;
    // A state is a pair cell (its index in pairs) and the value it then
    // holds; parent leads back to the start.
    struct state {
        int pair;
        std::uint32_t holds;
        int parent;
    };
    std::vector<state> queue;
    queue.reserve(static_cast<std::size_t>(2 * pair_count));
    std::vector<std::uint32_t> reached(static_cast<std::size_t>(pair_count));
    for (int s = 0; s < pair_count; ++s) {
        const int start = pairs[s];
        for (std::uint32_t zs = grid.candidates(start); zs; zs = clear_low_bit(zs)) {
            const std::uint32_t z = zs & (0u - zs);
            queue.clear();
            std::fill(reached.begin(), reached.end(), 0u);
            queue.push_back({s, grid.candidates(start) & ~z, -1});
            reached[static_cast<std::size_t>(s)] = grid.candidates(start) & ~z;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const state at = queue[head];
                const int a = pairs[at.pair];
                for (int t = 0; t < pair_count; ++t) {
                    const int b = pairs[t];
                    if (!(grid.candidates(b) & at.holds) || !g.sees(a, b)) continue;
                    const std::uint32_t holds = grid.candidates(b) & ~at.holds;
                    if (reached[static_cast<std::size_t>(t)] & holds) continue;
                    reached[static_cast<std::size_t>(t)] |= holds;
                    queue.push_back({t, holds, static_cast<int>(head)});
                    if (holds != z || b == start) continue;
                    out.eliminations.clear();
                    for (int i = g.peer_start[static_cast<std::size_t>(start)];
                         i < g.peer_start[static_cast<std::size_t>(start) + 1]; ++i) {
                        const int d = g.peers[static_cast<std::size_t>(i)];
                        if ((grid.candidates(d) & z) && g.sees(d, b)) out.eliminations.push_back({d, z});
                    }
                    if (out.eliminations.empty()) continue;
                    sort_removals(out);
                    out.units.clear();
                    out.cells.clear();
                    for (int i = static_cast<int>(queue.size()) - 1; i >= 0; i = queue[static_cast<std::size_t>(i)].parent)
                        out.cells.push_back(pairs[queue[static_cast<std::size_t>(i)].pair]);
                    std::reverse(out.cells.begin(), out.cells.end());
                    out.cell_values.clear();
                    for (int c : out.cells) out.cell_values.push_back(grid.candidates(c));
                    out.values = z;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace zifra::techniques_detail
