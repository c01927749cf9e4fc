#include "run_puzzle.h"

#include <cstdio>

#include "board.h"
#include "deduce.h"
#include "grid_output.h"
#include "messages.h"
#include "puzzle_reader.h"
#include "search.h"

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
    bool searched = !deduce();
    if (!searched) {
        if (!unformatted_output) std::fputs(text::determined_banner, stdout);
        print_board();
    } else {
        if (!unformatted_output) std::fputs(text::search_banner, stdout);
        solution_count = 0;
        search_with(0);
        if (!unformatted_output) std::printf(text::solution_count, solution_count);
    }
    std::fflush(stdout);
    return searched;
}
