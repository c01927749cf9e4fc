#include "commands.h"

#include <chrono>
#include <optional>
#include <vector>

#include <zifra/check.h>
#include <zifra/solver.h>
#include <zifra/validity.h>

#include <zifra/json.h>
#include <zifra/techniques.h>

#include "technique_answers.h"

namespace zifra {

namespace {

// The notation solutions and conversions are written in.
notation output_notation(const puzzle_record& record, const tool_options& options) {
    return options.to == notation::automatic ? record.form : options.to;
}

// A grid written in a notation, with the empty line that separates grids
// in the notations of several lines.
std::string grid_text(const geometry& shape, const std::vector<int>& cells, notation to, symbol_reading symbols) {
    std::string text = format_puzzle(puzzle{shape, cells}, to, symbols);
    if (to != notation::line) text += '\n';
    return text;
}

// Members only, without braces or a trailing comma: callers put it first in their object and add
// the comma themselves.
std::string json_place(const text_position& where) {
    return "\"file\":" + json_string(where.file) + ",\"line\":" + std::to_string(where.line);
}

// An unreadable puzzle, or one whose givens clash; nothing when it can be
// worked on.
std::optional<answer> refusal(const puzzle_record& record, const tool_options& options) {
    std::string problem;
    text_position where = record.where;
    if (!record.readable) {
        problem = record.problem;
    } else if (auto c = first_clash(record.value)) {
        // Setting the column to 0 makes located and the JSON below leave it out, so a clash is
        // reported by file and line alone.
        problem = describe(*c);
        where.column = 0;
    } else {
        return std::nullopt;
    }
    answer a;
    a.verdict = "invalid";
    a.failed = true;
    // Filled for every command and format, so a refused conversion still reports its problem
    // although its plain output stays empty.
    a.err = located(where, problem) + "\n";
    if (options.json) {
        std::string column = where.column > 0 ? ",\"column\":" + std::to_string(where.column) : "";
        a.out = "{" + json_place(record.where) + column + ",\"verdict\":\"invalid\",\"problem\":" +
                json_string(problem) + "}\n";
    } else if (options.what == command::check) {
        a.out = "invalid: " + problem + "\n";
    } else if (options.what != command::convert) {
        // In place of the answer, so that answers stay one to a puzzle; a
        // conversion writes puzzles only.
        a.out = "invalid\n";
    }
    return a;
}

// Anything but 0 and 1 reads as "multiple", even the -1 of a search that gave up, so callers count
// with ANY_BRANCHES. The literals live for the whole program, which lets answer hold a bare
// pointer.
const char* verdict_of(long long solutions) {
    return solutions == 0 ? "none" : solutions == 1 ? "unique" : "multiple";
}

answer count_answer(const puzzle_record& record, const tool_options& options, solver& s) {
    long long limit = options.limit > 0 ? options.limit : ANY_SOLUTIONS;
    count_result r = s.count(record.value, limit);
    bool at_limit = options.limit > 0 && r.solutions >= options.limit;
    answer a;
    a.verdict = verdict_of(r.solutions);
    std::string number = std::to_string(r.solutions) + (at_limit ? "+" : "");
    if (options.json)
        a.out = "{" + json_place(record.where) + ",\"count\":" + std::to_string(r.solutions) +
                ",\"limit_reached\":" + (at_limit ? "true" : "false") + "}\n";
    else
        a.out = number + "\n";
    return a;
}

answer check_answer(const puzzle_record& record, const tool_options& options, solver& s) {
    const puzzle& p = record.value;
    check_result c = check(s, p, options.minimal);
    answer a;
    a.verdict = verdict_name(c.verdict);
    a.failed = c.verdict != check_result::unique;
    // The grade of a puzzle of one solution; of others it says little.
    std::optional<grade> level;
    if (c.verdict == check_result::unique) level = rate(p, {.unique = true}).level;
    if (options.json) {
        std::string rating = c.singles_complete ? "singles" : "search";
        a.out = "{" + json_place(record.where) + ",\"verdict\":\"" + a.verdict + "\",\"rating\":\"" + rating +
                "\",\"branches\":" + std::to_string(c.branches);
        if (c.minimality_checked) {
            a.out += std::string(",\"minimal\":") + (c.removable.empty() ? "true" : "false") + ",\"removable\":[";
            for (std::size_t i = 0; i < c.removable.size(); ++i)
                a.out += (i ? "," : "") + json_string(cell_name(p.shape, c.removable[i]));
            a.out += "]";
        }
        a.out += ",\"grade\":" + (level ? "\"" + std::string(grade_name(*level)) + "\"" : std::string("null")) + "}\n";
        return a;
    }
    // The grade goes beside the rating, before what minimality found:
    // "unique; singles; easy; not minimal: r1c2".
    check_result rating_part = c;
    rating_part.minimality_checked = false;
    std::string line = describe(rating_part);
    std::string minimality = describe(c).substr(line.size());
    if (level) line += "; " + std::string(grade_name(*level));
    a.out = line + minimality + "\n";
    return a;
}

answer solve_answer(const puzzle_record& record, const tool_options& options, solver& s) {
    const puzzle& p = record.value;
    // Whether there is a second solution is one search of the count's,
    // cheaper than looking for a second in the programs' order.
    const long long solutions = s.count(p, 2).solutions;
    answer a;
    notation to = output_notation(record, options);
    if (solutions == 0) {
        a.verdict = "none";
        a.failed = true;
        a.out = options.json ? "{" + json_place(record.where) + ",\"solutions\":[]}\n" : "no solution\n";
        return a;
    }
    const bool unique = solutions == 1;
    if (!unique) {
        text_position puzzle_at = record.where;
        puzzle_at.column = 0;  // the whole puzzle's
        a.err = located(puzzle_at, options.unique ? "more than one solution" :
                                                       "more than one solution; the first is shown") + "\n";
        if (options.unique) {
            a.verdict = "multiple";
            a.failed = true;
            a.out = options.json ? "{" + json_place(record.where) + ",\"solutions\":[],\"unique\":false}\n"
                                 : "more than one solution\n";
            return a;
        }
    }
    std::vector<int> first;
    s.solutions(p, [&](const std::vector<int>& cells) {
        first = cells;
        return false;
    });
    a.verdict = unique ? "solved" : "multiple";
    if (options.json)
        a.out = "{" + json_place(record.where) + ",\"solutions\":[" +
                json_string(format_puzzle(puzzle{p.shape, first}, notation::line, record.symbols).substr(0, first.size())) +
                "],\"unique\":" + (unique ? "true" : "false") + "}\n";
    else
        a.out = grid_text(p.shape, first, to, record.symbols);
    return a;
}

answer convert_answer(const puzzle_record& record, const tool_options& options) {
    answer a;
    a.verdict = "converted";
    std::string text = format_puzzle(record.value, options.to, record.symbols);
    if (options.json) {
        a.out = "{" + json_place(record.where) + ",\"puzzle\":" + json_string(text) + "}\n";
    } else {
        a.out = text;
        if (options.to != notation::line) a.out += '\n';
    }
    return a;
}

template <typename F>
answer timed(F work) {
    // A steady clock is unaffected by changes to the system time.
    auto started = std::chrono::steady_clock::now();
    answer a = work();
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return a;
}

}  // namespace

answer answer_for(const puzzle_record& record, const tool_options& options, solver& s) {
    return timed([&] {
        // A conversion keeps givens that clash: it only rewrites the text.
        if (options.what == command::convert && record.readable) return convert_answer(record, options);
        if (auto refused = refusal(record, options)) return *refused;
        switch (options.what) {
            case command::count: return count_answer(record, options, s);
            case command::check: return check_answer(record, options, s);
            case command::solve: return solve_answer(record, options, s);
            case command::explain: return explain_answer(record, options, s);
            case command::rate: return rate_answer(record, options, s);
            default: return convert_answer(record, options);
        }
    });
}

answer stream_solutions(const puzzle_record& record, const tool_options& options, std::FILE* out, solver& s,
                        bool (*stop)()) {
    return timed([&] {
        if (auto refused = refusal(record, options)) return *refused;
        const puzzle& p = record.value;
        notation to = output_notation(record, options);
        bool first = true;
        long long allowed = options.limit;  // 0: no limit
        if (options.json) std::fprintf(out, "{%s,\"solutions\":[", json_place(record.where).c_str());
        long long found = s.solutions(p, [&](const std::vector<int>& cells) {
            if (options.json) {
                std::string line = format_puzzle(puzzle{p.shape, cells}, notation::line, record.symbols);
                line.pop_back();
                std::fprintf(out, "%s%s", first ? "" : ",", json_string(line).c_str());
            } else {
                std::string text = grid_text(p.shape, cells, to, record.symbols);
                std::fwrite(text.data(), 1, text.size(), out);
                std::fflush(out);
            }
            first = false;
            // Output that no longer arrives (a reader gone) ends the enumeration.
            if (std::ferror(out) || stop()) return false;
            return allowed == 0 || --allowed > 0;
        });
        answer a;
        if (options.json) {
            std::fprintf(out, "]}\n");
        } else if (found == 0) {
            a.out = "no solution\n";
        }
        a.verdict = verdict_of(found);
        a.failed = found == 0;
        return a;
    });
}

}  // namespace zifra
