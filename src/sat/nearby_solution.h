// Second solutions close to a known one, found without the SAT solver. A
// solution that differs from the known one in a set of cells permutes, in
// every line, column and box, the values those cells held: so once a cell
// takes another value, the cell of each of its units that held that value
// must change too. The search follows those forced cells, branching only on
// the value each takes, and stops when no unit holds a value twice: depth
// by depth, so the first found changes as few cells as any. A given needed
// for a handful of cells around it is shown so in microseconds, where a
// SAT solve takes a large part of a second; on a 25x25 grid near minimal
// that is one needed given in six or seven, the others' nearest second
// solutions lying past twenty changed cells, where the search grows too
// wide. One that runs out of its work says nothing, and the caller asks
// the solver.
#pragma once

#include <cstdint>
#include <vector>

namespace zifra::core {

// Whether every unit of a full grid (values 1 to size) holds every value.
bool every_unit_whole(const std::vector<int>& grid, const std::vector<std::vector<int>>& units, int size);

class nearby_solution {
public:
    // solution: the known full grid, 1 to size; units: the cells of every
    // line, then every column, then every box.
    nearby_solution(int size, const std::vector<std::vector<int>>& units, const std::vector<int>& solution);

    // Whether a solution of the puzzle of these cells (0 empty, else the
    // known value) differs from the known one in cell start (empty), found
    // within `work` steps of the search, changing at most most_changed
    // cells.
    bool found(const std::vector<int>& cells, int start, long long work, int most_changed = 24);

    // After found: the solution, each cell's value.
    const std::vector<int>& grid() const { return value_; }

private:
    using mask = std::uint32_t;  // bit v - 1 for value v

    int size;
    std::vector<int> solution_;
    std::vector<std::vector<int>> units_;
    std::vector<std::vector<int>> units_of_;  // of each cell, its three units
    std::vector<int> holder_;                 // of unit * size + value - 1, the known solution's cell

    // The state of one search.
    std::vector<char> given_, changed_;
    std::vector<int> value_;     // each cell's value now
    std::vector<int> count_;     // of unit * size + value - 1, the cells holding it now
    std::vector<mask> open_;     // of each unit, the values a changed cell may take there
    std::vector<int> missing_;   // of each unit, the values no cell holds now
    std::vector<int> forced_in_; // of each unit, its forced cells (scratch)
    long long work_left_ = 0;

    void refresh(int unit, int value);
    mask allowed(int cell) const;
    void change(int cell, int value);
    void undo(int cell, int value);
    void move(int cell, int from, int to);
    bool search(const std::vector<int>& forced, int changes_left);
    bool is_solution(const std::vector<int>& cells, int start) const;
};

}  // namespace zifra::core
