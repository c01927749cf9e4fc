// Whether the build makes second copies of code for processors beyond
// plain x86-64, each chosen at run time (the 9x9 solver's tuned copy, the
// programs' printer's byte permutes): GCC and clang make them for x86-64,
// but not for Windows, where GCC does not align the stack for AVX's wider
// registers, nor where the build turns them off (ZIFRA_TUNED_SOLVER), so
// that its tests run the plain code.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32) && !defined(ZIFRA_PLAIN_BANDS_ONLY)
#define ZIFRA_TUNED_COPIES 1
#else
#define ZIFRA_TUNED_COPIES 0
#endif
