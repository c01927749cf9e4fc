// How a person solves a puzzle: the techniques, each step they take, and a
// rating by the hardest technique needed and how often each was needed, for
// every geometry (square or rectangular boxes, at most 25 values).
//
// Names in the text of a step:
//   rRcC     the cell on line R, column C, both from 1 (r3c5)
//   row R, column C, box B
//            the units, each from 1; boxes are numbered left to right, then
//            top to bottom (box 2 of a 9x9 grid is the top middle one)
//   values   as decimal numbers, 1 to size
//
// Unit numbers inside a step: 0 .. size-1 are the rows, size .. 2*size-1 the
// columns, 2*size .. 3*size-1 the boxes. Cells are y * size + x.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle.h"

namespace zifra {

// The levels of difficulty, each defined by the hardest technique a puzzle
// needs (see the table in technique_table.cpp and the README).
enum class grade { easy, medium, hard, expert, extreme };

std::string_view grade_name(grade g);

// One technique of the table, simplest first.
struct technique_info {
    std::string_view name;  // as the text of a step starts: "hidden single"
    int weight;             // its share of a rating's score, each time it is used
    grade level;            // the grade of a puzzle that needs it at most
    bool needs_unique;      // sound only when the puzzle has one solution
};

std::span<const technique_info> techniques();

// The index in techniques() of the technique of that name, or -1.
int technique_index(std::string_view name);

// Candidates taken out of one cell, as a mask: bit v-1 stands for value v.
struct elimination {
    int cell;
    std::uint32_t values;
};

// A move found by a technique: the units and cells of its pattern, the
// values the pattern is about, and what it places or eliminates.
struct step {
    int technique = -1;                     // index in techniques()
    std::vector<int> units;                 // of the pattern, in the order the text names them
    std::vector<int> cells;                 // of the pattern
    int first_colour = 0;                   // colourings: cells[0, first_colour) take one colour, the rest the other
    std::uint32_t values = 0;               // of the pattern, bit v-1 for value v
    std::vector<std::uint32_t> cell_values; // wings and XY-chains: each pattern cell's candidates
    int place_cell = -1;                    // a placement: the cell, or -1
    int place_value = 0;                    //              its value
    std::vector<elimination> eliminations;  // otherwise, by cell ascending

    void clear();
};

// What the steps led to.
enum class outcome {
    solved,         // every cell filled
    stuck,          // open cells left and no technique applies
    contradiction,  // the givens clash or leave a cell or a value no place
};

struct explain_options {
    // The puzzle is known to have exactly one solution: only then do the
    // techniques that rest on uniqueness (unique rectangles) apply.
    bool unique = false;
};

struct explanation {
    std::vector<step> steps;
    outcome end = outcome::stuck;
    int open_cells = 0;  // left at the end
};

// The path a person would take from the position (every filled cell is a
// given): at each step the simplest technique that makes progress, until
// the grid is solved, stuck or found contradictory. The puzzle's shape has
// size = box_w * box_h, from 2 to 25, and size * size cells of 0 to size.
explanation explain(const puzzle& p, const explain_options& options = {});

// The first step explain() would take, or none when the puzzle is solved,
// stuck or contradictory.
std::optional<step> next_step(const puzzle& p, const explain_options& options = {});

struct rating {
    grade level = grade::easy;
    int hardest = -1;           // index in techniques() of the hardest technique used, -1 for none
    bool needs_search = false;  // the techniques got stuck (or the givens clash): the grade is extreme
    long score = 0;             // see rate()
    int steps = 0;
    int open_cells = 0;         // left when the techniques stopped
    std::vector<int> uses;      // how often each technique was used, by index
};

// The rating of the path explain() takes. The score is the weight of the
// hardest technique used, times 10, plus the weights of all steps that were
// not singles; a puzzle the techniques cannot finish scores the weight of
// search times 10 plus its steps as above, so that it ranks above every
// puzzle they finish.
rating rate(const puzzle& p, const explain_options& options = {});

// The text of a step, one line without its end of line:
//   hidden single: r3c5 = 7 (only place in box 2)
//   locked candidates (pointing): box 1, row 3: removes 4 from r3c7 r3c9
std::string step_text(const step& s, const geometry& shape);

// The same as one JSON object on one line: technique, units, cells
// (first_colour: how many of them take the first colour, for colourings),
// values, candidates (of each cell, for wings and XY-chains), place {cell,
// value} or removes [{cell, values}], and the text.
std::string step_json(const step& s, const geometry& shape);

// The last line of an explanation: "solved", "stuck: no technique applies
// (N cells open)" or "contradiction: no solution".
std::string outcome_text(outcome end, int open_cells);

// A rating in one line: "hard (X-wing, score 1234)", "easy (nothing to do,
// score 0)", "extreme (needs search after N steps, score S)".
std::string rating_text(const rating& r);

// The same as one JSON object: grade, hardest (a name, or null), score,
// needs_search, steps, open_cells, and uses: {technique: times} for the
// techniques used, in the table's order.
std::string rating_json(const rating& r);

// Names of a cell and a unit as the text of a step writes them.
std::string cell_name(int cell, const geometry& shape);
std::string unit_name(int unit, const geometry& shape);

}  // namespace zifra
