// Speed and soundness of the solving techniques over whole collections.
//
//   techniques_bench rate FILE...          puzzles rated a second, by grade
//   techniques_bench sound PUZZLES SOLUTIONS [--transpose]
//                                          unsound steps over puzzles with
//                                          their solutions, line by line
//   techniques_bench scores FILE           one score a line (for scripts)
//   techniques_bench mine FILE [--transpose]
//                                          for each technique, the first
//                                          position met (givens and values
//                                          placed so far) where it is the
//                                          next step: a case for the tests
//   techniques_bench retext CASES          the cases file with each text as
//                                          the steps now read, for review
//                                          when the words of a step change
//
// Files hold one puzzle a line (see tests/techniques/puzzle_line.h). Rating
// takes every puzzle as having one solution, as the collections' do.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle_line.h"
#include "soundness.h"
#include <zifra/techniques.h>

using namespace zifra;
using namespace zifra::techniques_testing;

namespace {

std::vector<puzzle> read_puzzles(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<puzzle> out;
    for (std::string line; std::getline(in, line);)
        if (auto p = read_puzzle_line(line)) out.push_back(std::move(p->cells));
    return out;
}

int rate_files(int count, char** paths) {
    for (int f = 0; f < count; ++f) {
        const std::vector<puzzle> puzzles = read_puzzles(paths[f]);
        int by_grade[5] = {};
        long score_sum = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const puzzle& p : puzzles) {
            const rating r = rate(p, {.unique = true});
            ++by_grade[static_cast<int>(r.level)];
            score_sum += r.score;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %zu puzzles in %.3f s, %.0f a second; easy %d, medium %d, hard %d, expert %d, extreme %d; "
                    "mean score %.0f\n",
                    paths[f], puzzles.size(), seconds, static_cast<double>(puzzles.size()) / seconds, by_grade[0],
                    by_grade[1], by_grade[2], by_grade[3], by_grade[4],
                    static_cast<double>(score_sum) / static_cast<double>(puzzles.size()));
    }
    return 0;
}

int print_scores(const char* path) {
    for (const puzzle& p : read_puzzles(path)) {
        const rating r = rate(p, {.unique = true});
        std::printf("%ld %s\n", r.score, rating_text(r).c_str());
    }
    return 0;
}

int check_files(const char* puzzle_path, const char* solution_path, bool transpose) {
    const std::vector<puzzle> puzzles = read_puzzles(puzzle_path);
    const std::vector<puzzle> solutions = read_puzzles(solution_path);
    if (puzzles.size() != solutions.size()) {
        std::fprintf(stderr, "%zu puzzles but %zu solutions\n", puzzles.size(), solutions.size());
        return 2;
    }
    long steps = 0, unsound = 0, solved = 0, stuck = 0, contradictions = 0;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const puzzle p = transpose ? transposed(puzzles[i]) : puzzles[i];
        const puzzle s = transpose ? transposed(solutions[i]) : solutions[i];
        const soundness r = check_soundness(p, s.cells);
        steps += r.steps;
        unsound += r.unsound;
        if (r.unsound > 0) std::printf("unsound: line %zu: %s\n", i + 1, r.first_unsound.c_str());
        if (r.end == outcome::solved) ++solved;
        else if (r.end == outcome::stuck) ++stuck;
        else ++contradictions;
    }
    std::printf("%s%s: %zu puzzles, %ld steps, %ld unsound; solved %ld, stuck %ld, contradiction %ld\n", puzzle_path,
                transpose ? " (transposed)" : "", puzzles.size(), steps, unsound, solved, stuck, contradictions);
    return unsound == 0 && contradictions == 0 ? 0 : 1;
}

std::string symbols(const puzzle& p) {
    std::string out;
    for (int v : p.cells) out += v == 0 ? '.' : v <= 9 ? static_cast<char>('0' + v) : static_cast<char>('A' + v - 10);
    return out;
}

// A technique first met as the next step of a position is a "next" case;
// one met only further down a path (after eliminations, which a position
// of values cannot hold) a "path" case: its first step in the explanation.
int mine_cases(const char* path, bool transpose) {
    const std::size_t count = techniques().size();
    std::vector<bool> next_found(count, false);
    std::vector<std::string> in_path(count);
    for (const puzzle& read : read_puzzles(path)) {
        puzzle p = transpose ? transposed(read) : read;
        const std::string start = symbols(p);
        for (const step& s : explain(p, {.unique = true}).steps) {
            std::string& first = in_path[static_cast<std::size_t>(s.technique)];
            if (first.empty()) first = start + "\t" + std::to_string(p.shape.box_w) + 'x' +
                                       std::to_string(p.shape.box_h) + "\tpath\t" + step_text(s, p.shape);
            if (s.place_cell < 0) continue;
            const auto next = next_step(p, {.unique = true});
            if (next && !next_found[static_cast<std::size_t>(next->technique)]) {
                next_found[static_cast<std::size_t>(next->technique)] = true;
                std::printf("%s\t%dx%d\tnext\t%s\n", symbols(p).c_str(), p.shape.box_w, p.shape.box_h,
                            step_text(*next, p.shape).c_str());
            }
            p.cells[static_cast<std::size_t>(s.place_cell)] = s.place_value;
        }
    }
    for (std::size_t t = 0; t < count; ++t)
        if (!next_found[t] && !in_path[t].empty()) std::printf("%s\n", in_path[t].c_str());
    return 0;
}

int retext_cases(const char* path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            std::printf("%s\n", line.c_str());
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        puzzle p = read_puzzle_line(fields[0])->cells;
        p.shape.box_w = std::stoi(fields[1]);
        p.shape.box_h = std::stoi(fields[1].substr(fields[1].find('x') + 1));
        std::string text;
        if (fields[2] == "next") {
            if (const auto s = next_step(p, {.unique = true})) text = step_text(*s, p.shape);
        } else {
            const int wanted = technique_index(fields[3].substr(0, fields[3].find(':')));
            for (const step& s : explain(p, {.unique = true}).steps)
                if (s.technique == wanted) {
                    text = step_text(s, p.shape);
                    break;
                }
        }
        std::printf("%s\t%s\t%s\t%s\n", fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), text.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "rate" && argc > 2) return rate_files(argc - 2, argv + 2);
    if (command == "scores" && argc == 3) return print_scores(argv[2]);
    if (command == "mine" && (argc == 3 || argc == 4))
        return mine_cases(argv[2], argc == 4 && std::string(argv[3]) == "--transpose");
    if (command == "retext" && argc == 3) return retext_cases(argv[2]);
    if (command == "sound" && (argc == 4 || argc == 5))
        return check_files(argv[2], argv[3], argc == 5 && std::string(argv[4]) == "--transpose");
    std::fprintf(stderr, "usage: techniques_bench rate FILE... | scores FILE | mine FILE [--transpose] | retext CASES | sound PUZZLES SOLUTIONS [--transpose]\n");
    return 2;
}
