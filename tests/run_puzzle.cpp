/*
 * Hands the text to the reader as a stream; a captured run points stdout's descriptor at a
 * temporary file meanwhile and then restores it.
 */
#include "run_puzzle.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define fileno _fileno
#define close _close
#else
#include <unistd.h>
#endif

#include "board.h"
#include "puzzle_reader.h"
#include "solve.h"

bool run_puzzle(const char* text, std::size_t length, void (*search_with)(int)) {
    init_tables();
#ifdef _WIN32
    std::FILE* in = std::tmpfile();
    std::fwrite(text, 1, length, in);
    std::rewind(in);
#else
    // Mode rb only reads, so the const text is not written through the cast.
    std::FILE* in = fmemopen(const_cast<char*>(text), length, "rb");
#endif
    read_puzzle(in);
    std::fclose(in);
    bool searched = solve_puzzle(search_with);
    std::fflush(stdout);
    return searched;
}

std::string captured_run(const std::string& text, void (*search_with)(int), bool* searched) {
    // Text buffered earlier would otherwise land in the capture.
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    int saved = dup(fileno(stdout));
    dup2(fileno(capture), fileno(stdout));
    bool did_search = run_puzzle(text.data(), text.size(), search_with);
    if (searched != nullptr) *searched = did_search;
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    // The duplicated descriptor shares its file offset with capture, which the writes have left at
    // the end.
    std::rewind(capture);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) out.append(buffer, n);
    std::fclose(capture);
    return out;
}
