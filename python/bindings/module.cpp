// The Python module zifra._zifra: the library's reading, solving, checking
// and generating for the package zifra (python/zifra/__init__.py), which
// gives them their Python faces. Every call that searches lets go of the
// interpreter's lock while it does, so other Python threads run meanwhile.
//
// Glossary: a record is a puzzle read or the fault found in its place; a
// batch is a list of lines worked on by one solver a thread.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <zifra/check.h>
#include <zifra/generator.h>
#include <zifra/notation.h>
#include <zifra/solver.h>

#include "batch.h"
#include "solution_stream.h"

namespace py = pybind11;

namespace zifra_python {

namespace {

// A puzzle as Python sees it: the library's puzzle, with the symbols it
// was written in, so it formats back in them, and the line it was read at.
struct py_puzzle {
    zifra::puzzle value;
    zifra::symbol_reading symbols = zifra::symbol_reading::one_based;
    long line = 0;  // 0: not read from a text
};

// A text that is not a puzzle: where, and what was found there.
struct py_fault {
    long line = 0;
    long column = 0;
    std::string problem;
};

using py_record = std::variant<py_puzzle, py_fault>;

py_record record_of(const zifra::puzzle_record& r) {
    if (r.readable) return py_puzzle{r.value, r.symbols, r.where.line};
    return py_fault{r.where.line, r.where.column, r.problem};
}

py_puzzle with_cells(const py_puzzle& p, const std::vector<int>& cells) {
    return py_puzzle{zifra::puzzle{p.value.shape, cells}, p.symbols, p.line};
}

// Single calls from one thread reuse one solver, whose state for each grid
// size is made at the first puzzle of that size: a solver a call would make
// it every time, tens of times the cost of solving an easy puzzle.
zifra::solver& own_solver() {
    thread_local zifra::solver s;
    return s;
}

long long limit_or_any(std::optional<long long> limit) {
    if (!limit) return zifra::ANY_SOLUTIONS;
    if (*limit < 1) throw py::value_error("limit must be at least 1");
    return *limit;
}

std::optional<std::vector<int>> first_solution(zifra::solver& s, const zifra::puzzle& p) {
    std::optional<std::vector<int>> first;
    s.solutions(p, [&](const std::vector<int>& cells) {
        first = cells;
        return false;
    });
    return first;
}

zifra::notation notation_of(const std::string& name) {
    std::optional<zifra::notation> n = zifra::notation_named(name);
    if (!n) throw py::value_error("notation must be one of auto, line, grid, text; got '" + name + "'");
    return *n;
}

py_puzzle make_puzzle(std::vector<int> cells, std::optional<std::pair<int, int>> boxes) {
    std::optional<zifra::geometry> shape = zifra::geometry_of_cells(static_cast<int>(cells.size()));
    if (!shape) throw py::value_error("a puzzle has 36, 81, 144, 256 or 625 cells; got " + std::to_string(cells.size()));
    if (boxes) {
        shape->box_w = boxes->first;
        shape->box_h = boxes->second;
    }
    zifra::puzzle p{*shape, std::move(cells)};
    if (!zifra::solver::workable(p))
        throw py::value_error("boxes must tile the grid as a known grid's do, and every value be 0 to " +
                              std::to_string(shape->size));
    return py_puzzle{p};
}

// Each line of a batch read as a puzzle on one line: its first record, or
// none for a line that holds no puzzle (empty, or a remark). Reading takes
// about as long as an easy puzzle's search, so it runs on the threads too.
std::vector<std::optional<py_record>> read_lines(const std::vector<std::string>& lines, batch_runner& runner) {
    std::vector<std::optional<py_record>> records(lines.size());
    runner.run(lines.size(), [&](std::size_t i, zifra::solver&) {
        std::vector<zifra::puzzle_record> read = zifra::read_puzzles(lines[i], zifra::notation::line);
        if (!read.empty()) records[i] = record_of(read.front());
    });
    return records;
}

// The results of a batch: one a line that holds a puzzle or a fault, in the
// lines' order; a fault is handed back as it was found.
template <class Result, class Work>
std::vector<std::variant<Result, py_fault>> run_batch(batch_runner& runner, const std::vector<std::string>& lines,
                                                      Work work) {
    std::vector<std::optional<py_record>> records = read_lines(lines, runner);
    std::vector<std::optional<Result>> results(records.size());
    runner.run(records.size(), [&](std::size_t i, zifra::solver& s) {
        if (records[i] && std::holds_alternative<py_puzzle>(*records[i]))
            results[i] = work(std::get<py_puzzle>(*records[i]), s);
    });
    std::vector<std::variant<Result, py_fault>> out;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        if (results[i])
            out.emplace_back(std::move(*results[i]));
        else {
            py_fault fault = std::get<py_fault>(*records[i]);
            fault.line = static_cast<long>(i) + 1;  // the line of the batch, counting from 1
            out.emplace_back(std::move(fault));
        }
    }
    return out;
}

}  // namespace

}  // namespace zifra_python

