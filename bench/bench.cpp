// Times the solver on a collection of puzzles, one puzzle per line (symbols
// "4..3.." with '.' or '0' for an empty cell and A, B, ... for 10, 11, ...,
// or SIZE * SIZE numbers separated by blanks; text after a ':' is ignored,
// lines starting with '#' are remarks). Prints one row of a table:
//
//   collection | puzzles | median and largest time per puzzle | total |
//   solutions | time of the blind reference search over the fast one |
//   median and largest time of the whole program per puzzle
//
// Each puzzle is solved once per walk: the collection is walked WALKS times,
// each walk in its own shuffle (walk w by seed 1000 * SEED + w, splitmix64
// and Fisher-Yates, as tdoku-walk shuffles, so that both walk the same
// orders), and the best walk's total is reported, its puzzles' times giving
// the median and largest. Solving the same puzzle again straight after
// mostly measures how well the processor learnt its branches the first
// time; with -3 each puzzle still runs three times in a row, its best
// counting, in file order.
//
// Two modes: program (the default) runs the program's path from the puzzle
// text in memory to the count line, grids written to the null device;
// count runs the solver's count of the givens up to LIMIT (default all),
// writing nothing. The reference runs once on an evenly spaced sample, each
// puzzle cut off after a cap; a ratio with ">" means some were cut off, so
// the true ratio is larger. The whole program runs once per puzzle on an
// evenly spaced sample.
//
//   NAME_bench [-m program|count] [-w WALKS] [-s SEED] [-l LIMIT] [-3]
//              COLLECTION LABEL PROGRAM REFERENCE_SAMPLE CAP_SECONDS PROCESS_SAMPLE [FAST_CAP]
//
// Defaults: program, 5 walks, seed 1. A sample of 0 skips that part; a
// sample larger than the collection takes all of it. With FAST_CAP
// (seconds), each puzzle runs once, in a child process that is stopped
// after that long, for collections the solver may not finish; a puzzle
// stopped counts with the cap as its time, and the row says how many were.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board.h"
#include "collection_line.h"
#include "reference_search.h"
#include "run_puzzle.h"
#include "test_geometry.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// The puzzle text of a collection line's values, as the program reads it.
std::string puzzle_text(const std::vector<int>& values) {
    std::string text;
    for (int i = 0; i < CELLS; ++i) {
        text += std::to_string(values[static_cast<std::size_t>(i)]);
        text += (i + 1) % SIZE == 0 ? '\n' : ' ';
    }
    return text;
}

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

clock_type::time_point reference_deadline;
bool past_deadline() { return clock_type::now() > reference_deadline; }

// How a puzzle is solved: the program's path or the solver's count.
enum class bench_mode { program, count };

struct bench_puzzle {
    std::string text;                // as the program reads it
    zifra::core::board<G> givens{};  // for the count
    bool clashes = false;            // counted as no solution without a run
};

long long last_solutions;  // of the last run
long long count_limit = 1LL << 40;

using solver_type = zifra::programs::program_solver<G>::type;

// The largest grids' solver takes the SAT engine, as in the program.
template <class S>
S* with_engine(S* made) {
    if constexpr (zifra::core::TAKES_SAT_ENGINE<G>)
        made->use_branch_engine(zifra::programs::make_in_heap<zifra::core::sat_engine<G>>());
    return made;
}

// The count's own solver, made once as the programs make theirs.
solver_type& count_solver() {
    static solver_type* solver = with_engine(zifra::programs::make_in_heap<solver_type>());
    return *solver;
}

double run_once(const bench_puzzle& p, search_kind search, bench_mode mode = bench_mode::program) {
    if (mode == bench_mode::count) {
        if (p.clashes) {
            last_solutions = 0;
            return 0;
        }
        zifra::core::board<G> b = p.givens;
        auto start = clock_type::now();
        last_solutions = count_solver().count(b, count_limit, zifra::core::ANY_BRANCHES, false).solutions;
        return seconds_since(start);
    }
    auto start = clock_type::now();
    puzzle_run run = run_puzzle(p.text.data(), p.text.size(), search);
    double t = seconds_since(start);
    last_solutions = run.result.solutions;
    return t;
}

