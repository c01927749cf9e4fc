#include <gtest/gtest.h>
#include "band_solver.h"
TEST(band_solver, builds) { zifra::core::band_solver s; }