using namespace zifra_python;

PYBIND11_MODULE(_zifra, m) {
    m.doc() = "The zifra solver library: read, count, solve, check and generate Number Place puzzles.";

    py::class_<py_puzzle>(m, "Puzzle")
        .def(py::init(&make_puzzle), py::arg("cells"), py::arg("boxes") = py::none())
        .def_property_readonly("cells", [](const py_puzzle& p) { return p.value.cells; })
        .def_property_readonly("size", [](const py_puzzle& p) { return p.value.shape.size; })
        .def_property_readonly("boxes",
                               [](const py_puzzle& p) { return std::pair{p.value.shape.box_w, p.value.shape.box_h}; })
        .def_property_readonly("line", [](const py_puzzle& p) -> std::optional<long> {
            if (p.line == 0) return std::nullopt;
            return p.line;
        })
        .def(
            "format",
            [](const py_puzzle& p, const std::string& to) {
                zifra::notation n = notation_of(to);
                if (n == zifra::notation::automatic)
                    throw py::value_error("a puzzle is formatted as line, grid, text, boxed or boxed-unicode");
                return zifra::format_puzzle(p.value, n, p.symbols);
            },
            py::arg("to") = "line")
        .def("__eq__",
             [](const py_puzzle& a, const py_puzzle& b) {
                 return a.value.cells == b.value.cells && a.value.shape.box_w == b.value.shape.box_w &&
                        a.value.shape.box_h == b.value.shape.box_h;
             })
        .def("__hash__", [](const py_puzzle& p) {
            std::size_t h = static_cast<std::size_t>(p.value.shape.box_w * 31 + p.value.shape.box_h);
            for (int v : p.value.cells) h = h * 1000003u ^ static_cast<std::size_t>(v);
            return h;
        });

    py::class_<py_fault>(m, "_Fault")
        .def_readonly("line", &py_fault::line)
        .def_readonly("column", &py_fault::column)
        .def_readonly("problem", &py_fault::problem);

    py::class_<zifra::check_result>(m, "Check")
        .def_property_readonly("verdict", [](const zifra::check_result& c) { return zifra::verdict_name(c.verdict); })
        .def_readonly("problem", &zifra::check_result::problem)
        .def_readonly("singles_complete", &zifra::check_result::singles_complete)
        .def_readonly("branches", &zifra::check_result::branches)
        .def_property_readonly("removable", [](const zifra::check_result& c) -> std::optional<std::vector<int>> {
            if (!c.minimality_checked) return std::nullopt;
            return c.removable;
        })
        .def_property_readonly("removable_names",
                               [](const zifra::check_result& c) -> std::optional<std::vector<std::string>> {
                                   if (!c.minimality_checked) return std::nullopt;
                                   std::vector<std::string> names;
                                   for (int cell : c.removable) names.push_back(zifra::cell_name(c.shape, cell));
                                   return names;
                               })
        .def("__str__", [](const zifra::check_result& c) { return zifra::describe(c); });

    m.def(
        "_read",
        [](const std::string& text, const std::string& notation, const std::string& name) {
            zifra::notation n = notation_of(notation);
            std::vector<py_record> out;
            {
                py::gil_scoped_release free;
                for (const zifra::puzzle_record& r : zifra::read_puzzles(text, n, name)) out.push_back(record_of(r));
            }
            return out;
        },
        py::arg("text"), py::arg("notation"), py::arg("name"));

    m.def(
        "count",
        [](const py_puzzle& p, std::optional<long long> limit) {
            long long most = limit_or_any(limit);
            py::gil_scoped_release free;
            return own_solver().count(p.value, most).solutions;
        },
        py::arg("puzzle"), py::arg("limit") = py::none());

    m.def(
        "solve",
        [](const py_puzzle& p) -> std::optional<py_puzzle> {
            std::optional<std::vector<int>> first;
            {
                py::gil_scoped_release free;
                first = first_solution(own_solver(), p.value);
            }
            if (!first) return std::nullopt;
            return with_cells(p, *first);
        },
        py::arg("puzzle"));

    m.def(
        "check",
        [](const py_puzzle& p, bool minimal) {
            py::gil_scoped_release free;
            return zifra::check(own_solver(), p.value, minimal);
        },
        py::arg("puzzle"), py::arg("minimal") = false);

    py::class_<solution_stream>(m, "_SolutionStream")
        .def(py::init([](const py_puzzle& p) { return new solution_stream(p.value); }))
        .def("next",
             [](solution_stream& s) {
                 py::gil_scoped_release free;
                 return s.next();
             })
        .def("close", &solution_stream::close);

    py::class_<batch_runner>(m, "_Batch")
        .def(py::init<int>(), py::arg("jobs"))
        .def_property_readonly("jobs", &batch_runner::jobs)
        .def(
            "count",
            [](batch_runner& runner, const std::vector<std::string>& lines, std::optional<long long> limit) {
                long long most = limit_or_any(limit);
                py::gil_scoped_release free;
                return run_batch<long long>(runner, lines, [most](const py_puzzle& p, zifra::solver& s) {
                    return s.count(p.value, most).solutions;
                });
            },
            py::arg("lines"), py::arg("limit"))
        .def("solve",
             [](batch_runner& runner, const std::vector<std::string>& lines) {
                 py::gil_scoped_release free;
                 return run_batch<std::optional<py_puzzle>>(
                     runner, lines, [](const py_puzzle& p, zifra::solver& s) -> std::optional<py_puzzle> {
                         std::optional<std::vector<int>> first = first_solution(s, p.value);
                         if (!first) return std::nullopt;
                         return with_cells(p, *first);
                     });
             })
        .def("check",
             [](batch_runner& runner, const std::vector<std::string>& lines, bool minimal) {
                 py::gil_scoped_release free;
                 return run_batch<zifra::check_result>(
                     runner, lines, [minimal](const py_puzzle& p, zifra::solver& s) { return zifra::check(s, p.value, minimal); });
             })
        .def("generate", [](batch_runner& runner, int size, long long count, std::uint64_t seed, bool minimal,
                            bool symmetric) {
            std::optional<zifra::geometry> shape = zifra::geometry_of_size(size);
            if (!shape) throw py::value_error("size must be 6, 9, 12, 16 or 25; got " + std::to_string(size));
            if (count < 0) throw py::value_error("count must not be negative");
            zifra::generation how;
            how.minimal = minimal;
            how.symmetric = symmetric;
            std::vector<py_puzzle> made(static_cast<std::size_t>(count));
            py::gil_scoped_release free;
            runner.run(made.size(), [&](std::size_t i, zifra::solver& s) {
                made[i].value = zifra::generate_puzzle(s, *shape, seed, static_cast<long long>(i), how);
            });
            return made;
        });
}
