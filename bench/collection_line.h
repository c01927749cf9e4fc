// The values of one line of a puzzle collection: symbols ("4..3.." with '.'
// or '0' for an empty cell and A, B, ... for 10, 11, ...) or numbers
// separated by blanks; text after a ':' is ignored.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

inline int collection_symbol_value(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 0;
}

inline std::vector<int> collection_values(std::string line) {
    line = line.substr(0, line.find(':'));
    std::vector<int> values;
    if (line.find(' ') != std::string::npos) {
        for (const char* p = line.c_str(); *p != 0;) {
            char* end = nullptr;
            long v = std::strtol(p, &end, 10);
            if (end == p) break;
            values.push_back(static_cast<int>(v));
            p = end;
        }
    } else {
        for (char c : line)
            if (c > ' ') values.push_back(collection_symbol_value(c));
    }
    return values;
}
