// The prover of uniqueness against the search's count, along a whole
// taking away of givens from a full grid: every removal tried, kept where
// the count says the puzzle stays unique, so the prover answers both ways
// many times on one solver. Boxes wider than high catch a box drawn the
// wrong way round. Looks ahead now and then, as a puzzle is made, so that
// answers come from its second solutions and from its "can go" of a
// puzzle that may since have lost a given.
#include <gtest/gtest.h>

#include <vector>

#include "uniqueness_prover.h"
#include "zifra/solver.h"

namespace {

// A full grid by the shifting pattern: each line the one above moved by a
// box's width, each band by one more.
std::vector<int> pattern_grid(int n, int box_w, int box_h) {
    std::vector<int> cells(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) cells[static_cast<std::size_t>(y * n + x)] = (y % box_h * box_w + y / box_h + x) % n + 1;
    return cells;
}

TEST(UniquenessProver, AgreesWithTheCountAlongATakingAway) {
    if (!zifra::core::uniqueness_prover::available()) GTEST_SKIP() << "built without the SAT library";
    // Cells taken one at a time, and several at once: then the singles may
    // fill some of the taken cells, with the known value or another.
    struct taking {
        zifra::geometry shape;
        int at_once;
        int look_ahead_every;  // tries, 0 never
    };
    for (taking t : {taking{{9, 3, 3}, 1, 0}, taking{{12, 4, 3}, 1, 0}, taking{{9, 3, 3}, 3, 0}, taking{{12, 4, 3}, 4, 0},
                     taking{{9, 3, 3}, 1, 3}, taking{{12, 4, 3}, 1, 5}, taking{{12, 4, 3}, 4, 2}}) {
        const zifra::geometry shape = t.shape;
        zifra::puzzle p{shape, pattern_grid(shape.size, shape.box_w, shape.box_h)};
        zifra::core::uniqueness_prover prover(shape.size, shape.box_w, shape.box_h, p.cells);
        zifra::solver s;
        int kept = 0, taken = 0;
        auto try_taking = [&](const std::vector<int>& group) {
            std::vector<int> values;
            for (int cell : group) {
                values.push_back(p.cells[static_cast<std::size_t>(cell)]);
                p.cells[static_cast<std::size_t>(cell)] = 0;
            }
            bool unique = s.count(p, 2).solutions == 1;
            EXPECT_EQ(prover.unique_after_taking(p.cells, group), unique)
                << shape.size << " taking " << group.size() << " from cell " << group[0];
            if (!unique)
                for (std::size_t i = 0; i < group.size(); ++i) p.cells[static_cast<std::size_t>(group[i])] = values[i];
            return unique;
        };
        // A stride prime to the cell count visits every cell, in an order
        // that is not line by line. A group that cannot go is tried again
        // cell by cell, as a puzzle is made: a second solution seen for the
        // group must serve a cell only where it solves the puzzle then.
        const int cells = shape.size * shape.size;
        for (int k = 0, cell = 0, tries = 0; k < cells; ++tries) {
            if (t.look_ahead_every != 0 && tries % t.look_ahead_every == 0) {
                std::vector<int> ahead;
                for (int j = k, c = cell; j < cells; ++j, c = (c + 7) % cells) ahead.push_back(c);
                prover.look_ahead(p.cells, ahead);
            }
            std::vector<int> group;
            for (; k < cells && static_cast<int>(group.size()) < t.at_once; ++k, cell = (cell + 7) % cells)
                group.push_back(cell);
            if (try_taking(group)) {
                ++taken;
                continue;
            }
            ++kept;
            if (group.size() > 1)
                for (int one : group) taken += try_taking({one});
        }
        EXPECT_GT(kept, 0);
        EXPECT_GT(taken, 0);
    }
}

// The givens each of whose removal alone keeps the solution unique, against
// the count without each, at stages of a taking away: the full grid (every
// given can go), part way (some can, some cannot) and the end (a minimal
// puzzle, none can).
TEST(UniquenessProver, FindsTheRemovableGivensAsTheCountDoes) {
    if (!zifra::core::uniqueness_prover::available()) GTEST_SKIP() << "built without the SAT library";
    for (zifra::geometry shape : {zifra::geometry{9, 3, 3}, zifra::geometry{12, 4, 3}}) {
        zifra::puzzle p{shape, pattern_grid(shape.size, shape.box_w, shape.box_h)};
        zifra::core::uniqueness_prover prover(shape.size, shape.box_w, shape.box_h, p.cells);
        zifra::solver s;
        auto counted = [&] {
            std::vector<int> removable;
            zifra::puzzle trial = p;
            for (std::size_t cell = 0; cell < p.cells.size(); ++cell) {
                if (p.cells[cell] == 0) continue;
                trial.cells[cell] = 0;
                if (s.count(trial, 2).solutions == 1) removable.push_back(static_cast<int>(cell));
                trial.cells[cell] = p.cells[cell];
            }
            return removable;
        };
        const int cells = shape.size * shape.size;
        std::vector<int> full(static_cast<std::size_t>(cells));
        for (int cell = 0; cell < cells; ++cell) full[static_cast<std::size_t>(cell)] = cell;
        EXPECT_EQ(prover.removable_givens(p.cells), full) << shape.size;
        bool some_but_not_all = false;
        for (int k = 0, cell = 0; k < cells; ++k, cell = (cell + 7) % cells) {
            int kept = p.cells[static_cast<std::size_t>(cell)];
            p.cells[static_cast<std::size_t>(cell)] = 0;
            if (s.count(p, 2).solutions != 1) p.cells[static_cast<std::size_t>(cell)] = kept;
            if (k == cells / 2 || k == cells - 1) {
                std::vector<int> removable = counted();
                ASSERT_EQ(prover.removable_givens(p.cells), removable) << shape.size << " after " << k + 1 << " tried";
                if (k == cells - 1) {
                    EXPECT_TRUE(removable.empty());
                }
                some_but_not_all = some_but_not_all || (!removable.empty() && k < cells - 1);
            }
        }
        EXPECT_TRUE(some_but_not_all) << shape.size;
    }
}

}  // namespace
