#include "matching.h"

#include <bit>

#include "geometries.h"

namespace zifra::core {

// A set of items or of slots, bit i for item or slot i.
using index_set = std::uint32_t;

template <class G>
bool match_all(const index_set allowed[G::SIZE], index_set possible[G::SIZE]) {
    constexpr int SIZE = G::SIZE;
    int mate[SIZE];         // per item, its slot, or -1
    int item_of_slot[SIZE];
    index_set free_slots = (index_set{1} << SIZE) - 1, open = 0;
    int unmatched[SIZE], unmatched_count = 0;
    for (int j = 0; j < SIZE; ++j) {
        index_set m = allowed[j];
        possible[j] = m;
        if ((m & (m - 1)) != 0) open |= index_set{1} << j;
        m &= free_slots;
        if (m == 0) {
            mate[j] = -1;
            unmatched[unmatched_count++] = j;
            continue;
        }
        int k = std::countr_zero(m);
        mate[j] = k;
        item_of_slot[k] = j;
        free_slots &= ~(index_set{1} << k);
    }
    // Each unmatched item gets a slot along an alternating path, found
    // breadth first from it.
    for (int i = 0; i < unmatched_count; ++i) {
        int parent[SIZE];  // per slot, the item it was reached from
        int queue[SIZE], head = 0, tail = 0;
        index_set seen = 0;
        int end = -1;
        queue[tail++] = unmatched[i];
        while (head < tail && end < 0) {
            int j = queue[head++];
            for (index_set m = allowed[j] & ~seen; m != 0; m &= m - 1) {
                int k = std::countr_zero(m);
                seen |= index_set{1} << k;
                parent[k] = j;
                if (free_slots >> k & 1) {
                    end = k;
                    break;
                }
                queue[tail++] = item_of_slot[k];
            }
        }
        if (end < 0) return false;
        free_slots &= ~(index_set{1} << end);
        for (int k = end;;) {
            int j = parent[k];
            int before = mate[j];
            mate[j] = k;
            item_of_slot[k] = j;
            if (before < 0) break;
            k = before;
        }
    }
    // An item with one slot is a part of its own; among the open ones, the
    // graph both ways: next[j] the items j reaches, holders[k] the items
    // that may take slot k (those reaching the item assigned k).
    index_set next[SIZE], holders[SIZE] = {};
    for (index_set o = open; o != 0; o &= o - 1) {
        int j = std::countr_zero(o);
        index_set to = 0;
        for (index_set m = allowed[j]; m != 0; m &= m - 1) {
            int k = std::countr_zero(m);
            to |= index_set{1} << item_of_slot[k];
            holders[k] |= index_set{1} << j;
        }
        next[j] = to;
    }
    for (index_set left = open; left != 0;) {
        int i = std::countr_zero(left);
        index_set ahead = index_set{1} << i, behind = ahead;
        for (index_set frontier = ahead; frontier != 0;) {
            index_set to = 0;
            for (; frontier != 0; frontier &= frontier - 1) to |= next[std::countr_zero(frontier)];
            frontier = to & left & ~ahead;
            ahead |= frontier;
        }
        for (index_set frontier = behind; frontier != 0;) {
            index_set from = 0;
            for (; frontier != 0; frontier &= frontier - 1) from |= holders[mate[std::countr_zero(frontier)]];
            frontier = from & ahead & ~behind;  // what reaches i from i's part lies ahead of i
            behind |= frontier;
        }
        left &= ~behind;
        index_set part_slots = 0;
        for (index_set part = behind; part != 0; part &= part - 1)
            part_slots |= index_set{1} << mate[std::countr_zero(part)];
        for (index_set part = behind; part != 0; part &= part - 1) possible[std::countr_zero(part)] &= part_slots;
    }
    return true;
}

#define ZIFRA_INSTANTIATE(G) template bool match_all<G>(const index_set*, index_set*);
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra::core
