// zifra: the five programs' engine for every grid size in one tool, for the
// notations people paste, many puzzles at once.
//
// Every answer is written whole, in input order, and standard output is
// checked after each: output that cannot be written (a full disk, a reader
// gone) ends the run with one message. SIGINT and SIGTERM stop the reading;
// the answers of the puzzles taken by then are written, and the run ends
// with the signal's status (128 + its number).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include <zifra/generator.h>
#include <zifra/notation.h>
#include <zifra/solver.h>

#include "commands.h"
#include <zifra/json.h>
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
constexpr int BY_SIGNAL = 128;    // plus the signal's number

// The signal that asked the run to stop, 0 while none has. A signal
// handler can reach no state but a process-wide one; this is the tool's
// only such, written by the handler alone.
volatile std::sig_atomic_t stop_signal = 0;

void ask_to_stop(int signal) { stop_signal = signal; }

// The first SIGINT or SIGTERM stops the reading; the handler then goes
// (SA_RESETHAND), so a second one ends the run at once, for a puzzle whose
// search will not finish. Without SA_RESTART, a read waiting at a terminal
// or a pipe returns at the signal. A reader gone is told by the write that
// fails (EPIPE), not by SIGPIPE's death.
void take_signals() {
#ifdef _WIN32
    // Windows has neither sigaction nor SIGPIPE: its C runtime runs a
    // handler once and puts the default back, as SA_RESETHAND does.
    std::signal(SIGINT, ask_to_stop);
    std::signal(SIGTERM, ask_to_stop);
#else
    struct sigaction stop {};
    stop.sa_handler = ask_to_stop;
    stop.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool stopping() { return stop_signal != 0; }

// A puzzle taken from the input: read, or (line not empty) a puzzle on one
// line only cut out, its place in record, to be read by the worker that
// answers it: the reading of such lines goes on every thread.
struct taken_puzzle {
    puzzle_record record;
    const std::string* file = nullptr;  // the shown name of a cut line's file

    std::string_view line() const { return long_line.empty() ? std::string_view(short_line.data(), short_length) : long_line; }
    void keep_line(std::string& cut) {
        if (cut.size() <= short_line.size()) {
            std::memcpy(short_line.data(), cut.data(), cut.size());
            short_length = cut.size();
        } else {
            long_line.swap(cut);
        }
    }

private:
    // A line of a 9x9 puzzle is held here rather than on the heap: its room
    // would be freed by the worker, on another thread than made it, and
    // every worker would wait for the reading thread's heap.
    std::array<char, 96> short_line;
    std::size_t short_length = 0;
    std::string long_line;
};

// The puzzles of every file named, in turn; a file that cannot be opened is
// reported and skipped, and one that holds no puzzle is warned of.
class input_files {
public:
    input_files(const std::vector<std::string>& names, const std::vector<std::string>& texts, const reading_rules& rules)
        : names_(names), texts_(texts), rules_(rules) {
        if (names_.empty() && texts_.empty()) names_.push_back("-");
        for (const std::string& name : names_) shown_names_.push_back(name == "-" ? "<stdin>" : name);
    }
    ~input_files() { close(); }

    std::optional<puzzle_record> next() {
        taken_puzzle taken;
        if (!next(taken, false)) return std::nullopt;
        return std::move(taken.record);
    }

    // The next puzzle into taken, a puzzle on one line only cut out when
    // cut asks it; false at the end of the input.
    bool next(taken_puzzle& taken, bool cut) {
        // The texts of --puzzle come first, each named "<puzzle N>" in
        // messages, N counting them from 1, and read whole here.
        while (next_in_text_ == text_records_.size() && next_text_ < texts_.size()) {
            std::string name = "<puzzle " + std::to_string(next_text_ + 1) + ">";
            text_records_ = read_puzzles(texts_[next_text_++], rules_, name);
            next_in_text_ = 0;
            if (text_records_.empty()) std::fprintf(stderr, "zifra: %s: warning: no puzzle in it\n", name.c_str());
        }
        if (next_in_text_ < text_records_.size()) {
            taken.record = text_records_[next_in_text_++];
            return true;
        }
        for (;;) {
            if (!source_ && !open_next()) {
                if (next_name_ == names_.size()) return false;
                continue;
            }
            if (cut ? source_->next(taken.record, cut_) : source_->next(taken.record)) {
                ++puzzles_in_file_;
                taken.file = &shown_name();
                if (cut) taken.keep_line(cut_);
                return true;
            }
            if (stopping()) return false;
            if (source_->read_failed()) {
                std::fprintf(stderr, "zifra: %s: read error\n", shown_name().c_str());
                file_failed = true;
            } else if (puzzles_in_file_ == 0) {
                std::fprintf(stderr, "zifra: %s: warning: no puzzle in it\n", shown_name().c_str());
            }
            close();
        }
    }

    // Whether the next puzzle would wait for input not there yet: standard
    // input at a terminal or on a pipe that has no next puzzle now.
    bool next_would_wait() {
        if (next_in_text_ < text_records_.size() || next_text_ < texts_.size()) return false;
        if (!source_ && (next_name_ == names_.size() || names_[next_name_] != "-" || !open_next())) return false;
        return source_->next_would_wait();
    }

    // Set once and never cleared: reading goes on with the next file, but finish turns it into
    // status 2 at the end.
    bool file_failed = false;

private:
    // Opens the next file named and makes its source; false when it cannot
    // be opened or none is left.
    bool open_next() {
        if (next_name_ == names_.size()) return false;
        const std::string& name = names_[next_name_++];
        if (!open(name)) return false;
        source_ = std::make_unique<puzzle_source>(file_, shown_name(), rules_);
        puzzles_in_file_ = 0;
        return true;
    }
    const std::string& shown_name() const { return shown_names_[next_name_ - 1]; }
    bool open(const std::string& name) {
        if (name == "-") {
            file_ = stdin;
            return true;
        }
        file_ = std::fopen(name.c_str(), "rb");
        int error = errno;
        // A directory opens as a stream but holds no text; Windows does not
        // open it at all and tells it as a denied access.
        struct stat status;
        bool directory = file_ != nullptr ? fstat(fileno(file_), &status) == 0 && S_ISDIR(status.st_mode)
                                          : stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (directory) {
            if (file_ != nullptr) std::fclose(file_);
            file_ = nullptr;
            error = EISDIR;
        }
        if (file_ != nullptr) return true;
        std::fprintf(stderr, "zifra: %s: %s\n", name.c_str(), std::strerror(error));
        file_failed = true;
        return false;
    }
    void close() {
        source_.reset();
        if (file_ != nullptr && file_ != stdin) std::fclose(file_);
        file_ = nullptr;
    }

    std::vector<std::string> names_;
    const std::vector<std::string>& texts_;
    std::size_t next_text_ = 0;
    std::vector<puzzle_record> text_records_;  // of the text last read
    std::size_t next_in_text_ = 0;
    std::vector<std::string> shown_names_;  // "<stdin>" for "-"
    std::string cut_;  // the line of a puzzle on one line, cut out
    reading_rules rules_;
    std::size_t next_name_ = 0;
    long long puzzles_in_file_ = 0;
    std::unique_ptr<puzzle_source> source_;
    std::FILE* file_ = nullptr;
};

bool output_lost() { return std::ferror(stdout) != 0; }

void write_out(const std::string& text) {
    if (!output_lost()) std::fwrite(text.data(), 1, text.size(), stdout);
}

// A progress line on standard error only while the answers go elsewhere:
// on the terminal they are written to, the line would break into them.
bool progress_wanted() { return isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) != 1; }

