#include "engine.h"

#include <stdexcept>

#include "engine_core.h"
#include "geometries.h"

namespace zifra {

const engine& engine_for(const geometry& shape) {
#define ZIFRA_ENGINE(G) &engine_of<G>(),
    for (const engine* e : {ZIFRA_FOR_EACH_GEOMETRY(ZIFRA_ENGINE)})
        if (e->shape.size == shape.size) return *e;
#undef ZIFRA_ENGINE
    throw std::logic_error("no engine for this grid");
}

}  // namespace zifra
