// Where a geometry's core lives. Each of the five programs holds one
// geometry, so its core stays at global scope. The companion tool links every
// geometry's core into one program and runs puzzles on several threads: there
// each core is compiled into a namespace of its own (ZIFRA_CORE_NAMESPACE),
// and the core's process-wide state becomes per thread (ZIFRA_PER_THREAD on
// every table it writes), so that each worker thread solves with state of
// its own.
#pragma once

#ifdef ZIFRA_CORE_NAMESPACE
#define ZIFRA_CORE_BEGIN namespace ZIFRA_CORE_NAMESPACE {
#define ZIFRA_CORE_END }
#define ZIFRA_PER_THREAD thread_local
#else
#define ZIFRA_CORE_BEGIN
#define ZIFRA_CORE_END
#define ZIFRA_PER_THREAD
#endif
