// The candidates of a position, kept two ways at once so that every
// technique reads a word: by cell (which values may go there) and by unit
// and value (where in the unit that value may go).
//
// Glossary: c a cell (y * size + x), u a unit (rows, then columns, then
// boxes, see techniques.h), p a place: a cell's position inside a unit
// (x in a row, y in a column, dy * box_w + dx in a box), v a value 1..size,
// m a mask. Value masks hold bit v-1 for value v; place masks bit p.
//
//   box 2 of a 12x12 grid (box_w 4, box_h 3), its places:
//     +-------------+
//     |  0  1  2  3 |   line 0 of the box
//     |  4  5  6  7 |   line 1
//     |  8  9 10 11 |   line 2
//     +-------------+
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "zifra/techniques.h"

namespace zifra::techniques_detail {

inline constexpr int MAX_SIZE = 25;
inline constexpr int MAX_CELLS = MAX_SIZE * MAX_SIZE;
inline constexpr int MAX_UNITS = 3 * MAX_SIZE;
static_assert(MAX_SIZE <= 32, "a unit's places and a cell's values are bits of one 32-bit word");

// Written out without branches: built for any x86-64, std::popcount is a
// library call where the processor has no population-count instruction.
inline int bit_count(std::uint32_t m) {
    m = m - ((m >> 1) & 0x55555555u);
    m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
    return static_cast<int>((((m + (m >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
inline bool one_bit(std::uint32_t m) { return m != 0 && (m & (m - 1)) == 0; }
inline int low_bit(std::uint32_t m) { return std::countr_zero(m); }
inline std::uint32_t clear_low_bit(std::uint32_t m) { return m & (m - 1); }
inline std::uint32_t value_bit(int v) { return 1u << (v - 1); }
inline std::uint32_t low_bits(int n) { return n >= 32 ? ~0u : (1u << n) - 1; }

enum unit_kind { ROW = 0, COLUMN = 1, BOX = 2 };

// The read-only tables of one geometry, shared by every grid of it.
struct grid_layout {
    geometry shape{};
    int size = 0;
    int cells = 0;
    int units = 0;
    int boxes_across = 0;                         // size / box_w
    std::vector<int> unit_cells;                  // [u * size + p]
    std::vector<std::array<int, 3>> cell_units;   // [c][kind]
    std::vector<std::array<int, 3>> cell_places;  // [c][kind]: p in that unit
    std::vector<int> peer_start;                  // peers of c: peers[peer_start[c] .. peer_start[c+1])
    std::vector<int> peers;
    std::vector<int> scan_order;                  // the units as techniques scan them: boxes, rows, columns
    std::vector<std::uint32_t> box_line_places;   // [dy]: places of line dy of a box
    std::vector<std::uint32_t> box_column_places; // [dx]: places of column dx of a box

    int cell(int u, int p) const { return unit_cells[static_cast<std::size_t>(u * size + p)]; }
    int unit_of(int c, int kind) const { return cell_units[static_cast<std::size_t>(c)][static_cast<std::size_t>(kind)]; }
    int place_in(int c, int kind) const { return cell_places[static_cast<std::size_t>(c)][static_cast<std::size_t>(kind)]; }
    // Whether two different cells share a unit.
    bool sees(int a, int b) const {
        const auto& x = cell_units[static_cast<std::size_t>(a)];
        const auto& y = cell_units[static_cast<std::size_t>(b)];
        return a != b && (x[0] == y[0] || x[1] == y[1] || x[2] == y[2]);
    }
    int box_top(int box) const { return (box - 2 * size) / boxes_across * shape.box_h; }
    int box_left(int box) const { return (box - 2 * size) % boxes_across * shape.box_w; }
};

// The layout of a geometry, built at its first use and kept for the run.
const grid_layout& layout_of(const geometry& shape);

class candidate_grid {
public:
    explicit candidate_grid(const grid_layout& layout) : layout_(&layout) {}

    // Sets up the position; filled cells are givens. Returns false when
    // the givens clash (broken() is then true).
    bool load(const std::vector<int>& values);

    const grid_layout& layout() const { return *layout_; }
    int size() const { return layout_->size; }
    std::uint32_t all_values() const { return low_bits(layout_->size); }

    int value(int c) const { return value_[static_cast<std::size_t>(c)]; }
    std::uint32_t candidates(int c) const { return candidates_[static_cast<std::size_t>(c)]; }
    std::uint32_t places(int u, int v) const { return places_[index(u, v)]; }
    std::uint32_t open_places(int u) const { return open_places_[static_cast<std::size_t>(u)]; }
    std::uint32_t placed_values(int u) const { return placed_values_[static_cast<std::size_t>(u)]; }
    int open_cells() const { return open_cells_; }
    // The units of a kind with one open cell left, bit u % size; and the
    // open cells with one candidate left, bit c % 64 of word c / 64: kept as
    // they change, so that the singles need not look at every unit and cell.
    std::uint32_t last_cell_units(int kind) const { return last_cell_units_[static_cast<std::size_t>(kind)]; }
    std::uint64_t single_cells(int word) const { return single_cells_[static_cast<std::size_t>(word)]; }
    // The values of unit u with one place left.
    std::uint32_t single_place_values(int u) const { return single_place_values_[static_cast<std::size_t>(u)]; }
    // A cell without candidates, or a value with no place left in a unit.
    bool broken() const { return broken_; }

    void place(int c, int v);
    void remove(int c, std::uint32_t values);
    void apply(const step& s);

private:
    // Takes the values of m out of the places of cell c in its units; a value
    // left with no place in a unit where it is not placed breaks the grid.
    void drop_places(int c, std::uint32_t m);
    // Notes whether v is down to one place in unit u (or none).
    void note_places(int u, int v);
    // Notes whether open cell c is down to one candidate (or none).
    void note_candidates(int c);
    static std::size_t index(int u, int v) { return static_cast<std::size_t>(u * MAX_SIZE + v - 1); }

    const grid_layout* layout_;
    int open_cells_ = 0;
    bool broken_ = false;
    std::array<std::uint8_t, MAX_CELLS> value_{};
    std::array<std::uint32_t, MAX_CELLS> candidates_{};
    std::array<std::uint32_t, MAX_UNITS * MAX_SIZE> places_{};
    std::array<std::uint32_t, MAX_UNITS> open_places_{};
    std::array<std::uint32_t, MAX_UNITS> placed_values_{};
    std::array<std::uint32_t, MAX_UNITS> single_place_values_{};
    std::array<std::uint32_t, 3> last_cell_units_{};
    std::array<std::uint64_t, (MAX_CELLS + 63) / 64> single_cells_{};
};

// A technique's search: true with the step filled in when it makes
// progress in the position, false (the step left in any state) otherwise.
using finder = bool (*)(const candidate_grid& grid, step& out);

// Appends eliminations of v from the cells of unit u at the places of m.
void add_removals(const candidate_grid& grid, int u, std::uint32_t m, int v, step& out);
// Puts the eliminations in cell order with one entry a cell.
void sort_removals(step& out);

}  // namespace zifra::techniques_detail
