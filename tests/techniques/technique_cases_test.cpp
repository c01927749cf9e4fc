// Each technique's cases (technique_cases.txt): a position and the exact
// line of its step, in the square and the rectangular geometries.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle_line.h"
#include <zifra/techniques.h>

namespace zifra::techniques_testing {
namespace {

struct technique_case {
    int line;
    puzzle position;
    std::string kind;      // next or path
    std::string expected;  // the step's text
};

std::vector<technique_case> read_cases() {
    std::ifstream in(TECHNIQUES_FIXTURES "/technique_cases.txt");
    std::vector<technique_case> cases;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string cells, boxes, kind, text;
        std::getline(fields, cells, '\t');
        std::getline(fields, boxes, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, text);
        auto read = read_puzzle_line(cells);
        if (!read) ADD_FAILURE() << "line " << number << ": no puzzle";
        if (!read) continue;
        read->cells.shape.box_w = std::stoi(boxes);
        read->cells.shape.box_h = std::stoi(boxes.substr(boxes.find('x') + 1));
        cases.push_back({number, read->cells, kind, text});
    }
    return cases;
}

std::string technique_of(const std::string& text) { return text.substr(0, text.find(':')); }

TEST(TechniqueCases, EachPositionTakesItsStepWordForWord) {
    const auto cases = read_cases();
    ASSERT_FALSE(cases.empty());
    for (const technique_case& c : cases) {
        std::string found;
        if (c.kind == "next") {
            const auto s = next_step(c.position, {.unique = true});
            if (s) found = step_text(*s, c.position.shape);
        } else {
            const int wanted = technique_index(technique_of(c.expected));
            for (const step& s : explain(c.position, {.unique = true}).steps) {
                if (s.technique != wanted) continue;
                found = step_text(s, c.position.shape);
                break;
            }
        }
        EXPECT_EQ(found, c.expected) << "technique_cases.txt line " << c.line;
    }
}

// A technique added to the table needs its cases: every one has one in the
// 9x9 and the 12x12 geometry.
TEST(TechniqueCases, EveryTechniqueHasACaseInSquareAndRectangularBoxes) {
    std::map<int, std::set<std::string>> named;
    for (const technique_case& c : read_cases()) named[c.position.shape.size].insert(technique_of(c.expected));
    for (const technique_info& t : techniques()) {
        EXPECT_TRUE(named[9].count(std::string(t.name))) << t.name << " on 9x9";
        EXPECT_TRUE(named[12].count(std::string(t.name))) << t.name << " on 12x12";
    }
}

// Uniqueness is the caller's word: without it no unique rectangle is used.
TEST(TechniqueCases, UniqueRectangleOnlyWhenThePuzzleIsKnownUnique) {
    for (const technique_case& c : read_cases()) {
        if (technique_of(c.expected) != "unique rectangle" || c.kind != "next") continue;
        for (const step& s : explain(c.position).steps)
            EXPECT_NE(techniques()[static_cast<std::size_t>(s.technique)].name, "unique rectangle");
    }
}

}  // namespace
}  // namespace zifra::techniques_testing
