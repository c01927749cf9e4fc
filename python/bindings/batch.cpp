#include "batch.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace zifra_python {

batch_runner::batch_runner(int jobs) {
    if (jobs <= 0) jobs = static_cast<int>(std::thread::hardware_concurrency());
    solvers_.resize(static_cast<std::size_t>(jobs < 1 ? 1 : jobs));
}

// The indices are handed out one at a time, not in slices: a few puzzles of
// a batch can take a thousand times the others, and a slice that holds
// them would leave the other threads idle at the end.
void batch_runner::run(std::size_t n, const std::function<void(std::size_t, zifra::solver&)>& work) {
    std::atomic<std::size_t> next{0};
    auto drain = [&](zifra::solver& s) {
        for (std::size_t i = next++; i < n; i = next++) work(i, s);
    };
    std::size_t helpers = std::min(solvers_.size(), n == 0 ? 1 : n) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 1; t <= helpers; ++t) threads.emplace_back(drain, std::ref(solvers_[t]));
    drain(solvers_[0]);
    for (std::thread& t : threads) t.join();
}

}  // namespace zifra_python
