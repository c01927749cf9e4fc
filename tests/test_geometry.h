// The geometry of the program a test is built for (ZIFRA_PROGRAM_GEOMETRY,
// set by the program's NAME_core target), and its constants by the short
// names the tests use.
#pragma once

#include "geometries.h"

#ifndef ZIFRA_PROGRAM_GEOMETRY
#error "a test links the NAME_core target of its program"
#endif

using G = zifra::core::ZIFRA_PROGRAM_GEOMETRY;
constexpr int SIZE = G::SIZE;
constexpr int BOX_W = G::BOX_W;
constexpr int BOX_H = G::BOX_H;
constexpr int BOXES_ACROSS = G::BOXES_ACROSS;
constexpr int BOXES_DOWN = G::BOXES_DOWN;
constexpr int CELLS = G::CELLS;
