// match_all against a plain oracle: slot k stays with item j exactly when a
// complete assignment gives j slot k, which is asked of a simple augmenting
// path matcher once per pair, with j held to k. Hand-made shapes show the
// subsets by name; random ones cover what they do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "matching.h"
#include "test_geometry.h"

namespace {

using slots = std::uint32_t;
constexpr slots ALL = SIZE == 32 ? ~slots{0} : (slots{1} << SIZE) - 1;

struct oracle {
    const slots* allowed;
    int item_of_slot[SIZE];
    slots seen;

    bool augment(int j) {
        for (int k = 0; k < SIZE; ++k) {
            if (!(allowed[j] >> k & 1) || (seen >> k & 1)) continue;
            seen |= slots{1} << k;
            if (item_of_slot[k] < 0 || augment(item_of_slot[k])) {
                item_of_slot[k] = j;
                return true;
            }
        }
        return false;
    }

    bool complete(const slots* a) {
        allowed = a;
        for (int& i : item_of_slot) i = -1;
        for (int j = 0; j < SIZE; ++j) {
            seen = 0;
            if (!augment(j)) return false;
        }
        return true;
    }
};

// The oracle's answer: kept slots per item, or false with no assignment.
bool expected_kept(const slots allowed[SIZE], slots kept[SIZE]) {
    oracle o;
    if (!o.complete(allowed)) return false;
    for (int j = 0; j < SIZE; ++j) {
        kept[j] = 0;
        for (int k = 0; k < SIZE; ++k) {
            if (!(allowed[j] >> k & 1)) continue;
            slots held[SIZE];
            for (int i = 0; i < SIZE; ++i) held[i] = i == j ? slots{1} << k : allowed[i] & ~(slots{1} << k);
            if (o.complete(held)) kept[j] |= slots{1} << k;
        }
    }
    return true;
}

std::string shown(const slots m[SIZE]) {
    std::string text;
    for (int j = 0; j < SIZE; ++j) text += std::to_string(m[j]) + ' ';
    return text;
}

void expect_as_oracle(const slots allowed[SIZE], const std::string& what) {
    slots kept[SIZE], expected[SIZE];
    bool possible = expected_kept(allowed, expected);
    ASSERT_EQ(zifra::core::match_all<G>(allowed, kept), possible) << what << ": " << shown(allowed);
    if (!possible) return;
    for (int j = 0; j < SIZE; ++j)
        EXPECT_EQ(kept[j], expected[j]) << what << ", item " << j << ": " << shown(allowed);
}

// Each shape starts from every item allowing every slot.
struct shape {
    const char* name;
    bool possible;
    void (*lay)(slots allowed[SIZE]);
};

TEST(MatchAll, NamedShapes) {
    const shape shapes[] = {
        {"nothing bound", true, [](slots*) {}},
        {"naked pair: two items share two slots", true, [](slots* a) { a[0] = a[1] = 0b11; }},
        {"naked triple spread over three items", true,
         [](slots* a) { a[0] = 0b011, a[1] = 0b110, a[2] = 0b101; }},
        {"hidden single: slot 0 left to the last item", true,
         [](slots* a) {
             for (int j = 0; j + 1 < SIZE; ++j) a[j] &= ~slots{1};
         }},
        {"each item held to its own slot", true,
         [](slots* a) {
             for (int j = 0; j < SIZE; ++j) a[j] = slots{1} << j;
         }},
        {"three items on two slots", false, [](slots* a) { a[0] = a[1] = a[2] = 0b11; }},
        {"an item with no slot", false, [](slots* a) { a[SIZE - 1] = 0; }},
    };
    for (const shape& s : shapes) {
        slots allowed[SIZE];
        for (slots& m : allowed) m = ALL;
        s.lay(allowed);
        slots kept[SIZE];
        EXPECT_EQ(zifra::core::match_all<G>(allowed, kept), s.possible) << s.name;
        expect_as_oracle(allowed, s.name);
    }
}

// Random graphs around a hidden assignment (so most have one), sparse enough
// that subsets form, and some without it.
TEST(MatchAll, RandomAsOracle) {
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
        slots allowed[SIZE] = {};
        std::vector<int> assignment(SIZE);
        for (int j = 0; j < SIZE; ++j) assignment[static_cast<std::size_t>(j)] = j;
        std::shuffle(assignment.begin(), assignment.end(), rng);
        bool planted = round % 4 != 0;
        unsigned density = 1 + static_cast<unsigned>(round % 5);  // twentieths of the pairs
        for (int j = 0; j < SIZE; ++j) {
            if (planted) allowed[j] = slots{1} << assignment[static_cast<std::size_t>(j)];
            for (int k = 0; k < SIZE; ++k)
                if (rng() % 20 < density) allowed[j] |= slots{1} << k;
        }
        expect_as_oracle(allowed, "round " + std::to_string(round));
    }
}

}  // namespace
