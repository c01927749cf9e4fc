// The program on inputs too large or too many to keep as case files: each
// byte value in place of each byte of a data line (its line feed too), and lines that are long in
// every way. Each is run through the real program and checked against a
// second reading of the same text, done the plain way: the whole text in
// memory, split into lines, each line converted with strtol. A board that
// reading yields must give the same run as that board written out plainly;
// a fault must give its message alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "messages.h"
#include "test_geometry.h"

namespace {

namespace text = zifra::core::text;

struct run_result {
    std::string out;
    std::string err;
    int status;
    bool operator==(const run_result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const run_result& r) {
    return os << "status " << r.status << ", stderr \"" << r.err << "\", " << r.out.size()
              << " bytes of stdout";
}

std::string read_back(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::getc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

// Each run has the limits of a black-box case (see run_case.cmake): a fault
// that makes the program search or write without end is stopped within
// seconds, before it fills the disk, and fails the test.
constexpr unsigned RUN_SECONDS = 10;
constexpr rlim_t OUTPUT_CAP = 4 << 20;

// A run of the program underway, its input and outputs in temporary files.
struct started_run {
    pid_t pid;
    std::FILE* out;
    std::FILE* err;
};

started_run start_program(const std::string& input) {
    std::FILE* in = std::tmpfile();
    started_run r{0, std::tmpfile(), std::tmpfile()};
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    r.pid = fork();
    if (r.pid == 0) {
        dup2(fileno(in), STDIN_FILENO);
        dup2(fileno(r.out), STDOUT_FILENO);
        dup2(fileno(r.err), STDERR_FILENO);
        const rlimit cap{OUTPUT_CAP, OUTPUT_CAP};
        setrlimit(RLIMIT_FSIZE, &cap);
        alarm(RUN_SECONDS);  // kept across exec
        execl(ZIFRA_PROGRAM, ZIFRA_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::fclose(in);
    return r;
}

run_result finish(const started_run& r) {
    int wait_status = 0;
    waitpid(r.pid, &wait_status, 0);
    if (WIFSIGNALED(wait_status) && (WTERMSIG(wait_status) == SIGALRM || WTERMSIG(wait_status) == SIGXFSZ))
        ADD_FAILURE() << "the program ran past " << RUN_SECONDS << " s or wrote past " << OUTPUT_CAP
                      << " bytes and was killed";
    int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return {read_back(r.out), read_back(r.err), status};
}

// Runs every input, a few at a time: the sweep below makes thousands of runs.
std::vector<run_result> run_all(const std::vector<std::string>& inputs) {
    constexpr std::size_t AT_ONCE = 4;
    std::vector<run_result> results;
    for (std::size_t first = 0; first < inputs.size(); first += AT_ONCE) {
        std::vector<started_run> runs;
        for (std::size_t i = first; i < inputs.size() && i < first + AT_ONCE; ++i)
            runs.push_back(start_program(inputs[i]));
        for (const started_run& r : runs) results.push_back(finish(r));
    }
    return results;
}

run_result run_program(const std::string& input) { return run_all({input})[0]; }

std::string message(const char* format, int a, int b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

run_result fault(const std::string& text) { return {"", text, 1}; }

// The puzzle text as lines: cut at 1A, CR LF read as LF, a leading UTF-8
// byte-order mark dropped. Each line keeps its line feed, the last one may
// have none.
std::vector<std::string> text_lines(std::string bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    if (text.rfind("\xef\xbb\xbf", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

using grid = std::vector<std::vector<int>>;  // [y][x]

std::string plain_text(const grid& g) {
    std::string s;
    for (const auto& line : g) {
        for (int v : line) s += std::to_string(v) + ' ';
        s += '\n';
    }
    return s;
}

// The run the program must make on input: a reader fault, or the run of the
// board it reads.
run_result expected_run(const std::string& input) {
    static std::map<std::string, run_result> board_runs;
    std::vector<std::string> lines = text_lines(input);
    grid g;
    std::size_t next = 0;
    for (int y = 0; y < SIZE; ++y) {
        while (next < lines.size() && (lines[next][0] == '#' || lines[next][0] == '\n')) ++next;
        if (next == lines.size()) return fault(message(text::input_ends, y));
        const char* line = lines[next++].c_str();  // a zero byte ends its text
        const char* at = line;
        std::vector<int>& cells = g.emplace_back();
        for (int x = 0; x < SIZE; ++x) {
            if (*at == '\n' || *at == '\0') return fault(message(text::data_ends, x + 1, y + 1));
            char* end = nullptr;
            long value = std::strtol(at, &end, 10);
            if (end == at) break;  // not a number: this cell and the rest stay 0
            at = end;
            if (value < 0 || value > SIZE) return fault(message(text::out_of_range, x + 1, y + 1));
            cells.push_back(static_cast<int>(value));
        }
        cells.resize(SIZE, 0);
    }
    std::string plain = plain_text(g);
    auto known = board_runs.find(plain);
    if (known == board_runs.end()) known = board_runs.emplace(plain, run_program(plain)).first;
    return known->second;
}

std::string puzzle() {
    std::ifstream file(ZIFRA_PUZZLE, std::ios::binary);
    std::ostringstream s;
    s << file.rdbuf();
    return s.str();
}

// The puzzle's data line y, and the text before and after it.
struct split_puzzle {
    std::string before, line, after;
};

split_puzzle split_at_line(int y) {
    std::string p = puzzle();
    std::size_t start = 0;
    for (int i = 0; i < y; ++i) start = p.find('\n', start) + 1;
    std::size_t end = p.find('\n', start) + 1;
    return {p.substr(0, start), p.substr(start, end - start), p.substr(end)};
}

void expect_as_read(const std::vector<std::pair<std::string, std::string>>& cases) {
    std::vector<std::string> inputs;
    for (const auto& c : cases) inputs.push_back(c.second);
    std::vector<run_result> results = run_all(inputs);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i], expected_run(cases[i].second)) << cases[i].first;
}

TEST(DeepInput, EveryByteInEveryPositionOfADataLine) {
    split_puzzle p = split_at_line(SIZE / 2);
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::size_t at = 0; at < p.line.size(); ++at)
        for (int byte = 0; byte <= 0xFF; ++byte) {
            std::string line = p.line;
            line[at] = static_cast<char>(byte);
            cases.emplace_back("byte " + std::to_string(byte) + " at " + std::to_string(at),
                               p.before + line + p.after);
        }
    expect_as_read(cases);
}

// A byte-order mark cut short, and a CR just before the end: the bytes read
// ahead there must come back in order, and the end must stay the end.
TEST(DeepInput, BytesReadAheadAtTheStartAndTheEnd) {
    split_puzzle p = split_at_line(SIZE / 2);
    std::string no_line_feed = p.line.substr(0, p.line.size() - 1);
    const std::string whole = puzzle();
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"EF, then the puzzle", "\xef" + whole},
        {"EF BB, then the puzzle", "\xef\xbb" + whole},
        {"EF, a line feed, then the puzzle", "\xef\n" + whole},
        {"EF BB, a line feed, then the puzzle", "\xef\xbb\n" + whole},
        {"EF, CR LF, then the puzzle", "\xef\r\n" + whole},
        {"EF BB, CR CR LF, then the puzzle", "\xef\xbb\r\r\n" + whole},
        {"EF BB, then 1A and the puzzle", "\xef\xbb\x1a" + whole},
        {"EF BB alone", "\xef\xbb"},
        {"EF, then a whole mark and the puzzle", "\xef\xef\xbb\xbf" + whole},
        {"two marks, then the puzzle", "\xef\xbb\xbf\xef\xbb\xbf" + whole},
        {"CR LF, then the puzzle", "\r\n" + whole},
        {"a data line ending in CR at the end of the input", p.before + no_line_feed + "\r"},
        {"a data line ending in CR, then 1A and the rest",
         p.before + no_line_feed + "\r\x1a" + p.after},
        {"a comment ending in CR, then 1A and the rest", p.before + "# a\r\x1a" + p.line + p.after},
    };
    expect_as_read(inputs);
}

// The stream reads ahead a block at a time (4096 bytes on common file
// systems): a comment before the puzzle moves its data lines across the end
// of a block, one byte at a time, so that each line is cut there at every
// place. A line read from the bytes read ahead must read as one read byte by
// byte.
TEST(DeepInput, DataLinesAcrossTheEndOfABlockReadAhead) {
    constexpr std::size_t BLOCK = 4096;
    const std::string whole = puzzle();
    const std::size_t line = split_at_line(0).line.size();
    std::vector<std::pair<std::string, std::string>> inputs;
    for (std::size_t start = BLOCK - 2 * line; start <= BLOCK; ++start) {
        std::string comment(start, 'x');
        comment.front() = '#';
        comment.back() = '\n';
        inputs.emplace_back("puzzle from byte " + std::to_string(start), comment + whole);
    }
    expect_as_read(inputs);
}

TEST(DeepInput, LongLinesAndManyLines) {
    const std::string million(1'000'000, ' ');
    const std::string zeros(9'999, '0');
    const std::string nines(10'000, '9');
    std::string comments;
    for (int i = 0; i < 25'000; ++i) comments += "# comment " + std::to_string(i) + "\n";

    split_puzzle p = split_at_line(SIZE / 2);
    std::string first_blank = p.line.substr(0, p.line.find(' '));
    std::string rest = p.line.substr(p.line.find(' '));
    std::string no_line_feed = p.line.substr(0, p.line.size() - 1);
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"25 thousand comment lines first", comments + puzzle()},
        {"25 thousand comment lines inside", p.before + comments + p.line + p.after},
        {"25 thousand empty lines inside", p.before + std::string(25'000, '\n') + p.line + p.after},
        {"a data line of a million blanks", p.before + million + "\n" + p.after},
        {"a million blanks before a line", p.before + million + p.line + p.after},
        {"a million blanks between numbers", p.before + first_blank + million + rest + p.after},
        {"a million blanks after the numbers", p.before + no_line_feed + million + "\n" + p.after},
        {"a million blanks, then a line feed after one number",
         p.before + first_blank + million + "\n" + p.after},
        {"a line of a million blanks then numbers",
         p.before + million + first_blank + "\n" + p.after},
        {"ten thousand digits giving a value", p.before + zeros + p.line + p.after},
        {"ten thousand digits out of range", p.before + nines + rest + p.after},
        {"ten thousand digits, negative", p.before + "-" + nines + rest + p.after},
        {"ten thousand digits of minus zero", p.before + "-" + zeros + "0" + rest + p.after},
        {"ten thousand digits with a plus", p.before + "+" + zeros + p.line + p.after},
        {"ten thousand digit remark", p.before + no_line_feed + " " + nines + "\n" + p.after},
    };
    expect_as_read(inputs);
}

}  // namespace
