#include "program_run.h"

#include <cstdarg>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace zifra::programs {

namespace text = core::text;

int fault(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    return 1;
}

int report_read_fault(const core::read_fault& f) {
    switch (f.kind) {
    case core::read_fault::input_ends:
        return fault(text::input_ends, f.line);
    case core::read_fault::data_ends:
        return fault(text::data_ends, f.x + 1, f.y + 1);
    case core::read_fault::out_of_range:
        return fault(text::out_of_range, f.x + 1, f.y + 1);
    case core::read_fault::none:
        break;
    }
    return 0;
}

bool output_taken() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

namespace {

int usage(int size) {
    std::printf(text::usage_title, size, size);
    std::fputs(text::usage_attribution, stdout);
    std::fputs(text::usage_synopsis, stdout);
    std::fputs(text::usage_option, stdout);
    return 1;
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
// ends itself; nullptr when there is none. A directory may open as a stream
// but holds no text.
std::FILE* open_puzzle(const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (in != nullptr && is_directory(in)) {
        std::fclose(in);
        in = nullptr;
    }
    return in;
}

}  // namespace

run_options read_options(int argc, char** argv, int size) {
    run_options options;
    int i = 1;
    for (; i < argc && is_option(argv[i]); ++i) {
        if (ascii_upper(argv[i][1]) != 'U') {
            options.status = usage(size);
            return options;
        }
        options.unformatted = true;
    }
    if (i < argc) {
        options.in = open_puzzle(argv[i]);
        if (options.in == nullptr) options.status = fault(text::file_not_found, argv[i]);
    } else {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        options.in = stdin;
    }
    return options;
}

}  // namespace zifra::programs
