#include "technique_answers.h"

#include <algorithm>
#include <string>

#include <zifra/json.h>
#include <zifra/techniques.h>

namespace zifra {

namespace {

std::string json_place(const text_position& where) {
    return "\"file\":" + json_string(where.file) + ",\"line\":" + std::to_string(where.line);
}

// A JSON object of the library's with the puzzle's place put first.
std::string placed(const text_position& where, const std::string& object) {
    return "{" + json_place(where) + "," + object.substr(1) + "\n";
}

// Whether the puzzle has exactly one solution. One that has none or several
// is still explained and rated (without the unique rectangle), and told of
// on standard error; the answer then fails.
bool known_unique(const puzzle_record& record, solver& s, answer& a) {
    long long solutions = s.count(record.value, 2).solutions;
    if (solutions == 1) return true;
    text_position puzzle_at = record.where;
    puzzle_at.column = 0;  // the whole puzzle's
    a.err = located(puzzle_at, solutions == 0 ? "no solution" : "more than one solution") + "\n";
    a.failed = true;
    return false;
}

std::string outcome_json(const text_position& where, const explanation& e) {
    const char* end = e.end == outcome::solved ? "solved" : e.end == outcome::stuck ? "stuck" : "contradiction";
    return "{" + json_place(where) + ",\"outcome\":\"" + end + "\",\"open_cells\":" + std::to_string(e.open_cells) +
           ",\"text\":" + json_string(outcome_text(e.end, e.open_cells)) + "}\n";
}

}  // namespace

answer explain_answer(const puzzle_record& record, const tool_options& options, solver& s) {
    answer a;
    const puzzle& p = record.value;
    explain_options how{.unique = known_unique(record, s, a)};
    explanation e = explain(p, how);
    a.verdict = e.end == outcome::solved ? "solved" : e.end == outcome::stuck ? "stuck" : "contradiction";
    // A hint is the first step, or the outcome when there is none.
    std::size_t shown = options.hint ? std::min<std::size_t>(1, e.steps.size()) : e.steps.size();
    for (std::size_t k = 0; k < shown; ++k)
        a.out += options.json ? placed(record.where, step_json(e.steps[k], p.shape)) : step_text(e.steps[k], p.shape) + "\n";
    if (shown == e.steps.size())
        a.out += options.json ? outcome_json(record.where, e) : outcome_text(e.end, e.open_cells) + "\n";
    return a;
}

answer rate_answer(const puzzle_record& record, const tool_options& options, solver& s) {
    answer a;
    rating r = rate(record.value, {.unique = known_unique(record, s, a)});
    a.verdict = grade_name(r.level).data();  // the names are literals
    a.out = options.json ? placed(record.where, rating_json(r)) : rating_text(r) + "\n";
    return a;
}

}  // namespace zifra
