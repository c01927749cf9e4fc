/*
 * Matches a grid to the core compiled for its size by going through the table of entry points of
 * each core, and throws std::logic_error when none fits.
 */
#include "engine.h"

#include <stdexcept>

// Each geometry's core, in the namespace it was compiled into.
#define ZIFRA_DECLARE_CORE(name) \
    namespace name {             \
    extern const zifra::engine core_engine; \
    }
ZIFRA_DECLARE_CORE(core6)
ZIFRA_DECLARE_CORE(core9)
ZIFRA_DECLARE_CORE(core12)
ZIFRA_DECLARE_CORE(core16)
ZIFRA_DECLARE_CORE(core25)

namespace zifra {

const engine& engine_for(const geometry& shape) {
    // Only the size is compared, not the box dimensions.
    for (const engine* e : {&core6::core_engine, &core9::core_engine, &core12::core_engine,
                            &core16::core_engine, &core25::core_engine})
        if (e->shape.size == shape.size) return *e;
    throw std::logic_error("no engine for this grid");
}

}  // namespace zifra
