// Threads for the tool's workers. Each geometry's core keeps its state per
// thread, some megabytes of it for the largest grids, and that state lives
// in the thread's stack area: the threads are made with a stack large
// enough to hold it, which std::thread cannot ask for.
#pragma once

#include <functional>
#include <memory>

namespace zifra {

class worker_thread {
public:
    explicit worker_thread(std::function<void()> work);
    ~worker_thread();  // joins
    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

private:
    struct handle;
    std::unique_ptr<handle> handle_;
};

// The processors this process may run on.
int available_processors();

}  // namespace zifra
