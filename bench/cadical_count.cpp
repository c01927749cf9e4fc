// An independent count of a puzzle's solutions by a general SAT solver, to
// check the counts of the regression table and to time the solver against a
// SAT solver on the same puzzles. The encoding is the plain one, with no
// reduction of our own: one variable per cell and value, exactly one value
// per cell and exactly one place per value in each line, column and box, the
// givens as units; after each solution a clause that forbids it.
//
//   cadical_count SIZE BOX_W BOX_H [LIMIT] < puzzles
//
// reads one puzzle a line (symbols "4..3.." with '.' or '0' for an empty
// cell and A, B, ... for 10, 11, ..., or SIZE * SIZE numbers separated by
// blanks; text after a ':' is ignored, lines starting with '#' are remarks)
// and prints, per puzzle, its count (stopping after LIMIT solutions, default
// a million, shown as ">=LIMIT") and the processor seconds it took.
#include <cadical.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "collection_line.h"

namespace {

double processor_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cadical_count SIZE BOX_W BOX_H [LIMIT] < puzzles\n");
        return 2;
    }
    const int size = std::atoi(argv[1]), box_w = std::atoi(argv[2]), box_h = std::atoi(argv[3]);
    const long long limit = argc > 4 ? std::atoll(argv[4]) : 1000000;
    auto var = [size](int x, int y, int v) { return (y * size + x) * size + v; };  // v from 1
    std::string line;
    int index = 0;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<int> values = collection_values(line);
        if (values.size() != static_cast<std::size_t>(size * size)) continue;
        double start = processor_seconds();
        auto solver = std::make_unique<CaDiCaL::Solver>();
        solver->set("quiet", 1);  // else it reports some events on standard output
        // Each unit as its cells: lines, columns, boxes.
        std::vector<std::vector<std::pair<int, int>>> units;
        for (int i = 0; i < size; ++i) {
            std::vector<std::pair<int, int>> line_cells, column_cells, box_cells;
            for (int j = 0; j < size; ++j) {
                line_cells.emplace_back(j, i);
                column_cells.emplace_back(i, j);
                box_cells.emplace_back((i % (size / box_w)) * box_w + j % box_w, (i / (size / box_w)) * box_h + j / box_w);
            }
            units.push_back(line_cells);
            units.push_back(column_cells);
            units.push_back(box_cells);
        }
        auto exactly_one = [&](const std::vector<int>& lits) {
            for (int lit : lits) solver->add(lit);
            solver->add(0);
            for (std::size_t a = 0; a < lits.size(); ++a)
                for (std::size_t b = a + 1; b < lits.size(); ++b) {
                    solver->add(-lits[a]);
                    solver->add(-lits[b]);
                    solver->add(0);
                }
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                std::vector<int> lits;
                for (int v = 1; v <= size; ++v) lits.push_back(var(x, y, v));
                exactly_one(lits);
                int given = values[static_cast<std::size_t>(y * size + x)];
                if (given != 0) {
                    solver->add(var(x, y, given));
                    solver->add(0);
                }
            }
        for (const auto& unit : units)
            for (int v = 1; v <= size; ++v) {
                std::vector<int> lits;
                for (auto [x, y] : unit) lits.push_back(var(x, y, v));
                exactly_one(lits);
            }
        long long count = 0;
        while (count < limit && solver->solve() == 10) {
            ++count;
            std::vector<int> taken;  // read whole before the clause goes in, which ends the solved state
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    for (int v = 1; v <= size; ++v)
                        if (solver->val(var(x, y, v)) > 0) taken.push_back(var(x, y, v));
            for (int lit : taken) solver->add(-lit);
            solver->add(0);
        }
        double seconds = processor_seconds() - start;
        std::printf("%d %s%lld %.2f\n", index, count == limit ? ">=" : "", count, seconds);
        std::fflush(stdout);
        ++index;
    }
    return 0;
}
