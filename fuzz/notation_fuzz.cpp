// Fuzz program of the tool's readers: standard input is read as a file in
// each notation in turn, and every puzzle read must be written back in each
// notation and read again as itself, alone. A fault of these checks, like a
// sanitizer's report, ends the run with abort, the crash AFL++ looks for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "notation.h"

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

std::vector<zifra::puzzle_record> read_all(const std::string& bytes, zifra::notation forced) {
    std::FILE* in = stream_of(bytes);
    std::vector<zifra::puzzle_record> records;
    {
        zifra::puzzle_source source(in, "fuzz", forced);
        zifra::puzzle_record r;
        long last_line = 0;
        while (source.next(r)) {
            check(r.where.line >= last_line && r.where.column >= 1, "positions go backwards");
            last_line = r.where.line;
            if (r.readable) {
                auto shape = zifra::geometry_of_cells(static_cast<int>(r.value.cells.size()));
                check(shape && shape->size == r.value.size(), "a puzzle of no grid's size");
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

void check_round_trip(const zifra::puzzle& p) {
    for (zifra::notation to : {zifra::notation::line, zifra::notation::grid, zifra::notation::text}) {
        std::string written = zifra::format_puzzle(p, to);
        for (zifra::notation from : {to, zifra::notation::automatic}) {
            auto again = read_all(written, from);
            check(again.size() == 1 && again[0].readable, "a puzzle written does not read back");
            check(again[0].value.cells == p.cells, "a puzzle written reads back as another");
        }
    }
}

}  // namespace

int main() {
    std::string bytes;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) bytes.append(chunk, got);
    for (zifra::notation forced :
         {zifra::notation::automatic, zifra::notation::line, zifra::notation::grid, zifra::notation::text})
        for (const zifra::puzzle_record& r : read_all(bytes, forced))
            if (r.readable) check_round_trip(r.value);
}
