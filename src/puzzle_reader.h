// Reading the puzzle text into board.
#pragma once

#include <cstdio>
#include "core_namespace.h"

ZIFRA_CORE_BEGIN

// Reads the first SIZE data lines of the stream into board, skipping comment
// and empty lines. A layout or range fault, or an input that ends early,
// ends the run with its message and status 1. The stream should be in binary
// mode: line ends and the end-of-text byte are translated here.
void read_puzzle(std::FILE* in);

ZIFRA_CORE_END
