// Every text the programs show. The texts are Shift_JIS byte strings (code
// page 932), as the programs' consoles expect; the build can select their
// UTF-8 twins instead. Only the programs' run (programs/) writes them.
#pragma once

namespace zifra::core {

namespace text {
extern const char* const usage_title;       // %d: SIZE, twice
extern const char* const usage_attribution;
extern const char* const usage_synopsis;
extern const char* const usage_option;
extern const char* const file_not_found;    // %s: the file name
extern const char* const input_ends;        // %d: data lines read
extern const char* const data_ends;         // %d,%d: the cell
extern const char* const out_of_range;      // %d,%d: the cell
extern const char* const clashing_given;    // %d,%d: the cell, %d: its value
extern const char* const no_empty_cell;
extern const char* const determined_banner;
extern const char* const search_banner;
extern const char* const solution_count;    // %lld: the number of solutions
extern const char* const output_failed;
}  // namespace text

}  // namespace zifra::core
