// Basic fish: k lines of one direction (the base) in which a value's places
// all lie in k lines of the other (the cover); the value is then out of the
// cover's other places. X-wing k = 2, swordfish 3, jellyfish 4.
#include <algorithm>

#include "finders.h"

namespace zifra::techniques_detail {

namespace {

struct fish_search {
    const candidate_grid& grid;
    int v;
    int base_first;   // 0 for rows as base, size for columns
    int cover_first;  // the other
    int k;
    int lines[MAX_SIZE];
    int count = 0;
    int chosen[MAX_SIZE] = {};

    bool run(int from, int depth, std::uint32_t covered, step& out) {
        if (depth == k) return found(covered, out);
        for (int i = from; i <= count - (k - depth); ++i) {
            const std::uint32_t next = covered | grid.places(base_first + lines[i], v);
            if (bit_count(next) > k) continue;
            chosen[depth] = i;
            if (run(i + 1, depth + 1, next, out)) return true;
        }
        return false;
    }

    bool found(std::uint32_t covered, step& out) {
        if (bit_count(covered) != k) return false;
        std::uint32_t base = 0;
        for (int i = 0; i < k; ++i) base |= 1u << lines[chosen[i]];
        out.eliminations.clear();
        for (std::uint32_t m = covered; m; m = clear_low_bit(m))
            add_removals(grid, cover_first + low_bit(m), grid.places(cover_first + low_bit(m), v) & ~base, v, out);
        if (out.eliminations.empty()) return false;
        sort_removals(out);
        out.units.clear();
        out.cells.clear();
        for (int i = 0; i < k; ++i) {
            const int u = base_first + lines[chosen[i]];
            out.units.push_back(u);
            for (std::uint32_t m = grid.places(u, v); m; m = clear_low_bit(m))
                out.cells.push_back(grid.layout().cell(u, low_bit(m)));
        }
        std::sort(out.cells.begin(), out.cells.end());
        for (std::uint32_t m = covered; m; m = clear_low_bit(m)) out.units.push_back(cover_first + low_bit(m));
        out.values = value_bit(v);
        return true;
    }
};

bool find_fish(const candidate_grid& grid, int k, step& out) {
    const int n = grid.size();
    for (int v = 1; v <= n; ++v) {
        for (int base_first : {0, n}) {
            fish_search search{grid, v, base_first, n - base_first, k, {}};
            for (int line = 0; line < n; ++line) {
                const int places = bit_count(grid.places(base_first + line, v));
                if (places >= 2 && places <= k) search.lines[search.count++] = line;
            }
            if (search.count >= k && search.run(0, 0, 0, out)) return true;
        }
    }
    return false;
}

}  // namespace

bool find_x_wing(const candidate_grid& grid, step& out) { return find_fish(grid, 2, out); }
bool find_swordfish(const candidate_grid& grid, step& out) { return find_fish(grid, 3, out); }
bool find_jellyfish(const candidate_grid& grid, step& out) { return find_fish(grid, 4, out); }

}  // namespace zifra::techniques_detail
