#include "solution_stream.h"

#include <zifra/solver.h>

namespace zifra_python {

namespace {

// Enough to keep the search busy while the caller works on a solution, and
// at most a few hundred KB for the largest grids.
constexpr std::size_t BUFFERED = 256;

}  // namespace

solution_stream::solution_stream(const zifra::puzzle& p) {
    search_ = std::thread([this, p] {
        zifra::solver s;
        s.solutions(p, [this](const std::vector<int>& cells) { return take(cells); });
        std::lock_guard<std::mutex> hold(lock_);
        finished_ = true;
        changed_.notify_all();
    });
}

solution_stream::~solution_stream() { close(); }

bool solution_stream::take(const std::vector<int>& cells) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return closed_ || waiting_.size() < BUFFERED; });
    if (closed_) return false;
    waiting_.push_back(cells);
    changed_.notify_all();
    return true;
}

std::optional<std::vector<int>> solution_stream::next() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return closed_ || finished_ || !waiting_.empty(); });
    if (closed_ || waiting_.empty()) return std::nullopt;
    std::vector<int> cells = std::move(waiting_.front());
    waiting_.pop_front();
    changed_.notify_all();
    return cells;
}

void solution_stream::close() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
        waiting_.clear();
        changed_.notify_all();
    }
    if (search_.joinable()) search_.join();
}

}  // namespace zifra_python
