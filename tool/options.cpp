// Reading the command line: one table of the options, each with the
// commands that take it, its help and what it sets. Every misuse is told in
// one message of the tool's own, naming the option and what it expects.
//
// Syntax: zifra COMMAND [OPTION | FILE]...; an option's value follows it
// ("--limit 2") or an '=' ("--limit=2"), and a short option's follows it
// at once too ("-j4"). "--" ends the options: every argument after it is a
// file, even one that starts with '-'. A lone "-" is standard input.
#include "options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <zifra/puzzle.h>
#include "workers.h"

namespace zifra {

namespace {

constexpr int USAGE = 2;  // the exit status of a wrong command line

enum : unsigned {
    SOLVE = 1, COUNT = 2, CHECK = 4, CONVERT = 8, GENERATE = 16, EXPLAIN = 32, RATE = 64,
    READERS = SOLVE | COUNT | CHECK | CONVERT | EXPLAIN | RATE,
    EVERY = READERS | GENERATE,
};

struct command_entry {
    const char* name;
    command what;
    unsigned bit;
    const char* help;
    const char* examples = "";  // the lines of its --help that show it in use
};

constexpr command_entry commands[] = {
    {"solve", command::solve, SOLVE, "the first solution of each puzzle, in the order the programs print them",
     "  zifra solve p.txt                    the first solution, in the notation read\n"
     "  zifra solve --all --limit 10 p.txt   up to 10 solutions, as they are found\n"
     "  zifra solve --to boxed --puzzle 53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79\n"},
    {"count", command::count, COUNT, "the number of solutions of each puzzle, one line a puzzle",
     "  zifra count puzzles.txt              one line a puzzle: 1, 0, 2 ...\n"
     "  zifra count --limit 2 puzzles.txt    is each one unique? (one search each)\n"},
    {"check", command::check, CHECK, "a verdict a puzzle: unique, none, multiple or invalid, and a rating",
     "  zifra check puzzles.txt              unique, none, multiple or invalid, with rating and grade\n"
     "  zifra check --minimal --json p.txt   also the givens that could go, as JSON\n"},
    {"explain", command::explain, EXPLAIN, "the steps a person would take to solve each puzzle, one a line",
     "  zifra explain p.txt                  every step, then solved or stuck\n"
     "  zifra explain --hint p.txt           the next step alone\n"},
    {"rate", command::rate, RATE, "the grade, hardest technique and score of each puzzle, one line a puzzle",
     "  zifra rate puzzles.txt               hard (X-wing, score 1234) ...\n"
     "  zifra rate --stats -j 4 puzzles.txt  on four threads, the grades tallied at the end\n"},
    {"convert", command::convert, CONVERT, "each puzzle in another notation",
     "  zifra convert --to text p.txt | zifra9   the programs' own puzzle text\n"
     "  zifra convert --to line grids.txt        one puzzle a line\n"},
    {"generate", command::generate, GENERATE, "puzzles with exactly one solution, one a line",
     "  zifra generate --size 16 --count 5 --seed 7 --minimal\n"
     "  zifra generate --difficulty hard --symmetric mirror\n"},
};
constexpr const char* COMMAND_NAMES = "solve, count, check, convert, generate, explain or rate";

// The one way out of a wrong command line.
[[noreturn]] void refuse(const std::string& who, const std::string& problem) {
    std::string text = "zifra" + (who.empty() ? "" : " " + who) + ": " + problem + "\n";
    std::fputs(text.c_str(), stderr);
    std::exit(USAGE);
}

// Whole numbers in decimal digits alone, within [low, high]; no sign, no
// blanks, nothing the C library would skip or wrap.
bool whole_number(const std::string& text, unsigned long long low, unsigned long long high,
                  unsigned long long& out) {
    if (text.empty() || text.size() > 20) return false;
    unsigned long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        unsigned d = static_cast<unsigned>(c - '0');
        if (n > (~0ULL - d) / 10) return false;  // past 2^64 - 1
        n = n * 10 + d;
    }
    if (n < low || n > high) return false;
    out = n;
    return true;
}

struct context {
    tool_options& options;
    std::string who;          // the command, for messages
    std::string spelled;      // the option as written
};

long long number_from_one(const context& c, const std::string& value, long long most) {
    unsigned long long n;
    if (!whole_number(value, 1, static_cast<unsigned long long>(most), n))
        refuse(c.who, c.spelled + ": expected a whole number from 1" +
                          (most < (1LL << 62) ? " to " + std::to_string(most) : "") + ", found '" + value + "'");
    return static_cast<long long>(n);
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != b[k]) return false;
    return true;
}

