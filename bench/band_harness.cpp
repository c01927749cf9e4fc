// Runs the 9x9 band solver (src/bands) over a collection, one puzzle a
// line (81 symbols, '.' or '0' empty; text after a ':' or a blank is
// ignored, lines starting with '#' are remarks):
//
//   band_harness print FILE            zifra9's standard output for each
//                                      puzzle in turn, grids, banners, count
//   band_harness time FILE             the same, grids to the null device,
//                                      each puzzle's best of three; prints
//                                      the total in ms and the solutions
//   band_harness count FILE [WALKS [SEED [LIMIT]]]
//                                      count mode, each walk over the whole
//                                      collection shuffled as tdoku-walk
//                                      shuffles it; prints the best walk
//   band_harness trace FILE [LIMIT]    each puzzle's count up to LIMIT, in
//                                      file order: solutions, branches and
//                                      the first solution, a line each (to
//                                      tell whether a change to the count
//                                      changed its search)
//   band_harness check FILE            lines "puzzle:count[:solution]": each
//                                      puzzle's count (and its solution
//                                      when unique) as the line says;
//                                      prints each one that differs
//
// print's output is that of zifra9 run on each puzzle as a file of nine
// lines of nine numbers (for a clash: the grid as read, which zifra9 shows
// after its message on standard error).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "band_solver.h"

namespace {

using zifra::core::band_solver;
using zifra::core::board;
using zifra::core::cell_position;
using zifra::core::deduction_outcome;
using G = zifra::core::geometry9;

// zifra9's texts, in Shift_JIS.
const char determined_banner[] = "    ***** \x8am\x92\xe8\x82\xb5\x82\xdc\x82\xb5\x82\xbd *****\n\n";
const char search_banner[] = "    ***** \x92T\x8d\xf5\x92\x86\x82\xc5\x82\xb7 ***** \n\n";
const char solution_count[] = "%lld \x8c\xc2\x82\xcc\x89\xf0\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd\n";

using puzzle = std::vector<signed char>;  // cell y * SIZE + x

// The puzzle of a line, empty when it holds none.
puzzle read_line(const std::string& line) {
    puzzle p;
    for (char c : line) {
        if (c == ':' || (c <= ' ' && p.size() == G::CELLS)) break;
        if (c > ' ') p.push_back(static_cast<signed char>(c >= '1' && c <= '9' ? c - '0' : 0));
    }
    if (p.size() != G::CELLS) p.clear();
    return p;
}

std::vector<puzzle> read_collection(const char* path) {
    std::vector<puzzle> out;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "band_harness: cannot read %s\n", path);
        std::exit(2);
    }
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (puzzle p = read_line(line); !p.empty()) out.push_back(p);
    }
    return out;
}

void load_board(const puzzle& p, board<G>& b) {
    for (int y = 0; y < G::SIZE; ++y)
        for (int x = 0; x < G::SIZE; ++x) b.cells[x][y] = p[static_cast<std::size_t>(G::SIZE * y + x)];
}

// Writes each grid as zifra9 does ("%3d" numbers), one write a grid.
class grid_writer final : public zifra::core::solution_sink<G> {
public:
    explicit grid_writer(int fd) : fd_(fd) {}

    void text(const char* s, std::size_t n) {
        if (write(fd_, s, n) != static_cast<ssize_t>(n)) std::exit(3);
    }
    void text(const char* s) { text(s, std::strlen(s)); }

    void grid(const signed char (&cells)[G::SIZE][G::SIZE]) {
        format(cells);
        text(grid_, GRID_BYTES);
    }

    void start_solutions(const signed char (&cells)[G::SIZE][G::SIZE], const cell_position* open,
                         int count) override {
        format(cells);
        count_ = count;
        for (int j = 0; j < count; ++j) offsets_[j] = open[j].y * (3 * G::SIZE + 1) + 3 * open[j].x + 2;
    }

    bool take_solution(const signed char* values, int same) override {
        for (int j = same; j < count_; ++j) grid_[offsets_[j]] = static_cast<char>('0' + values[j]);
        text(grid_, GRID_BYTES);
        return true;
    }

private:
    static constexpr int GRID_BYTES = G::SIZE * (3 * G::SIZE + 1) + 1;
    void format(const signed char (&cells)[G::SIZE][G::SIZE]) {
        char* out = grid_;
        for (int y = 0; y < G::SIZE; ++y) {
            for (int x = 0; x < G::SIZE; ++x) {
                *out++ = ' ';
                *out++ = ' ';
                *out++ = static_cast<char>('0' + cells[x][y]);
            }
            *out++ = '\n';
        }
        *out = '\n';
    }
    int fd_;
    char grid_[GRID_BYTES];
    int offsets_[G::CELLS];
    int count_ = 0;
};

