// Replays what a program asked of the SAT library, to weigh the solver's
// settings and the numbering of its variables on the very calls a hard grid
// makes, without the program around it. The library writes those calls to
// a file itself when the environment names one:
//
//   CADICAL_API_TRACE=grid.trace build/release/zifra25 grid.txt > /dev/null
//   sat_replay grid.trace [--seed N] [NAME=VALUE ...]
//
// Each NAME=VALUE is a solver option set after the trace's own settings;
// --seed N numbers the variables anew by a shuffle of seed N (0, the
// default, keeps the trace's numbering). Prints, per solve, its result (10
// a model, 20 none, 0 stopped by a limit), the conflicts so far and its
// processor seconds, then the totals. The conflicts are the solver's work
// counted without the noise of a shared machine: the same trace and
// settings give the same count on every run, where the times move by half
// within minutes.
#include <cadical.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

double processor_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every learnt clause is one conflict analysed; none is taken.
struct conflict_counter final : CaDiCaL::Learner {
    long long conflicts = 0;
    bool learning(int) override {
        ++conflicts;
        return false;
    }
    void learn(int) override {}
};

// The trace's variables renumbered by a shuffle (identity for seed 0).
struct numbering {
    std::vector<int> to;
    unsigned seed = 0;
    int literal(int l) {
        if (seed == 0) return l;
        int v = std::abs(l);
        if (v >= static_cast<int>(to.size())) grow(v + 1);
        return l < 0 ? -to[static_cast<std::size_t>(v)] : to[static_cast<std::size_t>(v)];
    }
    // Variables past those of the first shuffle keep their order after it.
    void grow(int size) {
        int old = static_cast<int>(to.size());
        to.resize(static_cast<std::size_t>(size));
        if (old == 0) {
            std::iota(to.begin(), to.end(), 0);
            std::mt19937 random(seed);
            std::shuffle(to.begin() + 1, to.end(), random);
        } else {
            std::iota(to.begin() + old, to.end(), old);
        }
    }
};

// The variables of the formula as first added, to shuffle them all at once.
int largest_variable(const char* path) {
    std::ifstream in(path);
    std::string command;
    int largest = 0, l = 0;
    while (in >> command) {
        if (command == "add" && in >> l) largest = std::max(largest, std::abs(l));
        in.ignore(1 << 20, '\n');
    }
    return largest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sat_replay TRACE [--seed N] [NAME=VALUE ...]\n");
        return 2;
    }
    numbering number;
    std::vector<std::pair<std::string, int>> options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            number.seed = static_cast<unsigned>(std::atoi(argv[++i]));
            continue;
        }
        std::string option = argv[i];
        std::size_t equals = option.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "sat_replay: %s is not NAME=VALUE\n", argv[i]);
            return 2;
        }
        options.emplace_back(option.substr(0, equals), std::atoi(option.c_str() + equals + 1));
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "sat_replay: cannot read %s\n", argv[1]);
        return 2;
    }
    if (number.seed != 0) number.grow(largest_variable(argv[1]) + 1);
    conflict_counter counter;
    CaDiCaL::Solver* solver = nullptr;
    bool options_set = false;
    int solves = 0;
    double seconds = 0;
    std::string line, command;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        words >> command;
        if (command == "init") {
            delete solver;
            solver = new CaDiCaL::Solver;
            solver->connect_learner(&counter);
            options_set = false;
            continue;
        }
        if (solver == nullptr) continue;
        // The trace's settings come first, then those asked here, before
        // the first clause.
        if (!options_set && command != "set") {
            for (const auto& [name, value] : options)
                if (!solver->set(name.c_str(), value)) {
                    std::fprintf(stderr, "sat_replay: no option %s\n", name.c_str());
                    return 2;
                }
            options_set = true;
        }
        int value = 0;
        std::string name;
        if (command == "set" && words >> name >> value) {
            solver->set(name.c_str(), value);
        } else if (command == "add" && words >> value) {
            solver->add(number.literal(value));
        } else if (command == "assume" && words >> value) {
            solver->assume(number.literal(value));
        } else if (command == "limit" && words >> name >> value) {
            solver->limit(name.c_str(), value);
        } else if (command == "solve") {
            double start = processor_seconds();
            int result = solver->solve();
            double took = processor_seconds() - start;
            seconds += took;
            std::printf("solve %d: %d, %lld conflicts, %.2f s\n", solves++, result, counter.conflicts, took);
        } else if (command == "reset") {
            delete solver;
            solver = nullptr;
        }
    }
    delete solver;
    std::printf("total: %d solves, %lld conflicts, %.2f s\n", solves, counter.conflicts, seconds);
    return 0;
}
