// Threads for the tool's workers. A solver keeps its state in heap objects
// its caller owns, so a worker needs no more than the default stack: the
// deepest search recursion takes a few hundred KB of it.
#pragma once

#include <functional>
#include <thread>

namespace zifra {

class worker_thread {
public:
    explicit worker_thread(std::function<void()> work);
    ~worker_thread();  // joins
    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

private:
    std::thread thread_;
};

// The processors this process may run on.
int available_processors();

}  // namespace zifra
