"""Number Place (sudoku) puzzles of 6x6, 9x9, 12x12, 16x16 and 25x25 cells:
read them in the notations people paste, count, solve, check and generate
them, one at a time or in batches on every processor.

Every call that searches lets go of the interpreter lock while it works.
A puzzle is a ``Puzzle``: its ``cells`` row by row from the top (0 for an
empty cell), its ``size`` and its ``boxes`` (cells across, lines down).

Faults in a text: ``read`` raises ``ReadError`` at the first text that is
not a puzzle, or, with ``errors="keep"``, hands it back in its place among
the puzzles (``"skip"`` leaves it out). The batch forms always hand a fault
back in its place, so one bad line does not lose the rest of a batch.
"""

from __future__ import annotations

import itertools
import secrets

from . import _zifra
from ._zifra import Check, Puzzle

__all__ = ["Puzzle", "Check", "ReadError", "read", "count", "solve", "solutions", "check", "generate",
           "count_many", "solve_many", "check_many"]

Puzzle.__module__ = Check.__module__ = __name__
Puzzle.__str__ = lambda self: self.format("line").rstrip("\n")
Puzzle.__repr__ = lambda self: f"zifra.Puzzle({self.format('line').rstrip()!r})"
Check.__repr__ = lambda self: f"<zifra.Check {self}>"

count = _zifra.count
solve = _zifra.solve
check = _zifra.check

# Lines handed to the library at a time by the batch forms: enough to keep
# every thread busy, few enough that an iterable of any length is worked
# through in bounded memory.
_BATCH_LINES = 16384


class ReadError(ValueError):
    """A text that is not a puzzle: where (lines and columns from 1, a column
    counting bytes) and what was found there."""

    def __init__(self, line: int, column: int, problem: str, name: str = "<text>") -> None:
        super().__init__(f"{name}:{line}:{column}: {problem}")
        self.line = line
        self.column = column
        self.problem = problem


def _error_of(fault, name: str = "<text>", lines_before: int = 0) -> ReadError:
    return ReadError(lines_before + fault.line, fault.column, fault.problem, name)


def read(text: str, notation: str = "auto", errors: str = "raise", name: str = "<text>") -> list:
    """The puzzles of a text, in its order. notation: "auto", "line", "grid"
    or "text"; errors: "raise", "keep" or "skip" (see the module's text)."""
    if errors not in ("raise", "keep", "skip"):
        raise ValueError(f"errors must be raise, keep or skip; got {errors!r}")
    out = []
    for record in _zifra._read(text, notation, name):
        if isinstance(record, Puzzle):
            out.append(record)
        elif errors == "raise":
            raise _error_of(record, name)
        elif errors == "keep":
            out.append(_error_of(record, name))
    return out


def solutions(puzzle: Puzzle):
    """The puzzle's solutions in the order the programs print them, found as
    they are drawn: stopping the loop (or closing the generator) stops the
    search."""
    stream = _zifra._SolutionStream(puzzle)
    try:
        while True:
            cells = stream.next()
            if cells is None:
                return
            yield Puzzle(cells, puzzle.boxes)
    finally:
        stream.close()


def generate(size: int, count: int = 1, seed: int | None = None, minimal: bool = False,
             symmetric: bool = False, jobs: int | None = None) -> list:
    """count puzzles of one solution each; the same seed gives the same
    puzzles as ``zifra generate --seed`` on every machine. No seed: a random
    one."""
    if seed is None:
        seed = secrets.randbits(64)
    if not 0 <= seed < 1 << 64:
        raise ValueError("seed must be 0 to 2**64 - 1")
    return _zifra._Batch(jobs or 0).generate(size, count, seed, minimal, symmetric)


def _batches(lines, jobs, work):
    if isinstance(lines, str):
        lines = lines.splitlines()
    runner = _zifra._Batch(jobs or 0)
    lines = iter(lines)
    number = 0
    out = []
    while True:
        chunk = list(itertools.islice(lines, _BATCH_LINES))
        if not chunk:
            return out
        for result in work(runner, chunk):
            out.append(_error_of(result, "<lines>", number) if isinstance(result, _zifra._Fault) else result)
        number += len(chunk)


def count_many(lines, limit: int | None = None, jobs: int | None = None) -> list:
    """The number of solutions (at most limit) of the puzzle on each line of
    a list or an iterable of lines (a file too), on jobs threads (every
    processor by default). One result a line that holds a puzzle: an int,
    or a ReadError for a line that is not one; empty lines and # remarks
    give none."""
    return _batches(lines, jobs, lambda runner, chunk: runner.count(chunk, limit))


def solve_many(lines, jobs: int | None = None) -> list:
    """The first solution of each line's puzzle (a Puzzle, or None when it
    has none), as count_many takes and hands back lines."""
    return _batches(lines, jobs, lambda runner, chunk: runner.solve(chunk))


def check_many(lines, minimal: bool = False, jobs: int | None = None) -> list:
    """The check of each line's puzzle, as count_many takes and hands back
    lines."""
    return _batches(lines, jobs, lambda runner, chunk: runner.check(chunk, minimal))