long long solutions_of_last_run() { return last_solutions; }

struct timing {
    double best;
    long long solutions;
};

constexpr int BEST_OF = 3;

timing best_of_three(const bench_puzzle& p, bench_mode mode) {
    timing t{run_once(p, search_kind::program, mode), solutions_of_last_run()};
    for (int i = 1; i < BEST_OF; ++i) t.best = std::min(t.best, run_once(p, search_kind::program, mode));
    return t;
}

std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The order of walk w, as tdoku-walk shuffles it.
std::vector<std::size_t> walk_order(std::size_t n, std::uint64_t seed, int w) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::uint64_t s = seed * 1000 + static_cast<std::uint64_t>(w);
    for (std::size_t i = n - 1; i > 0; --i) std::swap(order[i], order[splitmix(s) % (i + 1)]);
    return order;
}

// One run in a child process stopped after cap seconds (a puzzle that takes
// that long is not run three times); false if it was stopped.
bool run_capped(const bench_puzzle& p, bench_mode mode, double cap, timing& t) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        alarm(static_cast<unsigned>(cap + 0.999));
        timing result{run_once(p, search_kind::program, mode), solutions_of_last_run()};
        if (write(channel[1], &result, sizeof result) != sizeof result) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    bool finished = read(channel[0], &t, sizeof t) == sizeof t;
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!finished) t = {cap, 0};
    return finished;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<std::size_t> sample(std::size_t total, std::size_t wanted) {
    std::vector<std::size_t> picks;
    wanted = std::min(wanted, total);
    for (std::size_t i = 0; i < wanted; ++i) picks.push_back(i * total / wanted);
    return picks;
}

