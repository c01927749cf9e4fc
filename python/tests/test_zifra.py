"""The module against the library's answers and, where the build made it,
the tool's (ZIFRA_TOOL), which reads and writes the same puzzles."""

import os
import subprocess
import threading

import pytest

import zifra

CLASSIC = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"
CLASSIC_SOLVED = "534678912672195348198342567859761423426853791713924856961537284287419635345286179"
CLASHING = "55" + "." * 79
# Two solutions only: the classic one solved, but for a rectangle of four
# cells in two boxes (r1c4 r1c5 r4c4 r4c5, 6 7 above 7 6) that can swap.
TWO_WAYS = "534..8912672195348198342567859..1423426853791713924856961537284287419635345286179"
EMPTY_9 = "." * 81
TOOL = os.environ.get("ZIFRA_TOOL")


def one(text, **options):
    (p,) = zifra.read(text, **options)
    return p


def tool(*args, stdin=""):
    if not TOOL:
        pytest.skip("the tool was not built")
    return subprocess.run([TOOL, *args], input=stdin, capture_output=True, text=True, check=False).stdout


GRID = """\
5 3 . | . 7 . | . . .
6 . . | 1 9 5 | . . .
. 9 8 | . . . | . 6 .
------+-------+------
8 . . | . 6 . | . . 3
4 . . | 8 . 3 | . . 1
7 . . | . 2 . | . . 6
------+-------+------
. 6 . | . . . | 2 8 .
. . . | 4 1 9 | . . 5
. . . | . 8 . | . 7 9
"""


@pytest.mark.parametrize("text, notation", [(CLASSIC, "auto"), (CLASSIC, "line"), (GRID, "auto"), (GRID, "grid")])
def test_read_gives_the_same_puzzle_in_every_notation(text, notation):
    p = one(text, notation=notation)
    assert (p.size, p.boxes, p.line) == (9, (3, 3), 1)
    assert str(p) == CLASSIC
    assert one(p.format("grid")) == p


def test_drawn_grids_read_back_as_the_same_puzzle():
    standing = zifra.Puzzle([v if i % 3 else 0 for i, v in enumerate(
        zifra.solve(zifra.Puzzle([0] * 36, (2, 3))).cells)], (2, 3))
    drawn = standing.format("boxed-unicode")
    assert drawn.splitlines()[:3] == ["┌─────┬─────┬─────┐", "│ . 2 │ 3 . │ 5 6 │", "│ . 4 │ 5 . │ 1 2 │"]
    assert drawn.splitlines()[-1] == "└─────┴─────┴─────┘" and "├─────┼─────┼─────┤" in drawn
    assert standing.format("boxed").splitlines()[0] == "+-----+-----+-----+"
    for puzzle in (standing, one(CLASSIC), zifra.generate(16, seed=5)[0]):
        for notation in ("boxed", "boxed-unicode"):
            assert one(puzzle.format(notation)) == puzzle
            assert one(puzzle.format(notation), notation="grid") == puzzle


def test_read_faults_raise_or_stay_in_their_place():
    text = f"{CLASSIC}\n12345\n# a remark\n{EMPTY_9}\n"
    with pytest.raises(zifra.ReadError) as fault:
        zifra.read(text)
    assert (fault.value.line, fault.value.column) == (2, 6)
    assert str(fault.value) == "<text>:2:6: " + fault.value.problem
    kept = zifra.read(text, errors="keep")
    assert [type(r) for r in kept] == [zifra.Puzzle, zifra.ReadError, zifra.Puzzle]
    assert [p.line for p in zifra.read(text, errors="skip")] == [1, 4]
    with pytest.raises(ValueError):
        zifra.read(text, errors="ignore")
    with pytest.raises(ValueError):
        zifra.read(text, notation="xml")


@pytest.mark.parametrize("cells, boxes", [([0] * 80, None), ([10] + [0] * 80, None), ([0] * 36, (4, 2)), ([-1] + [0] * 35, None)])
def test_a_puzzle_that_cannot_be_worked_on_is_refused(cells, boxes):
    with pytest.raises(ValueError):
        zifra.Puzzle(cells, boxes)


def test_turned_boxes_are_their_own_puzzle():
    standing = zifra.Puzzle([0] * 36, (2, 3))
    assert standing.boxes == (2, 3) and standing != zifra.Puzzle([0] * 36)
    solution = zifra.solve(standing)
    assert solution.boxes == (2, 3) and 0 not in solution.cells and zifra.count(solution) == 1
    assert zifra.solve(zifra.Puzzle(solution.cells)) is None  # its boxes are not the standing ones


@pytest.mark.parametrize("text, limit, expected", [
    (CLASSIC, None, 1), (TWO_WAYS, None, 2), (TWO_WAYS, 1, 1), (CLASHING, None, 0), (EMPTY_9, 5, 5),
])
def test_count(text, limit, expected):
    assert zifra.count(one(text), limit=limit) == expected


@pytest.mark.parametrize("cells", [[1] * 36, [1, 1] + [0] * 34, [1] * 144, [5] + [0] * 15 + [5] + [0] * 239])
def test_givens_that_clash_have_no_solution_on_every_grid(cells):
    assert zifra.count(zifra.Puzzle(cells)) == 0
    assert zifra.solve(zifra.Puzzle(cells)) is None


