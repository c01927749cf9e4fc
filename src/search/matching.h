// Assigning distinct slots to items, as the values of a unit to its cells.
#pragma once

#include <cstdint>

namespace zifra::core {

// SIZE items each take one of SIZE slots, every slot taken once: given
// what each item may take (allowed[j], bit k for slot k), keeps in possible[j]
// only the slots that some such assignment gives item j. False when there is
// no assignment at all. One assignment is found first; then item j may also
// take slot k exactly when j and the item assigned k lie on a common cycle of
// "item -> the item assigned one of its slots", that is, in one strongly
// connected part of that graph, each part being what one of its items reaches
// and is reached from. This covers every naked and hidden subset.
template <class G>
bool match_all(const std::uint32_t allowed[G::SIZE], std::uint32_t possible[G::SIZE]);

}  // namespace zifra::core