int finish(run_report& report, const tool_options& options, bool failed, bool file_failed) {
    report.finish();
    if (std::fflush(stdout) != 0 || output_lost()) {
        std::fputs("zifra: cannot write the output\n", stderr);
        return USAGE_OR_FILE;
    }
    if (options.stats) std::fputs(report.summary().c_str(), stderr);
    if (stopping()) {
        long long n = report.answered_count();
        std::fprintf(stderr, "zifra: stopped by a signal after %lld %s\n", n, n == 1 ? "answer" : "answers");
        return BY_SIGNAL + stop_signal;
    }
    if (file_failed) return USAGE_OR_FILE;
    return failed ? SOME_FAILED : ALL_ANSWERED;
}

// What a thread answering puzzles keeps from one to the next.
struct puzzle_worker {
    solver s;
    line_puzzle_reader reader;
    puzzle_record record;  // of the puzzle on one line being read
};

int run_puzzles(const tool_options& options) {
    input_files input(options.files, options.puzzles, options.reading);
    run_report report(progress_wanted(), 0);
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
        while (!output_lost() && !stopping()) {
            auto record = input.next();
            if (!record || stopping()) break;
            answer a = stream_solutions(*record, options, stdout, s, stopping);
            take(a);
        }
        return finish(report, options, failed, input.file_failed);
    }
    // Output that no longer arrives, or a signal, ends the reading; a
    // puzzle being read at the signal is no puzzle taken.
    // Answers to input typed, or piped slowly, reach their reader before
    // the wait for more: the pipeline delivers all it took, and they are
    // flushed.
    std::function<bool()> input_would_wait = [&] { return input.next_would_wait(); };
    std::function<std::optional<taken_puzzle>()> produce = [&]() -> std::optional<taken_puzzle> {
        if (output_lost() || stopping()) return std::nullopt;
        if (input.next_would_wait()) std::fflush(stdout);
        taken_puzzle taken;
        if (!input.next(taken, true) || stopping()) return std::nullopt;
        return taken;
    };
    std::function<answer(const taken_puzzle&, puzzle_worker&)> work = [&](const taken_puzzle& t, puzzle_worker& w) {
        if (t.line().empty()) return answer_for(t.record, options, w.s);
        w.record.where.file.assign(*t.file);
        w.record.where.line = t.record.where.line;
        w.reader.read(t.line(), options.reading, w.record);
        return answer_for(w.record, options, w.s);
    };
    std::function<void(answer&)> deliver = take;
    run_in_order<taken_puzzle, answer, puzzle_worker>(
        options.jobs, produce, work, deliver, stopping,
        [&] { std::_Exit(finish(report, options, failed, input.file_failed)); }, input_would_wait);
    return finish(report, options, failed, input.file_failed);
}

