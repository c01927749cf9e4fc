// The tool's reading alone: each file named is read through puzzle_source
// in the notation told from the text, best of three, and the time a puzzle
// printed, so that it can be set beside the solving time of the same file.
//
//   zifra_notation_bench FILE...
#include <chrono>
#include <cstdio>

#include <zifra/notation.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        double best_ns = 0;
        long puzzles = 0, unreadable = 0;
        for (int run = 0; run < 3; ++run) {
            std::FILE* in = std::fopen(argv[i], "rb");
            if (!in) {
                std::perror(argv[i]);
                return 1;
            }
            auto start = std::chrono::steady_clock::now();
            zifra::puzzle_source source(in, argv[i]);
            zifra::puzzle_record record;
            puzzles = unreadable = 0;
            while (source.next(record)) {
                ++puzzles;
                unreadable += !record.readable;
            }
            double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            if (run == 0 || ns < best_ns) best_ns = ns;
            std::fclose(in);
        }
        std::printf("%s: %ld puzzles (%ld unreadable), %.0f ns a puzzle, %.1f ms in all\n", argv[i], puzzles,
                    unreadable, puzzles ? best_ns / static_cast<double>(puzzles) : 0.0, best_ns / 1e6);
    }
}
