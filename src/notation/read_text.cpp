// Puzzles from a text in memory, through the same reader as a stream's.
#include <cstdio>
#include <string>

#include "zifra/notation.h"

namespace zifra {

std::vector<puzzle_record> read_puzzles(std::string_view text, notation forced, const std::string& name) {
    return read_puzzles(text, reading_rules{forced, symbol_reading::automatic, {}}, name);
}

std::vector<puzzle_record> read_puzzles(std::string_view text, const reading_rules& rules, const std::string& name) {
    std::vector<puzzle_record> records;
    if (text.empty()) return records;
#ifdef _WIN32
    std::FILE* in = std::tmpfile();
    if (in == nullptr) return records;
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
#else
    // A memory stream has no file descriptor, so the reader takes it
    // through the stream.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (in == nullptr) return records;
#endif
    {
        puzzle_source source(in, name, rules);
        for (puzzle_record record; source.next(record);) records.push_back(record);
    }
    std::fclose(in);
    return records;
}

}  // namespace zifra
