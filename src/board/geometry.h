// The shape of a grid: SIZE by SIZE cells in boxes of BOX_W cells across by
// BOX_H lines down. Every module of the core is a template over one such
// shape, fixed at compile time, so no other file spells out a number of
// cells; the shapes the programs and the tool know are listed once, in
// geometries.h.
//
// The words the core uses, here once for all of its files:
//   cell         a square of the grid; x is its column within its line, y its
//                line, both from 0
//   unit         a line, a column or a box: SIZE cells that take every value
//                once
//   peer         a cell sharing a unit with another
//   given        a value the puzzle fixes; an open cell is one not yet filled
//   candidate    a value an open cell may still take
//   place        a cell of a unit that may still take a value: a value's
//                places in a unit
//   single       a cell left with one candidate (a lone candidate), or a
//                value left with one place in a unit (a hidden single)
//   fill         to put a value into an open cell and take it from its peers
//   propagation  filling what a fill forces, by the singles and, in the
//                search, more rules
//   way          one of the ways on from a search state, of which every
//                solution takes exactly one: the candidates of one cell, or
//                the places of one value in one unit; a branch is what lies
//                below a way
//   list order   the order of the programs' output: ascending values of the
//                open cells taken column by column
//   held         a solution a branch searched as a whole keeps back, to
//                hand its solutions on in list order (held_solutions.h)
//   sink         what the caller gives a search for its solutions
//   band         three lines of boxes; a triad is where a line of a band
//                crosses a box (the 9x9 solver, bands/)
#pragma once

namespace zifra::core {

template <int Size, int BoxW, int BoxH>
struct geometry {
    static constexpr int SIZE = Size;
    static constexpr int BOX_W = BoxW;
    static constexpr int BOX_H = BoxH;
    static constexpr int BOXES_ACROSS = SIZE / BOX_W;
    static constexpr int BOXES_DOWN = SIZE / BOX_H;
    static constexpr int CELLS = SIZE * SIZE;

    // The limits of a valid geometry:
    //   BOX_W, BOX_H >= 1      a box is at least one cell across and down
    //   SIZE == BOX_W * BOX_H  a box holds every value once, as lines and
    //                          columns do, and boxes tile the grid exactly
    //   SIZE + 1 <= 31         value v is mask bit v + 1 (bits 0 and 1
    //                          unused), so the largest value still fits a
    //                          32-bit mask
    // so SIZE is at most 30; every value then prints in "%3d" with a blank
    // before it and fits the signed byte of a cell.
    static_assert(BOX_W >= 1 && BOX_H >= 1, "a box is at least one cell across and down");
    static_assert(SIZE == BOX_W * BOX_H, "a box holds every value once");
    static_assert(SIZE + 1 <= 31, "one mask bit per value fits 32 bits");
};

}  // namespace zifra::core
