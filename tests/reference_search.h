// The blind search the fast one must match byte for byte: open cells in list
// order, values ascending, a dead end only where a cell has no candidate.
#pragma once

// Asked every 65536 calls when set; returning true stops the walk, so
// that a benchmark can cap it. reference_stopped then says that its output
// was cut short.
extern bool (*reference_out_of_time)();
extern bool reference_stopped;

void reference_search(int k);
