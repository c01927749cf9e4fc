// One geometry's entry points into the core. Every worker thread solves with
// a solver of its own per geometry, made at its first puzzle of that
// geometry and dropped with the thread; the search's solutions come to a
// sink that hands them to the caller's taker.
#include "engine_core.h"

#include <memory>

#include "general_solver.h"
#include "geometries.h"
#include "sat_engine.h"

namespace zifra {

namespace {

template <class G>
struct thread_solver {
    core::general_solver<G> solver;
    core::sat_engine<G> sat;  // given to the solver on the largest grids only

    thread_solver() {
        if constexpr (G::SIZE >= 20 && core::SAT_ENGINE) solver.use_branch_engine(&sat);
    }
};

template <class G>
core::general_solver<G>& solver_of_this_thread() {
    thread_local std::unique_ptr<thread_solver<G>> own;
    if (!own) own = std::make_unique<thread_solver<G>>();
    return own->solver;
}

template <class G>
core::board<G> board_of(const puzzle& p) {
    core::board<G> b;
    for (int y = 0; y < G::SIZE; ++y)
        for (int x = 0; x < G::SIZE; ++x) b.cells[x][y] = static_cast<signed char>(p.at(x, y));
    return b;
}

template <class G>
std::vector<int> cells_of(const signed char (&cells)[G::SIZE][G::SIZE]) {
    std::vector<int> out(G::CELLS);
    for (int y = 0; y < G::SIZE; ++y)
        for (int x = 0; x < G::SIZE; ++x) out[static_cast<std::size_t>(y * G::SIZE + x)] = cells[x][y];
    return out;
}

// The search's solutions as whole puzzles, for the taker.
template <class G>
class taker_sink final : public core::solution_sink<G> {
public:
    explicit taker_sink(const solution_taker& take) : take_(take) {}

    void start_solutions(const signed char (&cells)[G::SIZE][G::SIZE], const core::cell_position* open,
                         int count) override {
        cells_ = cells_of<G>(cells);
        open_ = open;
        count_ = count;
    }

    bool take_solution(const signed char* values, int) override {
        for (int j = 0; j < count_; ++j) cells_[static_cast<std::size_t>(open_[j].y * G::SIZE + open_[j].x)] = values[j];
        return take_(cells_);
    }

private:
    const solution_taker& take_;
    std::vector<int> cells_;
    const core::cell_position* open_ = nullptr;
    int count_ = 0;
};

template <class G>
count_result count(const puzzle& p, long long limit, long long most_branches, bool rate) {
    core::board<G> b = board_of<G>(p);
    // Some thousand bytes for the largest grid: fine on a worker's stack.
    core::count_result<G> found = solver_of_this_thread<G>().count(b, limit, most_branches, rate);
    count_result result;
    result.solutions = found.solutions;
    result.branches = found.branches;
    result.singles_complete = found.singles_complete;
    if (found.solutions > 0) result.first.assign(found.first, found.first + G::CELLS);
    return result;
}

template <class G>
long long solutions_in_order(const puzzle& p, const solution_taker& take) {
    core::board<G> b = board_of<G>(p);
    core::general_solver<G>& solver = solver_of_this_thread<G>();
    core::deduction_outcome outcome = solver.deduce(b);
    if (outcome.kind != core::deduction_outcome::open) {  // no empty cell, or the singles fill the grid
        take(outcome.kind == core::deduction_outcome::no_empty_cell ? p.cells : cells_of<G>(b.cells));
        return 1;
    }
    taker_sink<G> sink(take);
    return solver.search(b, sink);
}

}  // namespace

template <class G>
const engine& engine_of() {
    static const engine e{{G::SIZE, G::BOX_W, G::BOX_H}, count<G>, solutions_in_order<G>};
    return e;
}

#define ZIFRA_INSTANTIATE(G) template const engine& engine_of<G>();
ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_INSTANTIATE)
#undef ZIFRA_INSTANTIATE

}  // namespace zifra
