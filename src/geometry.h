// Build constants of one deliverable: the grid is SIZE by SIZE cells in boxes
// of BOX_W cells across by BOX_H lines down. Each target sets ZIFRA_SIZE,
// ZIFRA_BOX_W and ZIFRA_BOX_H; everything else about the geometry is derived
// here, so no other file spells out a number of cells.
#pragma once

#if !defined(ZIFRA_SIZE) || !defined(ZIFRA_BOX_W) || !defined(ZIFRA_BOX_H)
#error "a target must define ZIFRA_SIZE, ZIFRA_BOX_W and ZIFRA_BOX_H"
#endif

constexpr int SIZE = ZIFRA_SIZE;
constexpr int BOX_W = ZIFRA_BOX_W;
constexpr int BOX_H = ZIFRA_BOX_H;

constexpr int BOXES_ACROSS = SIZE / BOX_W;
constexpr int BOXES_DOWN = SIZE / BOX_H;
constexpr int CELLS = SIZE * SIZE;

static_assert(BOX_W >= 1 && BOX_H >= 1, "a box has at least one cell");
static_assert(SIZE == BOX_W * BOX_H, "a box holds every value once");
// Value v is mask bit v + 1, and bits 0 and 1 stay unused, so the largest
// value must still fit a 32-bit mask.
static_assert(SIZE >= 1 && SIZE + 1 <= 31, "one mask bit per value fits 32 bits");
// The grid prints each number in three columns and stores it in a signed byte.
static_assert(SIZE <= 99, "a value prints in at most two digits");
