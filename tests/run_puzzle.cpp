#include "run_puzzle.h"

#include <cstdio>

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
    std::FILE* in = fmemopen(const_cast<char*>(text), length, "rb");
#endif
    read_puzzle(in);
    std::fclose(in);
    bool searched = solve_puzzle(search_with);
    std::fflush(stdout);
    return searched;
}