int run_generate(const tool_options& options) {
    geometry shape = *geometry_of_size(options.size);
    generation how{options.symmetric, options.minimal, options.symmetric_kind, options.difficulty};
    notation to = options.to == notation::automatic ? notation::line : options.to;
    run_report report(progress_wanted(), options.count);
    long long next = 0;
    std::function<std::optional<long long>()> produce = [&]() -> std::optional<long long> {
        if (next == options.count || output_lost() || stopping()) return std::nullopt;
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
    run_in_order<long long, answer, solver>(options.jobs, produce, work, deliver, stopping,
                                            [&] { std::_Exit(finish(report, options, false, false)); });
    return finish(report, options, false, false);
}

// The process number goes into the upper half, so two runs that read the same clock value still
// get different seeds. With --json the seed is printed, so such a run can be repeated.
std::uint64_t random_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 32);
}

}  // namespace

int main(int argc, char** argv) {
    tool_options options = read_command_line(argc, argv);
    take_signals();
    try {
        if (options.what == command::generate) {
            if (!options.seed_given) options.seed = random_seed();
            return run_generate(options);
        }
        return run_puzzles(options);
    } catch (const std::bad_alloc&) {
        std::fputs("zifra: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zifra: %s\n", e.what());
    }
    return USAGE_OR_FILE;
}
