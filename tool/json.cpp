/*
 * Turns arbitrary bytes into one JSON string literal in a single pass: bytes below 0x80 are copied
 * or escaped one at a time, while a higher byte is handed to utf8_length, whose answer decides how
 * far the pass moves.
 */
#include "json.h"

#include <cstdio>

namespace zifra {

namespace {

// The length of the valid UTF-8 sequence starting at i, or 0.
std::size_t utf8_length(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) >> 6) != 0x2) return 0;
    // 0xC0 and 0xC1 pass the two-byte test above but could only spell values below 0x80, which
    // have a one-byte form.
    if (n == 2 && b < 0xC2) return 0;  // overlong
    return n;
}

}  // namespace

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else if (c >= 0x80) {
            std::size_t n = utf8_length(text, i);
            if (n == 0) {
                // Only the one bad byte is replaced and skipped, so a valid character right behind
                // it survives.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

}  // namespace zifra
