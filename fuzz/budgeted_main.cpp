// Entry of a fuzz program: the real program (its main compiled as
// zifra_main) under a CPU budget for the search.
//
// A puzzle with few givens has astronomically many solutions and is a valid
// input, but its search outlasts any fuzzing timeout and would be reported as
// a hang. So when the budget is spent after the puzzle has been read, the run
// ends as a success. The program closes its input once the puzzle is read,
// so a standard input still open when the budget runs out means the reader
// is slow or stuck: it gets a budget of its own once more, ten times the
// search's (on a loaded machine a fuzzed run's CPU time reads high), and a
// reader still at its input then is reported as the crash it is, well
// within afl-fuzz's timeout.
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

int zifra_main(int argc, char** argv);

namespace {

constexpr suseconds_t SEARCH_BUDGET_US = 25'000;  // CPU time, reading included
constexpr suseconds_t READING_BUDGET_US = 250'000;

volatile sig_atomic_t reading_budget_given = 0;

void budget_spent(int) {
    if (fcntl(STDIN_FILENO, F_GETFD) == -1) _exit(0);
    if (reading_budget_given) std::abort();
    reading_budget_given = 1;
    itimerval budget{};
    budget.it_value.tv_usec = READING_BUDGET_US;
    setitimer(ITIMER_PROF, &budget, nullptr);
}

// Armed here and not earlier: the fork server forks after the program's
// constructors, and interval timers do not survive a fork.
void arm_search_budget() {
    struct sigaction action {};
    action.sa_handler = budget_spent;
    sigaction(SIGPROF, &action, nullptr);
    itimerval budget{};
    budget.it_value.tv_usec = SEARCH_BUDGET_US;
    setitimer(ITIMER_PROF, &budget, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    arm_search_budget();
    return zifra_main(argc, argv);
}
