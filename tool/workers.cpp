#include "workers.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <utility>

namespace zifra {

worker_thread::worker_thread(std::function<void()> work) : thread_(std::move(work)) {}

worker_thread::~worker_thread() { thread_.join(); }

// Linux tells the processors of the affinity mask (taskset, a container's
// cpuset); elsewhere every processor of the machine counts.
int available_processors() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace zifra
