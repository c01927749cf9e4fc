// Fuzz program of the tool's readers: the input is read as a file in each
// notation in turn, and every puzzle read must be written back in each
// notation and read again as itself, alone. A fault of these checks, like a
// sanitizer's report, ends the run with abort, the crash AFL++ looks for.
//
// The readers keep no state between sources, so under AFL++ one process
// reads many inputs (its persistent mode, inputs in shared memory); built
// otherwise, it reads standard input once.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <zifra/notation.h>

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "notation fuzz: %s\n", what);
    std::abort();
}

// The bytes as a stream with a file descriptor, as the tool's files are.
std::FILE* stream_of(const std::string& bytes) {
    int fd = memfd_create("notation_fuzz", 0);
    check(fd >= 0, "memfd_create failed");
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        check(wrote > 0, "write failed");
        done += static_cast<std::size_t>(wrote);
    }
    lseek(fd, 0, SEEK_SET);
    return fdopen(fd, "rb");
}

// The bytes as a memory stream, which has no descriptor: the readers' other
// way of reading.
std::FILE* memory_stream_of(std::string& bytes) { return fmemopen(bytes.data(), bytes.size(), "rb"); }

std::vector<zifra::puzzle_record> read_all(std::FILE* in, const zifra::reading_rules& rules) {
    std::vector<zifra::puzzle_record> records;
    {
        zifra::puzzle_source source(in, "fuzz", rules);
        zifra::puzzle_record r;
        long last_line = 0;
        while (source.next(r)) {
            check(r.where.line >= last_line && r.where.column >= 1, "positions go backwards");
            last_line = r.where.line;
            if (r.readable) {
                auto shape = zifra::geometry_of_cells(static_cast<int>(r.value.cells.size()));
                check(shape && shape->size == r.value.size(), "a puzzle of no grid's size");
                const zifra::geometry& g = r.value.shape;
                check(g.box_w * g.box_h == g.size && (g.box_w == shape->box_w || g.box_w == shape->box_h),
                      "boxes of no grid");
                for (int v : r.value.cells) check(v >= 0 && v <= r.value.size(), "a value outside the grid's");
            } else {
                check(!r.problem.empty(), "a fault without a problem");
            }
            records.push_back(r);
        }
    }
    std::fclose(in);
    return records;
}

// The puzzles written one after another, as the tool writes them, read back
// as themselves when their symbols' reading and their boxes are told (the
// tool writes values from 10 as letters, and a line draws no boxes). A
// grid draws its boxes, so grids read back as themselves told nothing but
// the reading of their symbols.
void check_round_trip(const std::vector<zifra::puzzle>& puzzles) {
    if (puzzles.empty()) return;
    zifra::reading_rules told{zifra::notation::automatic, zifra::symbol_reading::one_based, {}};
    for (const zifra::puzzle& p : puzzles) {
        for (const zifra::geometry& g : told.boxes)
            if (g.size == p.size() && g.box_w != p.shape.box_w) {
                // Both ways in one input: each puzzle goes alone.
                if (puzzles.size() > 1)
                    for (const zifra::puzzle& alone : puzzles) check_round_trip({alone});
                return;
            }
        told.boxes.push_back(p.shape);
    }
    for (zifra::notation to : {zifra::notation::line, zifra::notation::grid, zifra::notation::text}) {
        std::string written;
        for (const zifra::puzzle& p : puzzles) {
            if (!written.empty() && to != zifra::notation::line) written += '\n';
            written += zifra::format_puzzle(p, to);
        }
        for (zifra::notation from : {to, zifra::notation::automatic}) {
            zifra::reading_rules rules = told;
            rules.from = from;
            // The programs' text has the programs' boxes, whatever is told.
            if (from == zifra::notation::text) {
                bool programs_boxes = true;
                for (const zifra::puzzle& p : puzzles)
                    programs_boxes = programs_boxes && zifra::geometry_of_size(p.size())->box_w == p.shape.box_w;
                if (!programs_boxes) continue;
            }
            if (to == zifra::notation::grid) rules.boxes.clear();
            auto again = read_all(memory_stream_of(written), rules);
            check(again.size() == puzzles.size(), "puzzles written do not read back one for one");
            for (std::size_t k = 0; k < puzzles.size(); ++k) {
                check(again[k].readable, "a puzzle written does not read back");
                check(again[k].value.cells == puzzles[k].cells, "a puzzle written reads back as another");
                check(again[k].value.shape.box_w == puzzles[k].shape.box_w, "a puzzle written reads back with other boxes");
            }
        }
    }
}

// Every notation forced, and told from the text with each reading of the
// symbols and each way of a 6x6's and a 12x12's boxes asked for.
void fuzz_one(const std::string& bytes) {
    using zifra::notation, zifra::symbol_reading;
    std::vector<zifra::reading_rules> all_rules;
    for (notation forced : {notation::automatic, notation::line, notation::grid, notation::text})
        all_rules.push_back({forced, symbol_reading::automatic, {}});
    for (symbol_reading symbols : {symbol_reading::one_based, symbol_reading::zero_based, symbol_reading::letters})
        all_rules.push_back({notation::automatic, symbols, {}});
    all_rules.push_back({notation::automatic, symbol_reading::automatic, {{6, 2, 3}, {12, 3, 4}}});
    for (const zifra::reading_rules& rules : all_rules) {
        std::vector<zifra::puzzle> puzzles;
        for (zifra::puzzle_record& r : read_all(stream_of(bytes), rules))
            if (r.readable) puzzles.push_back(std::move(r.value));
        check_round_trip(puzzles);
    }
}

}  // namespace

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();

int main() {
    const unsigned char* input = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(10000)) {
// The length's macro narrows a size of its own making.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshorten-64-to-32"
        auto length = static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN);
#pragma clang diagnostic pop
        fuzz_one(std::string(reinterpret_cast<const char*>(input), length));
    }
}
#else
int main() {
    std::string bytes;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) bytes.append(chunk, got);
    fuzz_one(bytes);
}
#endif
