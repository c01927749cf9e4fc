// The run of one deliverable: options, the puzzle input, deduction, search.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "board.h"
#include "grid_output.h"
#include "messages.h"
#include "puzzle_reader.h"
#include "solve.h"

namespace {

[[noreturn]] void usage() {
    std::printf(text::usage_title, SIZE, SIZE);
    std::fputs(text::usage_attribution, stdout);
    std::fputs(text::usage_synopsis, stdout);
    std::fputs(text::usage_option, stdout);
    std::exit(1);
}

// An argument starting with '-' or '/' is an option. Elsewhere than on
// Windows a '/' also starts every absolute path, so one holding a second '/'
// is taken for the file name it must be.
bool is_option(const char* arg) {
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
#ifdef _WIN32
    return true;
#else
    return std::strchr(arg + 1, '/') == nullptr;
#endif
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the open stream is a directory, asked of the stream itself rather
// than of its name, which may name something else by now.
bool is_directory(std::FILE* stream) {
#ifdef _WIN32
    struct _stat status;
    return _fstat(_fileno(stream), &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
#else
    struct stat status;
    return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

// The puzzle file, opened in binary mode since the reader translates line
// ends itself. A directory may open as a stream but holds no text.
std::FILE* open_puzzle(const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (in != nullptr && is_directory(in)) {
        std::fclose(in);
        in = nullptr;
    }
    if (in == nullptr) fail(text::file_not_found, name);
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* in = stdin;
    init_tables();
    int i = 1;
    for (; i < argc && is_option(argv[i]); ++i) {
        if (ascii_upper(argv[i][1]) != 'U') usage();
        unformatted_output = 1;
    }
    if (i < argc) {
        in = open_puzzle(argv[i]);
    } else {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    }
    read_puzzle(in);
    std::fclose(in);

    solve_puzzle();
    check_output();
    return 0;
}
