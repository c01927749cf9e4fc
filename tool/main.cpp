// zifra: the five programs' engine for every grid size in one tool, for the
// notations people paste, many puzzles at once.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <zifra/generator.h>
#include <zifra/notation.h>
#include <zifra/solver.h>

#include "commands.h"
#include "json.h"
#include "options.h"
#include "pipeline.h"
#include "report.h"
#include "workers.h"

namespace {

using namespace zifra;

// Exit statuses.
constexpr int ALL_ANSWERED = 0;   // every puzzle answered (check: every one unique)
constexpr int SOME_FAILED = 1;    // some puzzle unreadable, invalid, without solution, or (check) not unique
constexpr int USAGE_OR_FILE = 2;  // a wrong command line, a file that cannot be read, output lost

const char* const EXIT_STATUS_TEXT =
    "Exit status: 0 when every puzzle got its answer (for check: every puzzle is unique),\n"
    "1 when some puzzle is unreadable or invalid, has no solution (solve), or is not\n"
    "unique (check), 2 for a wrong command line, a file that cannot be read, or\n"
    "output that cannot be written.\n";

// The puzzles of every file named, in turn; a file that cannot be opened is
// reported and skipped.
class input_files {
public:
    input_files(const std::vector<std::string>& names, notation from) : names_(names), from_(from) {
        if (names_.empty()) names_.push_back("-");
    }
    ~input_files() { close(); }

    std::optional<puzzle_record> next() {
        for (;;) {
            if (!source_) {
                if (next_name_ == names_.size()) return std::nullopt;
                const std::string& name = names_[next_name_++];
                if (name == "-") {
                    file_ = stdin;
                } else {
                    file_ = std::fopen(name.c_str(), "rb");
                    int error = errno;
                    // A directory opens as a stream but holds no text.
                    struct stat status;
                    if (file_ != nullptr && fstat(fileno(file_), &status) == 0 && S_ISDIR(status.st_mode)) {
                        std::fclose(file_);
                        file_ = nullptr;
                        error = EISDIR;
                    }
                    if (file_ == nullptr) {
                        std::fprintf(stderr, "zifra: %s: %s\n", name.c_str(), std::strerror(error));
                        file_failed = true;
                        continue;
                    }
                }
                source_ = std::make_unique<puzzle_source>(file_, name == "-" ? "<stdin>" : name, from_);
            }
            puzzle_record record;
            if (source_->next(record)) return record;
            if (source_->read_failed()) {
                std::fprintf(stderr, "zifra: %s: read error\n", names_[next_name_ - 1].c_str());
                file_failed = true;
            }
            close();
        }
    }

    bool file_failed = false;

private:
    void close() {
        source_.reset();
        if (file_ != nullptr && file_ != stdin) std::fclose(file_);
        file_ = nullptr;
    }

    std::vector<std::string> names_;
    notation from_;
    std::size_t next_name_ = 0;
    std::unique_ptr<puzzle_source> source_;
    std::FILE* file_ = nullptr;
};

int thread_count(const tool_options& options) {
    return options.jobs > 0 ? options.jobs : available_processors();
}

void write_out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int finish(run_report& report, const tool_options& options, bool failed, bool file_failed) {
    report.finish();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zifra: cannot write the output\n");
        return USAGE_OR_FILE;
    }
    if (options.stats) std::fputs(report.summary().c_str(), stderr);
    if (file_failed) return USAGE_OR_FILE;
    return failed ? SOME_FAILED : ALL_ANSWERED;
}

int run_puzzles(const tool_options& options) {
    input_files input(options.files, options.from);
    run_report report(isatty(STDERR_FILENO) == 1, 0);
    bool failed = false;
    auto take = [&](answer& a) {
        write_out(a.out);
        if (!a.err.empty()) {
            report.finish();
            std::fputs(a.err.c_str(), stderr);
        }
        failed |= a.failed;
        report.answered(a.verdict, a.seconds);
    };
    // Every solution of a puzzle streams as it is found, so such a run goes
    // puzzle by puzzle.
    if (options.what == command::solve && (options.all || options.limit > 0)) {
        solver s;
        while (!std::ferror(stdout)) {
            auto record = input.next();
            if (!record) break;
            answer a = stream_solutions(*record, options, stdout, s);
            take(a);
        }
        return finish(report, options, failed, input.file_failed);
    }
    // Output that no longer arrives ends the reading.
    std::function<std::optional<puzzle_record>()> produce = [&]() -> std::optional<puzzle_record> {
        if (std::ferror(stdout)) return std::nullopt;
        return input.next();
    };
    std::function<answer(const puzzle_record&, solver&)> work = [&](const puzzle_record& r, solver& s) {
        return answer_for(r, options, s);
    };
    std::function<void(answer&)> deliver = take;
    run_in_order(thread_count(options), produce, work, deliver);
    return finish(report, options, failed, input.file_failed);
}

