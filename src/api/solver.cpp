// The public solver over the core: one core solver and board per grid
// size, made the first time a puzzle of that size comes, and the puzzle's
// cells moved between the tool's order (row by row) and the core's board
// (cells[x][y]).
//
// A grid whose boxes are those of a known grid turned a quarter (a 6x6 grid
// of boxes 2 across by 3 down) is solved turned: it is mirrored about its
// diagonal on the way in and its solutions on the way out, so the lines of
// one are the columns of the other and every rule holds as it did.
#include "zifra/solver.h"

#include <memory>
#include <tuple>


#include "geometries.h"
#include "solver_for.h"

namespace zifra {

namespace {

template <class G>
constexpr bool fits(const geometry& shape) {
    return shape.size == G::SIZE && shape.box_w == G::BOX_W && shape.box_h == G::BOX_H;
}

template <class G>
constexpr bool fits_turned(const geometry& shape) {
    return shape.size == G::SIZE && shape.box_w == G::BOX_H && shape.box_h == G::BOX_W && G::BOX_W != G::BOX_H;
}

// The core's state for one geometry, made when first needed.
template <class G>
struct core_slot {
    using geometry_type = G;
    using core_solver = typename core::solver_for<G>::type;
    std::unique_ptr<core::sat_engine<G>> sat;  // given to the solver of the largest grids
    std::unique_ptr<core_solver> solver;
    std::unique_ptr<core::board<G>> board;

    core_solver& ready() {
        if (!solver) {
            solver = std::make_unique<core_solver>();
            board = std::make_unique<core::board<G>>();
            if constexpr (core::TAKES_SAT_ENGINE<G>) {
                sat = std::make_unique<core::sat_engine<G>>();
                solver->use_branch_engine(sat.get());
            }
        }
        return *solver;
    }
};

// Cell (x, y) of the puzzle, as the core's board holds it: turned, the
// puzzle's line is the board's column.
struct cell_order {
    int size;
    bool turned;
    std::size_t puzzle_index(int board_x, int board_y) const {
        return static_cast<std::size_t>(turned ? board_x * size + board_y : board_y * size + board_x);
    }
};

template <class G>
void load(core::board<G>& b, const puzzle& p, const cell_order& order) {
    for (int x = 0; x < G::SIZE; ++x)
        for (int y = 0; y < G::SIZE; ++y) b.cells[x][y] = static_cast<signed char>(p.cells[order.puzzle_index(x, y)]);
}

// The solutions of the core's search in list order, as puzzles' cells.
template <class G>
class taker_sink final : public core::solution_sink<G> {
public:
    taker_sink(const solution_taker& take, const cell_order& order)
        : take_(take), order_(order), cells_(static_cast<std::size_t>(G::CELLS)) {}

    void start_solutions(const signed char (&cells)[G::SIZE][G::SIZE], const core::cell_position* open,
                         int count) override {
        for (int x = 0; x < G::SIZE; ++x)
            for (int y = 0; y < G::SIZE; ++y) cells_[order_.puzzle_index(x, y)] = cells[x][y];
        open_ = open;
        count_ = count;
    }

    bool take_solution(const signed char* values, int same) override {
        for (int j = same; j < count_; ++j) cells_[order_.puzzle_index(open_[j].x, open_[j].y)] = values[j];
        return take_(cells_);
    }

private:
    const solution_taker& take_;
    cell_order order_;
    std::vector<int> cells_;
    const core::cell_position* open_ = nullptr;
    int count_ = 0;
};

std::vector<int> board_cells_of(const signed char* first, int size, bool turned) {
    const std::size_t n = static_cast<std::size_t>(size);
    if (!turned) return std::vector<int>(first, first + n * n);
    std::vector<int> cells(n * n);
    for (std::size_t y = 0; y < n; ++y)
        for (std::size_t x = 0; x < n; ++x) cells[x * n + y] = first[y * n + x];
    return cells;
}

}  // namespace

// One slot a geometry.
template <class List>
struct slots_of;
template <class... G>
struct slots_of<core::geometry_list<G...>> {
    using type = std::tuple<core_slot<G>...>;
};

struct solver::state {
    slots_of<core::all_geometries>::type slots;

    // Calls work(slot, turned) with the slot of the puzzle's geometry; false
    // when no geometry fits.
    template <class F>
    bool with_slot(const geometry& shape, F&& work) {
        bool found = false;
        auto try_one = [&](auto& slot) {
            using G = typename std::remove_reference_t<decltype(slot)>::geometry_type;
            if (found) return;
            if (fits<G>(shape) || fits_turned<G>(shape)) {
                found = true;
                work(slot, !fits<G>(shape));
            }
        };
        std::apply([&](auto&... each) { (try_one(each), ...); }, slots);
        return found;
    }
};

solver::solver() : state_(std::make_unique<state>()) {}
solver::~solver() = default;
solver::solver(solver&&) noexcept = default;
solver& solver::operator=(solver&&) noexcept = default;

bool solver::workable(const puzzle& p) {
    bool known = false;
#define ZIFRA_KNOWN(G) known = known || fits<G>(p.shape) || fits_turned<G>(p.shape);
    ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_KNOWN)
#undef ZIFRA_KNOWN
    if (!known || p.cells.size() != static_cast<std::size_t>(p.size() * p.size())) return false;
    // One test of all the cells, with no branch a cell.
    const unsigned most = static_cast<unsigned>(p.size());
    bool outside = false;
    for (int v : p.cells) outside |= static_cast<unsigned>(v) > most;
    return !outside;
}

count_result solver::count(const puzzle& p, long long limit, long long most_branches, bool rate) {
    count_result result;
    if (!workable(p)) return result;
    state_->with_slot(p.shape, [&](auto& slot, bool turned) {
        auto& core_solver = slot.ready();
        cell_order order{p.size(), turned};
        load(*slot.board, p, order);
        auto r = core_solver.count(*slot.board, limit < 1 ? 1 : limit, most_branches, rate);
        result.solutions = r.solutions;
        result.branches = r.branches;
        result.singles_complete = r.singles_complete;
        if (r.solutions > 0) result.first = board_cells_of(r.first, p.size(), turned);
    });
    return result;
}

long long solver::solutions(const puzzle& p, const solution_taker& take) {
    long long handed = 0;
    if (!workable(p)) return 0;
    state_->with_slot(p.shape, [&](auto& slot, bool turned) {
        auto& core_solver = slot.ready();
        cell_order order{p.size(), turned};
        auto& b = *slot.board;
        load(b, p, order);
        core::deduction_outcome d = core_solver.deduce(b);
        std::vector<int> cells(p.cells);
        switch (d.kind) {
            case core::deduction_outcome::no_empty_cell:
                handed = 1;
                take(p.cells);
                return;
            case core::deduction_outcome::determined:
                for (int x = 0; x < p.size(); ++x)
                    for (int y = 0; y < p.size(); ++y) cells[order.puzzle_index(x, y)] = b.cells[x][y];
                handed = 1;
                take(cells);
                return;
            case core::deduction_outcome::clash:
                return;
            case core::deduction_outcome::open: {
                using G = typename std::remove_reference_t<decltype(slot)>::geometry_type;
                taker_sink<G> sink(take, order);
                handed = core_solver.search(b, sink);
                return;
            }
        }
    });
    return handed;
}

}  // namespace zifra