def test_a_limit_below_one_is_refused():
    with pytest.raises(ValueError):
        zifra.count(one(CLASSIC), limit=0)


def test_solve_gives_the_first_solution_in_the_programs_order_or_none():
    assert str(zifra.solve(one(CLASSIC))) == CLASSIC_SOLVED
    assert zifra.solve(one(CLASHING)) is None
    first, second = zifra.solutions(one(TWO_WAYS))
    assert zifra.solve(one(TWO_WAYS)) == first != second


def test_solutions_come_in_the_tools_order():
    expected = tool("solve", "--all", "--to", "line", "-", stdin=TWO_WAYS + "\n").split()
    assert [str(s) for s in zifra.solutions(one(TWO_WAYS))] == expected


def test_solutions_stop_when_the_consumer_stops():
    # An empty 25x25 grid has more solutions than memory could hold.
    stream = zifra.solutions(zifra.Puzzle([0] * 625))
    firsts = [next(stream) for _ in range(3)]
    stream.close()
    assert len({str(s) for s in firsts}) == 3 and all(0 not in s.cells for s in firsts)
    for s in zifra.solutions(zifra.Puzzle([0] * 256)):
        break  # dropping the generator stops its search


@pytest.mark.parametrize("text, verdict", [(CLASSIC, "unique"), (TWO_WAYS, "multiple"), (CLASHING, "invalid"),
                                           ("12345678." + "........9" + "." * 63, "none")])
def test_check_verdicts(text, verdict):
    c = zifra.check(one(text))
    assert c.verdict == verdict and c.removable is None
    assert (c.problem != "") == (verdict == "invalid")


def test_check_minimal_names_the_spare_givens():
    c = zifra.check(one(CLASSIC), minimal=True)
    assert str(c).startswith("unique; singles; not minimal: r1c1 r1c2")
    assert c.removable_names[:2] == ["r1c1", "r1c2"] and c.removable[:2] == [0, 1]


def test_generate_is_reproducible_and_as_the_tool_makes_them():
    made = zifra.generate(9, count=3, seed=7)
    assert made == zifra.generate(9, count=3, seed=7, jobs=1)
    assert [str(p) for p in made] == tool("generate", "--size", "9", "--count", "3", "--seed", "7").split()
    assert all(zifra.count(p, limit=2) == 1 for p in made)


@pytest.mark.parametrize("size", [6, 12, 16])
def test_generate_minimal_or_symmetric(size):
    (p,) = zifra.generate(size, seed=3, minimal=True)
    c = zifra.check(p, minimal=True)
    assert p.size == size and c.verdict == "unique" and c.removable == []
    (p,) = zifra.generate(size, seed=3, symmetric=True)
    given = [v != 0 for v in p.cells]
    assert zifra.count(p, limit=2) == 1 and given == given[::-1]


@pytest.mark.parametrize("size, count, seed", [(10, 1, 0), (9, -1, 0), (9, 1, -1), (9, 1, 1 << 64)])
def test_generate_refuses_what_it_cannot_make(size, count, seed):
    with pytest.raises(ValueError):
        zifra.generate(size, count=count, seed=seed)


def test_batches_answer_each_line_in_its_place(monkeypatch):
    # Batches of two lines, so the line numbers of faults cross batches.
    monkeypatch.setattr(zifra, "_BATCH_LINES", 2)
    lines = [CLASSIC, "# a remark", TWO_WAYS, "12345", "", CLASHING]
    counts = zifra.count_many(iter(lines), limit=2, jobs=3)
    assert counts[:2] == [1, 2] and counts[3] == 0
    assert isinstance(counts[2], zifra.ReadError) and counts[2].line == 4
    solved = zifra.solve_many(lines)
    assert str(solved[0]) == CLASSIC_SOLVED and solved[3] is None
    checks = zifra.check_many("\n".join(lines), minimal=True)
    assert [c.verdict for c in checks if isinstance(c, zifra.Check)] == ["unique", "multiple", "invalid"]


def test_batches_give_the_same_answers_on_any_number_of_threads():
    lines = [str(p) for p in zifra.generate(9, count=40, seed=11)] + [EMPTY_9] * 3
    assert zifra.count_many(lines, limit=3, jobs=1) == zifra.count_many(lines, limit=3) == [1] * 40 + [3] * 3
    assert zifra.solve_many(lines, jobs=1) == zifra.solve_many(lines, jobs=8)


def test_a_batch_lets_other_threads_run():
    # A batch that holds the interpreter lock would keep the other thread
    # from counting until it ended; its counter would then be 0.
    lines = [EMPTY_9] * 2000
    progress = []
    done = threading.Event()

    def count_meanwhile():
        while not done.is_set():
            progress.append(zifra.count(one(CLASSIC)))

    other = threading.Thread(target=count_meanwhile)
    other.start()
    try:
        zifra.count_many(lines, limit=2000)
    finally:
        done.set()
        other.join()
    assert progress and set(progress) == {1}
