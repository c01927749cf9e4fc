#include <string>

#include "zifra/notation.h"

namespace zifra {

std::string located(const text_position& where, const std::string& problem) {
    std::string place = where.file + ":" + std::to_string(where.line);
    if (where.column > 0) place += ":" + std::to_string(where.column);
    return place + ": " + problem;
}

}  // namespace zifra