int run_generate(const tool_options& options) {
    geometry shape = *geometry_of_size(options.size);
    generation how{options.symmetric, options.minimal};
    notation to = options.to == notation::automatic ? notation::line : options.to;
    run_report report(isatty(STDERR_FILENO) == 1, options.count);
    long long next = 0;
    std::function<std::optional<long long>()> produce = [&]() -> std::optional<long long> {
        if (next == options.count) return std::nullopt;
        return next++;
    };
    std::function<answer(const long long&, solver&)> work = [&](const long long& index, solver& s) {
        auto started = std::chrono::steady_clock::now();
        puzzle p = generate_puzzle(s, shape, options.seed, index, how);
        answer a;
        a.verdict = "generated";
        std::string text = format_puzzle(p, to);
        if (options.json) {
            std::string line = format_puzzle(p, notation::line);
            line.pop_back();
            int givens = 0;
            for (int v : p.cells) givens += v != 0;
            a.out = "{\"size\":" + std::to_string(options.size) + ",\"seed\":" + std::to_string(options.seed) +
                    ",\"index\":" + std::to_string(index) + ",\"givens\":" + std::to_string(givens) +
                    ",\"puzzle\":" + json_string(line) + "}\n";
        } else {
            a.out = to == notation::line ? text : text + "\n";
        }
        a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return a;
    };
    std::function<void(answer&)> deliver = [&](answer& a) {
        write_out(a.out);
        report.answered(a.verdict, a.seconds);
    };
    run_in_order(thread_count(options), produce, work, deliver);
    return finish(report, options, false, false);
}

std::uint64_t random_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 32);
}

}  // namespace

int main(int argc, char** argv) {
    tool_options options;
    // Counts, limits and threads: whole numbers from 1.
    const CLI::Validator at_least_one(
        [](std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                long long n = std::stoll(text, &used);
                if (used == text.size() && n >= 1) return "";
            } catch (const std::exception&) {
            }
            return "expected a whole number from 1, found '" + text + "'";
        },
        "N>=1");
    CLI::App app{"zifra: Number Place puzzles of 6x6, 9x9, 12x12, 16x16 and 25x25 cells, solved, counted,\n"
                 "checked, converted and generated by the solving engine of the programs zifra6 ... zifra25.\n"
                 "Puzzles are read from the files named, or standard input, in any of three notations:\n"
                 "one puzzle a line, a grid of rows, or the programs' own puzzle text.",
                 "zifra"};
    app.set_version_flag("--version", "zifra " ZIFRA_VERSION "\n"
                                    "Copyright (c) the zifra developers.\n"
                                    "License MIT: this is free software: you are free to change and redistribute it.\n"
                                    "There is NO WARRANTY, to the extent permitted by law.");
    app.footer(EXIT_STATUS_TEXT);
    app.require_subcommand(1, 1);

    const std::map<std::string, notation> readable{{"auto", notation::automatic}, {"line", notation::line},
                                                   {"grid", notation::grid}, {"text", notation::text}};
    const std::map<std::string, notation> writable{{"line", notation::line}, {"grid", notation::grid},
                                                   {"text", notation::text}};
    auto common = [&](CLI::App* sub, bool reads) {
        if (reads) {
            sub->add_option("files", options.files, "puzzle files (none or -: standard input)");
            sub->add_option("--from", options.from, "the notation of the input: auto, line, grid or text")
                ->transform(CLI::CheckedTransformer(readable, CLI::ignore_case))
                ->option_text("NOTATION");
        }
        sub->add_option("-j,--jobs", options.jobs, "threads to work on (default: every processor)")
            ->check(at_least_one);
        sub->add_flag("--json", options.json, "one JSON object a puzzle (JSON Lines)");
        sub->add_flag("--stats", options.stats, "a summary on standard error at the end");
    };
    auto to_option = [&](CLI::App* sub, const char* help) {
        return sub->add_option("--to", options.to, help)
            ->transform(CLI::CheckedTransformer(writable, CLI::ignore_case))
            ->option_text("NOTATION");
    };

    CLI::App* solve = app.add_subcommand("solve", "the first solution of each puzzle, in the order the programs print them");
    common(solve, true);
    solve->add_flag("--all", options.all, "every solution, in that order, as it is found");
    solve->add_option("--limit", options.limit, "stop after N solutions a puzzle")->check(at_least_one);
    to_option(solve, "write solutions as line, grid or text (default: as the puzzle was read)");

    CLI::App* count = app.add_subcommand("count", "the number of solutions of each puzzle, one line a puzzle");
    common(count, true);
    count->add_option("--limit", options.limit, "stop counting at N and print N+ (2: is it unique?)")
        ->check(at_least_one);

    CLI::App* check = app.add_subcommand("check", "a verdict a puzzle: unique, none, multiple or invalid, and a rating");
    common(check, true);
    check->add_flag("--minimal", options.minimal, "also tell whether every given is needed, and which are not");

    CLI::App* convert = app.add_subcommand("convert", "each puzzle in another notation");
    common(convert, true);
    to_option(convert, "line, grid or text (text: the programs' own puzzle text)")->required();

    CLI::App* generate = app.add_subcommand("generate", "puzzles with exactly one solution, one a line");
    common(generate, false);
    generate->add_option("--size", options.size, "6, 9, 12, 16 or 25 (default 9)")
        ->check(CLI::IsMember({6, 9, 12, 16, 25}));
    generate->add_option("--count", options.count, "how many puzzles (default 1)")->check(at_least_one);
    auto* seed = generate->add_option("--seed", options.seed, "the seed the puzzles follow from (default: a new one)");
    generate->add_flag("--symmetric", options.symmetric, "givens in pairs that a half turn swaps");
    generate->add_flag("--minimal", options.minimal, "no given can be taken away without a second solution");
    to_option(generate, "line, grid or text (default line)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : USAGE_OR_FILE;
    }

    const std::pair<CLI::App*, command> commands[] = {{solve, command::solve}, {count, command::count},
                                                       {check, command::check}, {convert, command::convert},
                                                       {generate, command::generate}};
    for (const auto& [sub, what] : commands)
        if (sub->parsed()) options.what = what;
    if (options.what == command::generate) {
        if (seed->count() == 0) options.seed = random_seed();
        return run_generate(options);
    }
    return run_puzzles(options);
}