template <typename T, std::size_t N>
T named(const context& c, const std::string& value, const std::pair<const char*, T> (&names)[N],
        const char* expected) {
    for (const auto& [name, v] : names)
        if (same_letters(value, name)) return v;
    refuse(c.who, c.spelled + ": expected " + expected + ", found '" + value + "'");
}

constexpr std::pair<const char*, notation> readable[] = {
    {"auto", notation::automatic}, {"line", notation::line}, {"grid", notation::grid}, {"text", notation::text}};
constexpr std::pair<const char*, notation> writable[] = {
    {"line", notation::line}, {"grid", notation::grid}, {"text", notation::text}, {"boxed", notation::boxed},
    {"boxed-unicode", notation::boxed_unicode}};
constexpr std::pair<const char*, symbol_reading> symbol_names[] = {
    {"auto", symbol_reading::automatic}, {"1", symbol_reading::one_based}, {"0", symbol_reading::zero_based},
    {"hex", symbol_reading::zero_based}, {"letters", symbol_reading::letters}};
constexpr std::pair<const char*, grade> difficulty_names[] = {
    {"easy", grade::easy}, {"medium", grade::medium}, {"hard", grade::hard}, {"expert", grade::expert},
    {"extreme", grade::extreme}};
constexpr std::pair<const char*, symmetry> symmetry_names[] = {
    {"half", symmetry::half_turn}, {"quarter", symmetry::quarter_turn}, {"mirror", symmetry::mirror},
    {"flip", symmetry::flip}, {"diagonal", symmetry::diagonal}};

// Every grid's boxes either way, as --boxes spells them.
std::string boxes_names() {
    std::string text;
    std::vector<geometry> all;
    for (const geometry& g : geometries) {
        all.push_back(g);
        if (g.box_w != g.box_h) all.push_back({g.size, g.box_h, g.box_w});
    }
    for (std::size_t k = 0; k < all.size(); ++k)
        text += (k == 0 ? "" : k + 1 == all.size() ? " or " : ", ") + std::to_string(all[k].box_w) + "x" +
                std::to_string(all[k].box_h);
    return text;
}

void set_boxes(const context& c, const std::string& value) {
    auto x = value.find_first_of("xX");
    unsigned long long w = 0, h = 0;
    if (x != std::string::npos && whole_number(value.substr(0, x), 1, 25, w) &&
        whole_number(value.substr(x + 1), 1, 25, h)) {
        auto g = geometry_of_size(static_cast<int>(w * h));
        if (g && ((g->box_w == static_cast<int>(w) && g->box_h == static_cast<int>(h)) ||
                  (g->box_w == static_cast<int>(h) && g->box_h == static_cast<int>(w)))) {
            geometry asked{g->size, static_cast<int>(w), static_cast<int>(h)};
            auto& boxes = c.options.reading.boxes;
            for (geometry& b : boxes)
                if (b.size == asked.size) b = asked;
            bool known = false;
            for (const geometry& b : boxes) known |= b.size == asked.size;
            if (!known) boxes.push_back(asked);
            return;
        }
    }
    refuse(c.who, c.spelled + ": expected boxes across by down, " + boxes_names() + ", found '" + value + "'");
}

struct option_entry {
    const char* long_name;
    char short_name;         // 0: none
    const char* value_name;  // nullptr: a flag
    unsigned commands;
    const char* help;
    void (*set)(const context& c, const std::string& value);
    bool value_optional = false;  // the value may be left out: the next argument is taken when it is no option
};

