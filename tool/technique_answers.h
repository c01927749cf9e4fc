// The answers of the commands that solve as a person does: explain (the
// steps, or with --hint the next one) and rate (grade, hardest technique,
// score).
#pragma once

#include <zifra/notation.h>
#include <zifra/solver.h>

#include "commands.h"
#include "options.h"

namespace zifra {

// The answer of explain or rate for a puzzle that can be worked on (readable,
// no givens that clash); s counts its solutions, as the unique rectangle
// may only be used on a puzzle of one.
answer explain_answer(const puzzle_record& record, const tool_options& options, solver& s);
answer rate_answer(const puzzle_record& record, const tool_options& options, solver& s);

}  // namespace zifra
