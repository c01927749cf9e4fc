// Naked and hidden subsets of a unit. Naked: k cells whose candidates
// together are k values; those values are out of the unit's other cells.
// Hidden: k values whose places together are k cells; those cells hold
// nothing else.
#include "finders.h"

namespace zifra::techniques_detail {

namespace {

// Picks k of the masks (members) whose union holds k bits, in the order of
// the members; calls found(chosen members, union) for each until it says
// the search is over.
struct subset_search {
    const std::uint32_t* members;
    int count;
    int k;
    int chosen[MAX_SIZE];

    template <typename Found>
    bool run(int from, int depth, std::uint32_t joined, Found&& found) {
        if (depth == k) return found(chosen, joined);
        for (int i = from; i <= count - (k - depth); ++i) {
            const std::uint32_t next = joined | members[i];
            if (bit_count(next) > k) continue;
            chosen[depth] = i;
            if (run(i + 1, depth + 1, next, found)) return true;
        }
        return false;
    }
};

bool find_naked(const candidate_grid& grid, int k, step& out) {
    const grid_layout& g = grid.layout();
    for (int u : g.scan_order) {
        const std::uint32_t open = grid.open_places(u);
        if (bit_count(open) <= k) continue;  // the rest of the unit would be empty
        std::uint32_t masks[MAX_SIZE];
        int where[MAX_SIZE];
        int count = 0;
        for (std::uint32_t m = open; m; m = clear_low_bit(m)) {
            const int p = low_bit(m);
            const std::uint32_t c = grid.candidates(g.cell(u, p));
            if (bit_count(c) >= 2 && bit_count(c) <= k) {
                masks[count] = c;
                where[count++] = p;
            }
        }
        if (count < k) continue;
        subset_search search{masks, count, k, {}};
        const bool hit = search.run(0, 0, 0, [&](const int* chosen, std::uint32_t values) {
            if (bit_count(values) != k) return false;
            std::uint32_t inside = 0;
            for (int i = 0; i < k; ++i) inside |= 1u << where[chosen[i]];
            out.eliminations.clear();
            for (std::uint32_t m = open & ~inside; m; m = clear_low_bit(m)) {
                const int c = g.cell(u, low_bit(m));
                if (grid.candidates(c) & values) out.eliminations.push_back({c, grid.candidates(c) & values});
            }
            if (out.eliminations.empty()) return false;
            out.units.assign(1, u);
            out.cells.clear();
            for (int i = 0; i < k; ++i) out.cells.push_back(g.cell(u, where[chosen[i]]));
            out.values = values;
            return true;
        });
        if (hit) return true;
    }
    return false;
}

bool find_hidden(const candidate_grid& grid, int k, step& out) {
    const grid_layout& g = grid.layout();
    for (int u : g.scan_order) {
        const std::uint32_t missing = grid.all_values() & ~grid.placed_values(u);
        if (bit_count(missing) <= k) continue;  // the other cells would hold nothing
        std::uint32_t masks[MAX_SIZE];
        int which[MAX_SIZE];
        int count = 0;
        for (std::uint32_t m = missing; m; m = clear_low_bit(m)) {
            const int v = low_bit(m) + 1;
            const std::uint32_t p = grid.places(u, v);
            if (bit_count(p) >= 2 && bit_count(p) <= k) {
                masks[count] = p;
                which[count++] = v;
            }
        }
        if (count < k) continue;
        subset_search search{masks, count, k, {}};
        const bool hit = search.run(0, 0, 0, [&](const int* chosen, std::uint32_t places) {
            if (bit_count(places) != k) return false;
            std::uint32_t values = 0;
            for (int i = 0; i < k; ++i) values |= value_bit(which[chosen[i]]);
            out.eliminations.clear();
            out.cells.clear();
            for (std::uint32_t m = places; m; m = clear_low_bit(m)) {
                const int c = g.cell(u, low_bit(m));
                out.cells.push_back(c);
                if (grid.candidates(c) & ~values) out.eliminations.push_back({c, grid.candidates(c) & ~values});
            }
            if (out.eliminations.empty()) return false;
            out.units.assign(1, u);
            out.values = values;
            return true;
        });
        if (hit) return true;
    }
    return false;
}

}  // namespace

bool find_naked_pair(const candidate_grid& grid, step& out) { return find_naked(grid, 2, out); }
bool find_naked_triple(const candidate_grid& grid, step& out) { return find_naked(grid, 3, out); }
bool find_naked_quad(const candidate_grid& grid, step& out) { return find_naked(grid, 4, out); }
bool find_hidden_pair(const candidate_grid& grid, step& out) { return find_hidden(grid, 2, out); }
bool find_hidden_triple(const candidate_grid& grid, step& out) { return find_hidden(grid, 3, out); }
bool find_hidden_quad(const candidate_grid& grid, step& out) { return find_hidden(grid, 4, out); }

}  // namespace zifra::techniques_detail
