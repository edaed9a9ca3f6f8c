// The solution counter against a plain backtracking counter, known puzzles and the public
// solver test set.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gridgen/exact_solver.h"
#include "gridgen/generator.h"
#include "puzzles.h"

using namespace gridgen;
using gridgen_test::puzzle;
using gridgen_test::withClues;

namespace {

// Slow and obviously right: every digit in every empty cell, in reading order.
int referenceCount(Digits& g, int limit, int from = 0) {
  int cell = from;
  while (cell < kCellCount && g[cell] != 0) {
    ++cell;
  }
  if (cell == kCellCount) {
    return 1;
  }
  int count = 0;
  for (int d = 1; d <= 9 && count < limit; ++d) {
    bool free = true;
    for (int p : geometry().peerList[cell]) {
      free = free && g[p] != d;
    }
    if (free) {
      g[cell] = static_cast<std::uint8_t>(d);
      count += referenceCount(g, limit - count, cell + 1);
      g[cell] = 0;
    }
  }
  return count;
}

constexpr const char* kFullGrid = "976832541851479623234156897468321759519768432723945186382614975147593268695287314";

// The full grid with a rectangle of two swappable digits emptied: two boxes, two rows, two
// columns, so both ways of filling it are valid.
Digits withDeadlyRectangle() {
  Digits g = puzzle(kFullGrid);
  for (int r1 = 0; r1 < 9; ++r1) {
    for (int r2 = r1 + 1; r2 < 9 && r2 / 3 == r1 / 3; ++r2) {
      for (int c1 = 0; c1 < 9; ++c1) {
        for (int c2 = c1 + 1; c2 < 9; ++c2) {
          const int a = cellAt(r1, c1), b = cellAt(r1, c2), c = cellAt(r2, c1), d = cellAt(r2, c2);
          if (c1 / 3 != c2 / 3 && g[a] == g[d] && g[b] == g[c]) {
            g[a] = g[b] = g[c] = g[d] = 0;
            return g;
          }
        }
      }
    }
  }
  return g;
}

}  // namespace

TEST(ExactSolver, CountsAndSolvesKnownCases) {
  struct Case {
    const char* name;
    Digits puzzle;
    int expected;
  };
  const Case cases[] = {
      {"unique", puzzle("...18.....3.7.2..4.72........5.4.38.4..57.........9.4.5.7.6.1..39...5..8.1.3....."), 1},
      {"empty grid", Digits{}, 2},
      {"complete and valid", puzzle(kFullGrid), 1},
      {"two ways to fill a rectangle", withDeadlyRectangle(), 2},
      {"givens repeat a digit in a row", withClues({{0, 1}, {8, 1}}), 0},
      {"givens repeat a digit in a column", withClues({{4, 6}, {76, 6}}), 0},
      {"givens repeat a digit in a box", withClues({{0, 1}, {10, 1}}), 0},
      {"a cell with no candidate", gridgen_test::withoutSolution(), 0},
  };
  for (const Case& c : cases) {
    Digits solution{};
    EXPECT_EQ(countSolutions(c.puzzle, 2, &solution), c.expected) << c.name;
    if (c.expected >= 1) {
      EXPECT_TRUE(isConsistent(solution)) << c.name;
      EXPECT_EQ(clueCount(solution), kCellCount) << c.name;
      for (int i = 0; i < kCellCount; ++i) {
        if (c.puzzle[i] != 0) {
          EXPECT_EQ(solution[i], c.puzzle[i]) << c.name << " keeps its givens";
        }
      }
    }
  }
  EXPECT_EQ(clueCount(withDeadlyRectangle()), kCellCount - 4);
}

TEST(ExactSolver, AgreesWithBacktrackingOnRandomPuzzles) {
  // Random clue subsets of random grids: many with several solutions, some with one.
  Random random(7);
  int unique = 0, several = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const Digits solution = randomSolution(random);
    Digits p = solution;
    const int keep = 26 + static_cast<int>(random.below(16));
    int order[kCellCount];
    for (int i = 0; i < kCellCount; ++i) {
      order[i] = i;
    }
    random.shuffle(order, kCellCount);
    for (int i = keep; i < kCellCount; ++i) {
      p[order[i]] = 0;
    }
    Digits scratch = p;
    const int expected = referenceCount(scratch, 2);
    ASSERT_EQ(countSolutions(p, 2), expected) << formatPuzzle(p);
    unique += expected == 1;
    several += expected == 2;
    // The limit is honoured: one is enough to stop.
    ASSERT_EQ(countSolutions(p, 1), 1) << formatPuzzle(p);
  }
  EXPECT_GT(unique, 10);
  EXPECT_GT(several, 10);
}

TEST(ExactSolver, CandidateMasksCountLikeThePuzzle) {
  Random random(11);
  for (int trial = 0; trial < 50; ++trial) {
    const Digits solution = randomSolution(random);
    const Digits p = minimalPuzzle(solution, random);
    CandidateMasks masks;
    for (int c = 0; c < kCellCount; ++c) {
      masks[c] = p[c] ? digitBit(p[c]) : kAllDigits;
    }
    Digits found{};
    ASSERT_EQ(countSolutions(masks, 2, &found), 1);
    EXPECT_EQ(found, solution);
    // Taking the solution's digit out of one open cell leaves nothing.
    for (int c = 0; c < kCellCount; ++c) {
      if (p[c] == 0) {
        masks[c] &= static_cast<std::uint16_t>(~digitBit(solution[c]));
        EXPECT_EQ(countSolutions(masks, 2), 0);
        break;
      }
    }
  }
}

TEST(ExactSolver, PublicTestSet) {
  // puzzle:count:solution, the count 0, 1, or 2 and more.
  const std::string file = WENDRIP_PUBLIC_DATA_DIR "/puzzles/tdoku_test_puzzles.txt";
  std::ifstream in(file);
  if (!in) {
    GTEST_SKIP() << file << " is absent (the public data sets; see WENDRIP_PUBLIC_DATA_DIR)";
  }
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    // The solution field is there only for the puzzles that have one.
    const std::size_t a = line.find(':');
    const std::size_t b = line.find(':', a + 1);
    if (a != 81) {
      continue;
    }
    std::optional<Digits> p = parsePuzzle(line.substr(0, a));
    ASSERT_TRUE(p.has_value());
    const int expected =
        std::min(2, std::stoi(line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1)));
    Digits solution{};
    ASSERT_EQ(countSolutions(*p, 2, &solution), expected) << line;
    if (expected == 1) {
      EXPECT_EQ(formatPuzzle(solution), line.substr(b + 1, 81)) << line;
    }
    ++checked;
  }
  EXPECT_GT(checked, 40);
}
