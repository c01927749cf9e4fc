#include "band_solver.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "band_engine.h"

namespace zifra::core {

namespace {

#if ZIFRA_TUNED_COPIES
bool processor_runs_tuned() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}

// Decided once for the process, so that a search always runs in the build
// that deduced.
const bool runs_tuned = processor_runs_tuned();

#define ZIFRA_BANDS_RUN(call) (runs_tuned ? bands::tuned_bands::call : bands::plain_bands::call)
#else
#define ZIFRA_BANDS_RUN(call) (bands::plain_bands::call)
#endif

}  // namespace

band_solver::band_solver() : work_(new (std::malloc(sizeof(bands::band_work))) bands::band_work) {}

band_solver::~band_solver() {
    if (work_ == nullptr) return;
    work_->~band_work();
    std::free(work_);
}

band_solver::band_solver(band_solver&& other) noexcept : work_(std::exchange(other.work_, nullptr)) {}

band_solver& band_solver::operator=(band_solver&& other) noexcept {
    std::swap(work_, other.work_);
    return *this;
}

deduction_outcome band_solver::deduce(board<geometry9>& b) { return ZIFRA_BANDS_RUN(deduce(*work_, b)); }

long long band_solver::search(board<geometry9>& b, solution_sink<geometry9>& sink) {
    return ZIFRA_BANDS_RUN(search(*work_, b, sink));
}

count_result<geometry9> band_solver::count(board<geometry9>& b, long long limit, long long most_branches,
                                           bool rate) {
    return ZIFRA_BANDS_RUN(count(*work_, b, limit, most_branches, rate));
}

}  // namespace zifra::core
