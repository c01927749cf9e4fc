// The little JSON the tool writes: strings quoted and escaped.
#pragma once

#include <string>

namespace zifra {

// The text as a JSON string, quotes included. Bytes that are not valid
// UTF-8 (a file name can hold any) are written as U+FFFD.
std::string json_string(const std::string& text);

}  // namespace zifra
