// The little JSON the tool writes, for programs of others too: strings
// quoted and escaped, and the check of UTF-8 that tells text from bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zifra {

// The text as a JSON string, quotes included. Each byte that begins no
// valid UTF-8 sequence (a file name or a line can hold any) is written as
// U+FFFD, escaped ("\ufffd") so that what was no text stays plain ASCII;
// control characters are escaped too.
std::string json_string(const std::string& text);

// The length of the valid UTF-8 sequence starting at text[at], or 0: valid
// as Unicode has it, with no overlong form, no surrogate, nothing past
// U+10FFFF.
std::size_t valid_utf8_length(std::string_view text, std::size_t at);

}  // namespace zifra
