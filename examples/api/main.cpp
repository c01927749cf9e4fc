// What a program of its own can do with the library: read puzzles in any
// notation the tool reads, count their solutions up to a limit, take their
// solutions in the order the programs print them, check them, and make new
// ones.
//
//   zifra_example [FILE]    (standard input without one)
#include <zifra/zifra.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    std::string name = argc > 1 ? argv[1] : "<stdin>";
    std::ostringstream text;
    if (argc > 1) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << name << ": cannot be read\n";
            return 2;
        }
        text << file.rdbuf();
    } else {
        text << std::cin.rdbuf();
    }

    zifra::solver solver;  // one a thread: it keeps the search state of each grid size met
    for (const zifra::puzzle_record& record : zifra::read_puzzles(text.str(), zifra::notation::automatic, name)) {
        if (!record.readable) {
            std::cout << zifra::located(record.where, record.problem) << "\n";
            continue;
        }
        const zifra::puzzle& p = record.value;
        zifra::count_result counted = solver.count(p, 2);
        const char* how_many = counted.solutions == 0 ? "no solution"
                               : counted.solutions == 1 ? "one solution"
                                                        : "two solutions or more";
        std::cout << name << ":" << record.where.line << ": " << p.size() << "x" << p.size() << ", " << how_many
                  << "\n";

        // The first two solutions, in the programs' order.
        int shown = 0;
        solver.solutions(p, [&](const std::vector<int>& cells) {
            std::cout << "  " << zifra::format_puzzle({p.shape, cells}, zifra::notation::line);
            return ++shown < 2;
        });

        zifra::check_result checked = zifra::check(solver, p, true);
        std::cout << "  " << zifra::describe(checked) << "\n";
    }

    zifra::generation how;
    how.minimal = true;
    zifra::puzzle made = zifra::generate_puzzle(solver, *zifra::geometry_of_size(9), 1, 0, how);
    std::cout << "made: " << zifra::format_puzzle(made, zifra::notation::line);
    return 0;
}
