// Each technique on a small hand-made candidate pattern: it must find exactly the eliminations
// the pattern allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "gridgen/technique.h"

using namespace gridgen;

namespace {

// Rows and columns counted from 1, as in the patterns' names.
int rc(int row, int col) { return cellAt(row - 1, col - 1); }

void keepOnly(CandidateGrid& g, int cell, std::initializer_list<int> digits) {
  for (int d = 1; d <= 9; ++d) {
    if (std::find(digits.begin(), digits.end(), d) == digits.end()) {
      g.eliminate(cell, d);
    }
  }
}

// The digit leaves every cell of the unit but those listed.
void confine(CandidateGrid& g, int digit, int unit, std::initializer_list<int> keep) {
  for (int c : geometry().unitCells[unit]) {
    if (std::find(keep.begin(), keep.end(), c) == keep.end()) {
      g.eliminate(c, digit);
    }
  }
}

using Found = std::set<std::pair<int, int>>;  // (cell, digit)

Found eliminations(const Step& step) {
  Found f;
  for (const CellDigit& e : step.eliminations) {
    f.insert({e.cell, e.digit});
  }
  return f;
}

Found digitIn(int digit, std::initializer_list<int> cells) {
  Found f;
  for (int c : cells) {
    f.insert({c, digit});
  }
  return f;
}

Found join(Found a, const Found& b) {
  a.insert(b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  Technique technique;
  std::function<void(CandidateGrid&)> setup;
  Found expected;
};

}  // namespace

TEST(Techniques, FindExactlyWhatTheirPatternAllows) {
  const Case cases[] = {
      {"pointing: 3 of box 1 lies in row 1", Technique::Pointing,
       [](CandidateGrid& g) { confine(g, 3, boxUnit(0), {rc(1, 1), rc(1, 2)}); },
       digitIn(3, {rc(1, 4), rc(1, 5), rc(1, 6), rc(1, 7), rc(1, 8), rc(1, 9)})},
      {"claiming: 3 of row 1 lies in box 1", Technique::Claiming,
       [](CandidateGrid& g) { confine(g, 3, rowUnit(0), {rc(1, 1), rc(1, 3)}); },
       digitIn(3, {rc(2, 1), rc(2, 2), rc(2, 3), rc(3, 1), rc(3, 2), rc(3, 3)})},
      {"naked pair 12 in row 1", Technique::NakedPair,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 2), {1, 2});
       },
       join(digitIn(1, {rc(1, 3), rc(1, 4), rc(1, 5), rc(1, 6), rc(1, 7), rc(1, 8), rc(1, 9)}),
            digitIn(2, {rc(1, 3), rc(1, 4), rc(1, 5), rc(1, 6), rc(1, 7), rc(1, 8), rc(1, 9)}))},
      {"hidden pair 12 in row 1", Technique::HiddenPair,
       [](CandidateGrid& g) {
         confine(g, 1, rowUnit(0), {rc(1, 1), rc(1, 5)});
         confine(g, 2, rowUnit(0), {rc(1, 1), rc(1, 5)});
       },
       [] {
         Found f;
         for (int d = 3; d <= 9; ++d) {
           f.insert({rc(1, 1), d});
           f.insert({rc(1, 5), d});
         }
         return f;
       }()},
      {"naked triple 123 in row 1", Technique::NakedTriple,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 2), {2, 3});
         keepOnly(g, rc(1, 3), {1, 3});
       },
       [] {
         Found f;
         for (int c = 4; c <= 9; ++c) {
           for (int d = 1; d <= 3; ++d) {
             f.insert({rc(1, c), d});
           }
         }
         return f;
       }()},
      {"X-wing: 5 in rows 2 and 6 on columns 3 and 8", Technique::XWing,
       [](CandidateGrid& g) {
         confine(g, 5, rowUnit(1), {rc(2, 3), rc(2, 8)});
         confine(g, 5, rowUnit(5), {rc(6, 3), rc(6, 8)});
       },
       [] {
         Found f;
         for (int r : {1, 3, 4, 5, 7, 8, 9}) {
           f.insert({rc(r, 3), 5});
           f.insert({rc(r, 8), 5});
         }
         return f;
       }()},
      {"swordfish: 7 in rows 1, 4, 7 on columns 1, 5, 9", Technique::Swordfish,
       [](CandidateGrid& g) {
         confine(g, 7, rowUnit(0), {rc(1, 1), rc(1, 5)});
         confine(g, 7, rowUnit(3), {rc(4, 5), rc(4, 9)});
         confine(g, 7, rowUnit(6), {rc(7, 1), rc(7, 9)});
       },
       [] {
         Found f;
         for (int r : {2, 3, 5, 6, 8, 9}) {
           for (int c : {1, 5, 9}) {
             f.insert({rc(r, c), 7});
           }
         }
         return f;
       }()},
      {"skyscraper: 4 in rows 1 and 2 standing on column 1", Technique::Skyscraper,
       [](CandidateGrid& g) {
         confine(g, 4, rowUnit(0), {rc(1, 1), rc(1, 5)});
         confine(g, 4, rowUnit(1), {rc(2, 1), rc(2, 6)});
       },
       digitIn(4, {rc(3, 4), rc(3, 5), rc(3, 6)})},
      {"XY-wing: pivot r1c1 12, pincers r1c5 13 and r3c2 23", Technique::XYWing,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 5), {1, 3});
         keepOnly(g, rc(3, 2), {2, 3});
       },
       digitIn(3, {rc(1, 2), rc(1, 3), rc(3, 4), rc(3, 5), rc(3, 6)})},
      {"XYZ-wing: pivot r1c1 123, pincers r1c5 13 and r2c2 23", Technique::XYZWing,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2, 3});
         keepOnly(g, rc(1, 5), {1, 3});
         keepOnly(g, rc(2, 2), {2, 3});
       },
       digitIn(3, {rc(1, 2), rc(1, 3)})},
      {"W-wing: r1c1 and r5c5 hold 12, joined by 1 in row 9", Technique::WWing,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(5, 5), {1, 2});
         confine(g, 1, rowUnit(8), {rc(9, 1), rc(9, 5)});
       },
       digitIn(2, {rc(1, 5), rc(5, 1)})},
      {"simple colouring: a chain of 6 traps the cells that see both colours", Technique::SimpleColouring,
       [](CandidateGrid& g) {
         confine(g, 6, rowUnit(0), {rc(1, 1), rc(1, 5)});
         confine(g, 6, colUnit(4), {rc(1, 5), rc(5, 5)});
         confine(g, 6, rowUnit(4), {rc(5, 5), rc(5, 2)});
       },
       digitIn(6, {rc(2, 2), rc(3, 2), rc(4, 1), rc(6, 1)})},
      {"unique rectangle type 1: 12 in r1c1, r1c4, r2c1 and r2c4 with a 5", Technique::UniqueRectangle1,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 4), {1, 2});
         keepOnly(g, rc(2, 1), {1, 2});
         keepOnly(g, rc(2, 4), {1, 2, 5});
       },
       join(digitIn(1, {rc(2, 4)}), digitIn(2, {rc(2, 4)}))},
  };
  for (const Case& c : cases) {
    CandidateGrid g = CandidateGrid::fromPuzzle(Digits{});
    c.setup(g);
    Step step;
    ASSERT_TRUE(findStep(c.technique, g, step)) << c.name;
    EXPECT_EQ(step.technique, c.technique) << c.name;
    EXPECT_TRUE(step.placements.empty()) << c.name;
    EXPECT_EQ(eliminations(step), c.expected) << c.name;
  }
}

