// Work on many puzzles at once: one solver a thread, kept from one call to
// the next so a solver's state for a grid size is made once per batch.
#pragma once

#include <functional>
#include <vector>

#include <zifra/solver.h>

namespace zifra_python {

class batch_runner {
public:
    // jobs <= 0: every processor.
    explicit batch_runner(int jobs);
    int jobs() const { return static_cast<int>(solvers_.size()); }
    // Runs work(i, solver) for every i below n, on the runner's threads,
    // each index once; returns when every one is done. work must not throw.
    void run(std::size_t n, const std::function<void(std::size_t, zifra::solver&)>& work);

private:
    std::vector<zifra::solver> solvers_;
};

}  // namespace zifra_python