// One puzzle as zifra9 runs it; returns its solutions.
long long run(band_solver& solver, const puzzle& p, grid_writer& out) {
    board<G> b;
    load_board(p, b);
    deduction_outcome d = solver.deduce(b);
    switch (d.kind) {
    case deduction_outcome::clash: out.grid(b.cells); return 0;
    case deduction_outcome::no_empty_cell: return 0;
    case deduction_outcome::determined:
        out.text(determined_banner);
        out.grid(b.cells);
        return 1;
    case deduction_outcome::open: break;
    }
    out.text(search_banner);
    long long n = solver.search(b, out);
    char line[64];
    int length = std::snprintf(line, sizeof line, solution_count, n);
    out.text(line, static_cast<std::size_t>(length));
    return n;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: band_harness print|time|count|trace|check FILE [WALKS [SEED [LIMIT]]]\n");
        return 2;
    }
    std::string mode = argv[1];
    std::vector<puzzle> puzzles = read_collection(argv[2]);
    band_solver solver;
    if (mode == "print") {
        grid_writer out(1);
        for (const puzzle& p : puzzles) run(solver, p, out);
        return 0;
    }
    if (mode == "time") {
        grid_writer out(open("/dev/null", O_WRONLY));
        double total = 0;
        long long solutions = 0;
        for (const puzzle& p : puzzles) {
            double best = 1e30;
            for (int k = 0; k < 3; ++k) {
                auto start = std::chrono::steady_clock::now();
                long long n = run(solver, p, out);
                best = std::min(best, seconds_since(start));
                if (k == 0) solutions += n;
            }
            total += best;
        }
        std::printf("band time puzzles %zu solutions %lld total_ms %.3f\n", puzzles.size(), solutions, total * 1e3);
        return 0;
    }
    if (mode == "trace") {
        long long limit = argc > 3 ? std::atoll(argv[3]) : 1LL << 40;
        board<G> b;
        for (const puzzle& p : puzzles) {
            load_board(p, b);
            auto r = solver.count(b, limit, zifra::core::ANY_BRANCHES, false);
            char first[G::CELLS + 1] = {};
            for (int k = 0; k < G::CELLS; ++k) first[k] = static_cast<char>('0' + (r.solutions > 0 ? r.first[k] : 0));
            std::printf("%lld %lld %s\n", r.solutions, r.branches, first);
        }
        return 0;
    }
    if (mode == "check") {
        std::ifstream in(argv[2]);
        int differ = 0, checked = 0;
        for (std::string line; std::getline(in, line);) {
            std::size_t colon = line.find(':');
            if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
            std::string rest = line.substr(colon + 1);
            std::size_t second = rest.find(':');
            long long expected = std::atoll(rest.c_str());
            std::string solution = second == std::string::npos ? "" : rest.substr(second + 1, G::CELLS);
            board<G> b;
            load_board(read_line(line), b);
            auto r = solver.count(b, 1LL << 40, zifra::core::ANY_BRANCHES, false);
            bool same = r.solutions == expected;
            for (std::size_t k = 0; same && k < solution.size(); ++k) same = r.first[k] == solution[k] - '0';
            if (!same) {
                std::printf("differs: %s (counted %lld)\n", line.c_str(), r.solutions);
                ++differ;
            }
            ++checked;
        }
        std::printf("band check lines %d differ %d\n", checked, differ);
        return differ != 0;
    }
    if (mode == "count") {
        int walks = argc > 3 ? std::atoi(argv[3]) : 5;
        std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
        long long limit = argc > 5 ? std::atoll(argv[5]) : 1LL << 40;
        std::vector<std::size_t> order(puzzles.size());
        double best = 1e30;
        long long solutions = -1;
        for (int walk = 0; walk < walks; ++walk) {
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::uint64_t s = seed * 1000 + static_cast<std::uint64_t>(walk);
            for (std::size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[splitmix(s) % (i + 1)]);
            double total = 0;
            long long found = 0;
            board<G> b;
            for (std::size_t k : order) {
                load_board(puzzles[k], b);
                auto start = std::chrono::steady_clock::now();
                found += solver.count(b, limit, zifra::core::ANY_BRANCHES, false).solutions;
                total += seconds_since(start);
            }
            if (solutions < 0) solutions = found;
            best = std::min(best, total);
        }
        std::printf("band count puzzles %zu solutions %lld best_ms %.3f\n", puzzles.size(), solutions, best * 1e3);
        return 0;
    }
    std::fprintf(stderr, "band_harness: no mode %s\n", argv[1]);
    return 2;
}
