// The grids of the five programs, the one list of them: lines of SIZE cells
// in boxes of BOX_W cells across by BOX_H lines down, smallest first. The
// solving core makes a type of each (its board/geometries.h), and the
// library's puzzles know them as the table zifra::geometries (puzzle.h).
//
// ZIFRA_GEOMETRIES(F, ARG) calls F(ARG, SIZE, BOX_W, BOX_H) for each.
#pragma once

#define ZIFRA_GEOMETRIES(F, ARG) \
    F(ARG, 6, 3, 2)              \
    F(ARG, 9, 3, 3)              \
    F(ARG, 12, 4, 3)             \
    F(ARG, 16, 4, 4)             \
    F(ARG, 25, 5, 5)