constexpr option_entry option_table[] = {
    {"--from", 0, "NOTATION", READERS, "the notation of the input: auto (the default), line, grid or text",
     [](const context& c, const std::string& v) {
         c.options.reading.from = named(c, v, readable, "auto, line, grid or text");
     }},
    {"--symbols", 0, "READING", READERS,
     "what the symbols stand for: 1 (1-9 then A-P, 0 empty), 0 or hex (0-9 then A-O), letters (A-Y)",
     [](const context& c, const std::string& v) {
         c.options.reading.symbols = named(c, v, symbol_names, "1, 0, hex, letters or auto");
     }},
    {"--boxes", 0, "WxH", READERS, "a box's cells across and down, for grids without box lines (6x6: 3x2 or 2x3)",
     [](const context& c, const std::string& v) { set_boxes(c, v); }},
    {"--puzzle", 0, "TEXT", READERS, "a puzzle (or several) given as text, read before any file; repeatable",
     [](const context& c, const std::string& v) { c.options.puzzles.push_back(v); }},
    {"--all", 0, nullptr, SOLVE, "every solution, in that order, as it is found",
     [](const context& c, const std::string&) { c.options.all = true; }},
    {"--unique", 0, nullptr, SOLVE, "a puzzle of more than one solution fails, and gets no solution",
     [](const context& c, const std::string&) { c.options.unique = true; }},
    {"--limit", 0, "N", SOLVE | COUNT, "solve: stop after N solutions; count: stop at N and print N+",
     [](const context& c, const std::string& v) { c.options.limit = number_from_one(c, v, 1LL << 62); }},
    {"--minimal", 0, nullptr, CHECK | GENERATE,
     "check: also tell which givens are not needed; generate: none to spare",
     [](const context& c, const std::string&) { c.options.minimal = true; }},
    {"--to", 0, "NOTATION", SOLVE | CONVERT | GENERATE, "write puzzles as line, grid, text, boxed (+---+ lines) or boxed-unicode",
     [](const context& c, const std::string& v) { c.options.to = named(c, v, writable, "line, grid, text, boxed or boxed-unicode"); }},
    {"--size", 0, "N", GENERATE, "6, 9, 12, 16 or 25 (default 9)",
     [](const context& c, const std::string& v) {
         unsigned long long n = 0;
         if (!whole_number(v, 6, 25, n) || !geometry_of_size(static_cast<int>(n)))
             refuse(c.who, c.spelled + ": expected 6, 9, 12, 16 or 25, found '" + v + "'");
         c.options.size = static_cast<int>(n);
     }},
    {"--count", 0, "N", GENERATE, "how many puzzles (default 1)",
     [](const context& c, const std::string& v) { c.options.count = number_from_one(c, v, 1LL << 62); }},
    {"--seed", 0, "S", GENERATE, "the seed the puzzles follow from, 0 to 2^64-1 (default: a new one)",
     [](const context& c, const std::string& v) {
         unsigned long long n = 0;
         if (!whole_number(v, 0, ~0ULL, n))
             refuse(c.who, c.spelled + ": expected a whole number from 0 to 18446744073709551615, found '" + v + "'");
         c.options.seed = n;
         c.options.seed_given = true;
     }},
    {"--symmetric", 0, "[KIND]", GENERATE,
     "givens in groups a symmetry maps onto each other: half (turn, the default), quarter (turn), mirror, flip "
     "or diagonal",
     [](const context& c, const std::string& v) {
         c.options.symmetric = true;
         if (!v.empty()) c.options.symmetric_kind = named(c, v, symmetry_names, "half, quarter, mirror, flip or diagonal");
     },
     true},
    {"--difficulty", 0, "LEVEL", GENERATE, "puzzles of that grade: easy, medium, hard, expert or extreme",
     [](const context& c, const std::string& v) {
         c.options.difficulty = named(c, v, difficulty_names, "easy, medium, hard, expert or extreme");
     }},
    {"--hint", 0, nullptr, EXPLAIN, "only the next step",
     [](const context& c, const std::string&) { c.options.hint = true; }},
    {"--jobs", 'j', "N", EVERY, "threads to work on (default and most: every processor)",
     [](const context& c, const std::string& v) {
         c.options.jobs = static_cast<int>(number_from_one(c, v, MOST_JOBS));
     }},
    {"--json", 0, nullptr, EVERY, "one JSON object a puzzle (JSON Lines)",
     [](const context& c, const std::string&) { c.options.json = true; }},
    {"--stats", 0, nullptr, EVERY, "a summary on standard error at the end",
     [](const context& c, const std::string&) { c.options.stats = true; }},
};

constexpr const char* EXIT_STATUS_TEXT =
    "Exit status: 0 when every puzzle got its answer (for check: every puzzle is unique),\n"
    "1 when some puzzle is unreadable or invalid, has no solution (solve), is not unique\n"
    "(check, solve --unique, explain, rate), 2 for a wrong command line, a file that cannot\n"
    "be read, or output that cannot be written, 130 or 143 when interrupted.\n";

void print_help(const command_entry* chosen) {
    std::string text;
    if (chosen == nullptr) {
        text = "usage: zifra COMMAND [OPTION | FILE]...\n"
               "Number Place puzzles of 6x6, 9x9, 12x12, 16x16 and 25x25 cells, solved, counted,\n"
               "checked, converted and generated by the solving engine of the programs zifra6 ... zifra25,\n"
               "explained step by step and rated by the techniques a person needs.\n"
               "Puzzles are read from the files named, or standard input: one puzzle a line, a grid\n"
               "of rows, or the programs' own puzzle text.\n\nCommands:\n";
        for (const command_entry& c : commands) text += "  " + std::string(c.name) + std::string(10 - std::strlen(c.name), ' ') + c.help + "\n";
        text += "\n'zifra COMMAND --help' lists the options of a command.\n";
    } else {
        text = "usage: zifra " + std::string(chosen->name) + " [OPTION]..." +
               (chosen->what == command::generate ? "" : " [FILE]...") + "\n" + chosen->help + ".\n";
        if (chosen->what != command::generate) text += "Files: none or '-' for standard input; '--' ends the options.\n";
        text += "\nOptions:\n";
        for (const option_entry& o : option_table) {
            if (!(o.commands & chosen->bit)) continue;
            std::string name = o.short_name ? std::string("-") + o.short_name + ", " + o.long_name : std::string("    ") + o.long_name;
            if (o.value_name) name += std::string(" ") + o.value_name;
            text += "  " + name + std::string(name.size() < 24 ? 24 - name.size() : 1, ' ') + o.help + "\n";
        }
        text += "  -h, --help              this text\n";
        text += "\nExamples:\n" + std::string(chosen->examples);
    }
    text += "\n" + std::string(EXIT_STATUS_TEXT);
    std::fputs(text.c_str(), stdout);
}