double run_program(const char* program, const std::string& text) {
    char path[] = "/tmp/zifra_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::perror("bench: puzzle file");
        std::exit(1);
    }
    close(fd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), path, nullptr};
    auto start = clock_type::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::perror("bench: spawn");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double t = seconds_since(start);
    posix_spawn_file_actions_destroy(&actions);
    unlink(path);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: %s [-m program|count] [-w WALKS] [-s SEED] [-l LIMIT] [-3] COLLECTION LABEL PROGRAM "
        "REFERENCE_SAMPLE CAP_SECONDS PROCESS_SAMPLE [FAST_CAP]\n";
    const char* name = argv[0];
    bench_mode mode = bench_mode::program;
    int walks = 5;
    std::uint64_t seed = 1;
    bool three_in_a_row = false;
    for (int option; (option = getopt(argc, argv, "m:w:s:l:3")) != -1;) {
        switch (option) {
        case 'm':
            if (std::strcmp(optarg, "count") == 0) mode = bench_mode::count;
            else if (std::strcmp(optarg, "program") != 0) option = '?';
            break;
        case 'w': walks = std::max(1, std::atoi(optarg)); break;
        case 's': seed = std::strtoull(optarg, nullptr, 10); break;
        case 'l': count_limit = std::max(1LL, std::atoll(optarg)); break;
        case '3': three_in_a_row = true; break;
        default: break;
        }
        if (option == '?') {
            std::fprintf(stderr, usage, name);
            return 2;
        }
    }
    argc -= optind - 1;
    argv += optind - 1;
    enum { COLLECTION = 1, LABEL, PROGRAM, REFERENCE_SAMPLE, CAP, PROCESS_SAMPLE, FAST_CAP, ARGS };
    if (argc != FAST_CAP && argc != ARGS) {
        std::fprintf(stderr, usage, name);
        return 2;
    }
    const char* program = argv[PROGRAM];
    std::size_t reference_sample = std::strtoul(argv[REFERENCE_SAMPLE], nullptr, 10);
    double cap = std::strtod(argv[CAP], nullptr);
    std::size_t process_sample = std::strtoul(argv[PROCESS_SAMPLE], nullptr, 10);
    double fast_cap = argc == ARGS ? std::strtod(argv[FAST_CAP], nullptr) : 0;

    std::vector<bench_puzzle> puzzles;
    std::ifstream in(argv[COLLECTION]);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<int> values = collection_values(line);
        if (values.size() != static_cast<std::size_t>(CELLS)) continue;
        bench_puzzle p;
        p.text = puzzle_text(values);
        for (int k = 0; k < CELLS; ++k)
            p.givens.cells[k % SIZE][k / SIZE] = static_cast<signed char>(values[static_cast<std::size_t>(k)]);
        if (mode == bench_mode::count) {
            // The count takes givens that do not clash; deduction tells.
            zifra::core::board<G> b = p.givens;
            p.clashes = count_solver().deduce(b).kind == zifra::core::deduction_outcome::clash;
        }
        puzzles.push_back(p);
    }
    if (puzzles.empty()) {
        std::fprintf(stderr, "bench: no %dx%d puzzle in %s\n", SIZE, SIZE, argv[COLLECTION]);
        return 2;
    }

    // The table goes to the real standard output; grids go to the null device.
    std::FILE* report = fdopen(dup(1), "w");
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 2;

    std::vector<double> times(puzzles.size());
    long long solutions = 0;
    int fast_cut = 0;
    std::vector<bool> was_cut(puzzles.size());
    if (fast_cap > 0 || three_in_a_row) {
        for (std::size_t k = 0; k < puzzles.size(); ++k) {
            timing t{};
            bool finished = true;
            if (fast_cap > 0) finished = run_capped(puzzles[k], mode, fast_cap, t);
            else t = best_of_three(puzzles[k], mode);
            fast_cut += !finished;
            was_cut[k] = !finished;
            solutions += t.solutions;
            times[k] = t.best;
        }
    } else {
        double best = 1e300;
        std::vector<double> walk_times(puzzles.size());
        for (int w = 0; w < walks; ++w) {
            double walk_total = 0;
            long long found = 0;
            for (std::size_t k : walk_order(puzzles.size(), seed, w)) {
                walk_times[k] = run_once(puzzles[k], search_kind::program, mode);
                walk_total += walk_times[k];
                found += solutions_of_last_run();
            }
            if (w == 0) solutions = found;
            if (walk_total < best) {
                best = walk_total;
                times = walk_times;
            }
        }
    }
    double total = 0;
    for (double t : times) total += t;

    std::string ratio = "-";
    if (reference_sample > 0) {
        double reference_total = 0, fast_total = 0;
        int cut = 0;
        std::size_t picks = 0;
        reference_out_of_time = past_deadline;
        for (std::size_t i : sample(puzzles.size(), reference_sample)) {
            if (was_cut[i]) continue;  // no time of the fast search to compare with
            reference_stopped = false;
            reference_deadline = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                                         std::chrono::duration<double>(cap));
            reference_total += run_once(puzzles[i], search_kind::reference);
            cut += reference_stopped;
            fast_total += times[i];
            ++picks;
        }
        char cell[96];
        std::snprintf(cell, sizeof cell, "%s%.0fx (%zu, %d cut)", cut > 0 ? ">" : "",
                      reference_total / fast_total, picks, cut);
        if (picks > 0) ratio = cell;
    }

    std::string process = "-";
    if (process_sample > 0) {
        std::vector<double> process_times;
        for (std::size_t i : sample(puzzles.size(), process_sample))
            process_times.push_back(run_program(program, puzzles[i].text));
        char cell[96];
        std::snprintf(cell, sizeof cell, "%.2f / %.2f ms (%zu)", median(process_times) * 1e3,
                      *std::max_element(process_times.begin(), process_times.end()) * 1e3,
                      process_times.size());
        process = cell;
    }

    std::string label = argv[LABEL];
    if (fast_cut > 0) label += " (" + std::to_string(fast_cut) + " cut)";
    std::fprintf(report, "| %-22s | %7zu | %10.1f us | %10.1f us | %10.1f ms | %9lld | %-22s | %-26s |",
                 label.c_str(), puzzles.size(), median(times) * 1e6,
                 *std::max_element(times.begin(), times.end()) * 1e6, total * 1e3, solutions,
                 ratio.c_str(), process.c_str());
    std::fclose(report);
    return 0;
}
