// The engine of one geometry, made from the core's general solver
// (engine_core.cpp); engine.cpp lists one per geometry.
#pragma once

#include "engine.h"

namespace zifra {

template <class G>
const engine& engine_of();

}  // namespace zifra
