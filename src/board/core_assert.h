// The core's preconditions, checked in the builds made to find faults
// (debug, sanitizers, fuzzing) and free in release, where the search runs
// them millions of times a second. A broken one is a fault of the program,
// not of the puzzle: it names the file and line and aborts.
#pragma once

#if !defined(NDEBUG) || defined(ZIFRA_SANITIZE)
#define ZIFRA_ASSERTS_ON 1
#else
#define ZIFRA_ASSERTS_ON 0
#endif

#if ZIFRA_ASSERTS_ON
#include <cstdio>
#include <cstdlib>

#define ZIFRA_ASSERT(condition)                                                                 \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: core precondition failed: %s\n", __FILE__, __LINE__,   \
                         #condition);                                                           \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
#else
// The condition is still compiled, never run, so that what only it reads
// counts as used.
#define ZIFRA_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
