// One geometry's entry points into its core, compiled once per geometry with
// that core's build constants and namespace (see CMakeLists.txt). It also
// stands in for the programs' grid output, which the tool does not link: the
// search's solutions come here and go to the caller's taker instead of to
// standard output.
#include <exception>

#include "board.h"
#include "deduce.h"
#include "engine.h"
#include "grid_output.h"
#include "search.h"

ZIFRA_CORE_BEGIN

ZIFRA_PER_THREAD int unformatted_output;

namespace {

// The solutions of the running search, as the tool hands them on.
struct solution_feed {
    const zifra::solution_taker* take;
    std::vector<int> cells;  // the solution being handed on
    long long handed;
};
ZIFRA_PER_THREAD solution_feed* feed;
ZIFRA_PER_THREAD const cell_position* open_cells;
ZIFRA_PER_THREAD int open_count;

// Thrown through the search when the taker wants no more solutions: the
// search keeps nothing that unwinding would leak.
struct enough {};

void load_board(const zifra::puzzle& p) {
    init_tables();
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) board[x][y] = static_cast<signed char>(p.at(x, y));
}

bool has_empty_cell(const zifra::puzzle& p) {
    for (int v : p.cells)
        if (v == 0) return true;
    return false;
}

std::vector<int> board_cells() {
    std::vector<int> cells(CELLS);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) cells[static_cast<std::size_t>(y * SIZE + x)] = board[x][y];
    return cells;
}

zifra::count_result count(const zifra::puzzle& p, long long limit, long long most_branches, bool rate) {
    zifra::count_result result;
    if (!has_empty_cell(p)) {
        result.solutions = 1;
        result.singles_complete = true;
        result.first = p.cells;
        return result;
    }
    load_board(p);
    if (rate) {
        if (deduce()) {
            result.solutions = 1;
            result.singles_complete = true;
            result.first = board_cells();
            return result;
        }
    } else {
        load_open_cells();
    }
    result.solutions = count_solutions(limit < 1 ? 1 : limit, result.branches, most_branches);
    if (result.solutions > 0) result.first.assign(first_solution, first_solution + CELLS);
    return result;
}

long long solutions_in_order(const zifra::puzzle& p, const zifra::solution_taker& take) {
    if (!has_empty_cell(p)) {
        take(p.cells);
        return 1;
    }
    load_board(p);
    if (deduce()) {
        take(board_cells());
        return 1;
    }
    // feed is read only while the search runs, so it may outlive it.
    solution_feed here{&take, board_cells(), 0};
    feed = &here;
    try {
        search(0);
    } catch (const enough&) {
    }
    return here.handed;
}

}  // namespace

// The search announces the open cells of its solutions once, then each
// solution as the values of those cells; the cells deduction filled are on
// the board already.
void start_solutions(const cell_position* cells, int count) {
    open_cells = cells;
    open_count = count;
}

void print_solution(const signed char* values) {
    for (int j = 0; j < open_count; ++j)
        feed->cells[static_cast<std::size_t>(open_cells[j].y * SIZE + open_cells[j].x)] = values[j];
    ++feed->handed;
    if (!(*feed->take)(feed->cells)) throw enough{};
}

void print_next_solution(const signed char* values, int) { print_solution(values); }

// Clashing givens are found before the engine is called, so the core never
// shows a grid of its own.
void print_board() {}
void check_output() {}

extern const zifra::engine core_engine;
const zifra::engine core_engine{{SIZE, BOX_W, BOX_H}, count, solutions_in_order};

ZIFRA_CORE_END
