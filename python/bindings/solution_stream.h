// The solutions of a puzzle as a stream the caller draws from: a thread of
// the stream's own searches, and waits whenever the solutions it has handed
// over but not yet drawn fill a small buffer, so a puzzle of countless
// solutions takes bounded memory and the search never runs ahead of the
// caller by more than the buffer. Closing the stream (or dropping it) stops
// the search.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <zifra/puzzle.h>

namespace zifra_python {

class solution_stream {
public:
    explicit solution_stream(const zifra::puzzle& p);
    ~solution_stream();  // closes
    solution_stream(const solution_stream&) = delete;
    solution_stream& operator=(const solution_stream&) = delete;

    // The next solution in the programs' order, waiting for the search;
    // none once they are all drawn or the stream is closed.
    std::optional<std::vector<int>> next();
    // Stops the search and waits for its thread; drawing then gives none.
    void close();

private:
    bool take(const std::vector<int>& cells);

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<int>> waiting_;
    bool closed_ = false;    // the caller wants no more
    bool finished_ = false;  // the search has ended
    std::thread search_;
};

}  // namespace zifra_python
