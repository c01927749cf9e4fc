// The five programs' grids as types: geometry6 for zifra6 and so on, from
// the one list of them (zifra/geometries.h). Each program names its own,
// and each module's explicit instantiations and the library reach every one
// through ZIFRA_FOR_EACH_GEOMETRY.
#pragma once

#include "geometry.h"
#include "zifra/geometries.h"

namespace zifra::core {

#define ZIFRA_GEOMETRY_TYPE(unused, size, box_w, box_h) using geometry##size = geometry<size, box_w, box_h>;
ZIFRA_GEOMETRIES(ZIFRA_GEOMETRY_TYPE, )
#undef ZIFRA_GEOMETRY_TYPE

// All of them as one list of types, for what holds something of each.
template <class... G>
struct geometry_list {};

namespace geometries_detail {
// The list's entries each begin with a comma; a first entry of nothing
// takes the first of them, and is left out here.
template <class Nothing, class... G>
using listed_after = geometry_list<G...>;
}  // namespace geometries_detail

#define ZIFRA_GEOMETRY_LISTED(unused, size, box_w, box_h) , geometry##size
using all_geometries = geometries_detail::listed_after<void ZIFRA_GEOMETRIES(ZIFRA_GEOMETRY_LISTED, )>;
#undef ZIFRA_GEOMETRY_LISTED

}  // namespace zifra::core

// Calls X(geometry) for each of them, smallest first.
#define ZIFRA_CALL_WITH_GEOMETRY(X, size, box_w, box_h) X(::zifra::core::geometry##size)
#define ZIFRA_FOR_EACH_GEOMETRY(X) ZIFRA_GEOMETRIES(ZIFRA_CALL_WITH_GEOMETRY, X)
