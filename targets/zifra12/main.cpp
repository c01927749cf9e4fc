#include "geometries.h"
#include "program_run.h"

int main(int argc, char** argv) { return zifra::programs::run_program<zifra::core::geometry12>(argc, argv); }
