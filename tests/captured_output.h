// Standard output caught while a piece of code runs, through a temporary
// file, so that writes straight to the file descriptor are caught as well
// as the stream's.
#pragma once

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace captured_output_files {
#ifdef _WIN32
inline int descriptor(std::FILE* f) { return _fileno(f); }
inline int duplicate(int d) { return _dup(d); }
inline void redirect(int from, int to) { _dup2(from, to); }
inline void release(int d) { _close(d); }
#else
inline int descriptor(std::FILE* f) { return fileno(f); }
inline int duplicate(int d) { return dup(d); }
inline void redirect(int from, int to) { dup2(from, to); }
inline void release(int d) { close(d); }
#endif
}  // namespace captured_output_files

template <class Run>
std::string captured_output(Run run) {
    using namespace captured_output_files;
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    int saved = duplicate(descriptor(stdout));
    redirect(descriptor(capture), descriptor(stdout));
    run();
    std::fflush(stdout);
    redirect(saved, descriptor(stdout));
    release(saved);
    std::rewind(capture);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) out.append(buffer, n);
    std::fclose(capture);
    return out;
}
