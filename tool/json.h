// The little JSON the tool writes: strings quoted and escaped.
#pragma once

#include <string>

namespace zifra {

// The text as a JSON string, quotes included. Each byte that begins no
// valid UTF-8 sequence (a file name or a line can hold any) is written as
// U+FFFD; control characters are escaped.
std::string json_string(const std::string& text);

}  // namespace zifra
