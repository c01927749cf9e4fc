/*
 * Runs each work function on its own pthread with a 64 MiB stack, joined when the worker_thread is
 * destroyed, and counts usable processors.
 */
#include "workers.h"

#include <pthread.h>
#include <sched.h>

#include <stdexcept>
#include <thread>

namespace zifra {

namespace {

// The cores' state per thread is about 10 MiB; the rest is the stack proper.
constexpr std::size_t STACK_BYTES = std::size_t{64} << 20;

void* run(void* work) {
    (*static_cast<std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

struct worker_thread::handle {
    // On the heap with its handle, so the pointer passed to run stays valid until the join.
    std::function<void()> work;
    pthread_t thread{};
};

worker_thread::worker_thread(std::function<void()> work) : handle_(new handle{std::move(work)}) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, STACK_BYTES);
    int failed = pthread_create(&handle_->thread, &attributes, run, &handle_->work);
    pthread_attr_destroy(&attributes);
    // Throwing here skips the destructor, so a thread that never started is not joined; handle_
    // still frees the handle.
    if (failed != 0) throw std::runtime_error("cannot start a worker thread");
}

worker_thread::~worker_thread() { pthread_join(handle_->thread, nullptr); }

int available_processors() {
    cpu_set_t set;
    // Respects affinity: pinned to 4 of 16 cores, this gives 4.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace zifra