[[noreturn]] void answered(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zifra: cannot write the output\n", stderr);
        std::exit(USAGE);
    }
    std::exit(status);
}

const option_entry* find_option(std::string_view name) {
    for (const option_entry& o : option_table) {
        if (name == o.long_name) return &o;
        if (o.short_name && name.size() == 2 && name[0] == '-' && name[1] == o.short_name) return &o;
    }
    return nullptr;
}

}  // namespace

tool_options read_command_line(int argc, char** argv) {
    tool_options options;
    if (argc < 2) refuse("", std::string("no command given; expected ") + COMMAND_NAMES + " (zifra --help tells more)");
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        print_help(nullptr);
        answered(0);
    }
    if (first == "--version") {
        std::fputs("zifra " ZIFRA_VERSION "\n"
                   "Copyright (c) the zifra developers.\n"
                   "License MIT: this is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n",
                   stdout);
        answered(0);
    }
    const command_entry* chosen = nullptr;
    for (const command_entry& c : commands)
        if (first == c.name) chosen = &c;
    if (chosen == nullptr) {
        if (!first.empty() && first[0] == '-')
            refuse("", "'" + first + "' comes before any command; expected " + COMMAND_NAMES + " first");
        refuse("", "'" + first + "' is no command; expected " + COMMAND_NAMES);
    }
    options.what = chosen->what;
    context c{options, chosen->name, ""};
    for (int k = 2; k < argc; ++k) {
        std::string arg = argv[k];
        if (arg == "--") {
            for (++k; k < argc; ++k) options.files.push_back(argv[k]);
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            if (chosen->what == command::generate) refuse(c.who, "takes no files, found '" + arg + "'");
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            print_help(chosen);
            answered(0);
        }
        std::string name = arg, value;
        bool has_value = false;
        if (arg.starts_with("--")) {
            if (auto equals = arg.find('='); equals != std::string::npos) {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
                has_value = true;
            }
        } else if (arg.size() > 2) {  // "-j4"
            name = arg.substr(0, 2);
            value = arg.substr(2);
            has_value = true;
        }
        const option_entry* o = find_option(name);
        if (o == nullptr) refuse(c.who, "unknown option '" + name + "' (zifra " + c.who + " --help lists them)");
        c.spelled = o->long_name;
        if (!(o->commands & chosen->bit)) refuse(c.who, c.spelled + " is no option of " + c.who);
        if (o->value_name == nullptr) {
            if (has_value) refuse(c.who, c.spelled + " takes no value, found '" + value + "'");
        } else if (!has_value) {
            bool next_is_value = k + 1 < argc && argv[k + 1][0] != '-';
            if (o->value_optional) {
                if (next_is_value) value = argv[++k];
            } else {
                if (k + 1 == argc) refuse(c.who, c.spelled + " needs a value (" + o->value_name + ")");
                value = argv[++k];
            }
        }
        o->set(c, value);
    }
    if (options.unique && (options.all || options.limit > 0))
        refuse(c.who, "--unique shows one solution, so it cannot go with --all or --limit");
    if (chosen->what == command::convert && options.to == notation::automatic)
        refuse(c.who, "--to is required: line, grid, text, boxed or boxed-unicode");
    if (options.symmetric && options.symmetric_kind == symmetry::quarter_turn) {
        geometry shape = *geometry_of_size(options.size);
        if (shape.box_w != shape.box_h)
            refuse(c.who, "--symmetric quarter: a quarter turn takes square boxes, and the boxes of " +
                              std::to_string(shape.size) + "x" + std::to_string(shape.size) + " are " +
                              std::to_string(shape.box_w) + "x" + std::to_string(shape.box_h));
    }
    if (options.jobs == 0 || options.jobs > available_processors()) options.jobs = available_processors();
    return options;
}

}  // namespace zifra
