#include "validity.h"

#include <array>

namespace zifra {

std::optional<clash> first_clash(const puzzle& p) {
    const int n = p.size();
    // Per unit and value, the cell (y * n + x, plus 1) that holds it so far.
    constexpr int MAX = 25;
    std::array<std::array<int, MAX + 1>, 3 * MAX> holder{};
    static const char* const unit_names[] = {"line", "column", "box"};
    const int boxes_across = n / p.shape.box_w;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int v = p.at(x, y);
            if (v == 0) continue;
            int units[3] = {y, n + x, 2 * n + (y / p.shape.box_h) * boxes_across + x / p.shape.box_w};
            for (int kind = 0; kind < 3; ++kind) {
                int& seen = holder[static_cast<std::size_t>(units[kind])][static_cast<std::size_t>(v)];
                if (seen != 0) return clash{(seen - 1) % n, (seen - 1) / n, x, y, v, unit_names[kind]};
            }
            for (int u : units) holder[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)] = y * n + x + 1;
        }
    return std::nullopt;
}

std::string describe(const clash& c) {
    auto cell = [](int x, int y) { return "r" + std::to_string(y + 1) + "c" + std::to_string(x + 1); };
    return cell(c.first_x, c.first_y) + " and " + cell(c.second_x, c.second_y) + " both hold " +
           std::to_string(c.value) + " in a " + c.unit;
}

}  // namespace zifra
