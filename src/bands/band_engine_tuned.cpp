// The 9x9 solver once more, for processors with AVX2, BMI1, BMI2 and POPCNT
// (band_engine.h); empty where the build makes no such copy.
#define ZIFRA_BANDS_BUILD_TUNED
#include "band_engine.cpp"