TEST(Techniques, NeedTheirWholePattern) {
  // Each pattern with one piece missing finds nothing.
  struct Broken {
    const char* name;
    Technique technique;
    std::function<void(CandidateGrid&)> setup;
  };
  const Broken cases[] = {
      {"X-wing with a third place in row 6", Technique::XWing,
       [](CandidateGrid& g) {
         confine(g, 5, rowUnit(1), {rc(2, 3), rc(2, 8)});
         confine(g, 5, rowUnit(5), {rc(6, 3), rc(6, 8), rc(6, 9)});
       }},
      {"XY-wing whose pincers do not share a digit", Technique::XYWing,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 5), {1, 3});
         keepOnly(g, rc(3, 2), {2, 4});
       }},
      {"rectangle over four boxes", Technique::UniqueRectangle1,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(1, 4), {1, 2});
         keepOnly(g, rc(4, 1), {1, 2});
         keepOnly(g, rc(4, 4), {1, 2, 5});
       }},
      {"W-wing whose cells hold different pairs", Technique::WWing,
       [](CandidateGrid& g) {
         keepOnly(g, rc(1, 1), {1, 2});
         keepOnly(g, rc(5, 5), {1, 3});
         confine(g, 1, rowUnit(8), {rc(9, 1), rc(9, 5)});
       }},
  };
  for (const Broken& c : cases) {
    CandidateGrid g = CandidateGrid::fromPuzzle(Digits{});
    c.setup(g);
    Step step;
    EXPECT_FALSE(findStep(c.technique, g, step)) << c.name;
  }
}
