#include <cstdio>

#include "engine.h"
#include "notation.h"
#include "validity.h"

int main() {
    zifra::puzzle_source source(stdin, "-");
    zifra::puzzle_record r;
    while (source.next(r)) {
        if (!r.readable) { std::printf("invalid %s\n", r.problem.c_str()); continue; }
        auto c = zifra::first_clash(r.value);
        if (c) { std::printf("invalid %s\n", zifra::describe(*c).c_str()); continue; }
        auto result = zifra::engine_for(r.value.shape).count(r.value, 1000000000);
        std::printf("%lld\n", result.solutions);
    }
}
