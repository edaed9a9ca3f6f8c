// The grader on puzzles whose needs are known, the ranks it gives, and its soundness on the
// public hard sets.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/case_class.h"
#include "gridgen/exact_solver.h"
#include "gridgen/grade.h"
#include "puzzles.h"

using namespace gridgen;
using gridgen_test::puzzle;

namespace {

// Every technique before `t` in order of difficulty, and with `t`.
TechniqueSet before(Technique t) { return bitOf(t) - 1; }
// These masks rely on the enum running from easy to hard, one bit per technique. If bitOf(t) is 8,
// before(t) is 7, the three easier techniques, and upTo(t) is 15, those three and t.
TechniqueSet upTo(Technique t) { return (bitOf(t) << 1) - 1; }

// One row feeds both the grading test and the rank test, and the first row is also the puzzle for
// the wrong-solution test.
struct Need {
  const char* name;
  const char* puzzle;
  Technique hardest;
  int level;
};

// Each puzzle needs its technique: the easier ones alone get stuck, and with it they finish.
const Need kNeeds[] = {
    {"singles only", "...18.....3.7.2..4.72........5.4.38.4..57.........9.4.5.7.6.1..39...5..8.1.3.....",
     Technique::NakedSingle, 1},
    {"needs pointing", "......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........",
     Technique::Pointing, 2},
    {"needs a naked pair", "...3..7...73465..........4.6...8...4....2.86..4..91....1.....29...14..5......63.8",
     Technique::NakedPair, 3},
    {"needs a hidden triple", "........3.5....8..671....94...95.....13..8...28....6.....8..561....4.3....7.65...",
     Technique::HiddenTriple, 5},
    {"needs an X-wing", ".....5.....4.17.9...9.6...53.1....8..5....7......4.5.6...2...7.7...3..6.9.6.7...4",
     Technique::XWing, 6},
    {"needs a W-wing", ".......49.7.2.6.....8..16.....5.431...6..2.....91..5...924....1..5....6..41....9.",
     Technique::WWing, 7},
    {"needs a unique rectangle", ".68...74..24.8.......7..9....39...2.25.....79...8.53............3.4...8.4.6..3...",
     Technique::UniqueRectangle1, 7},
    {"needs a chain", "....7...8.93.6.4.....8.1..2.1.....6.......8.7...2.....3..6...8...4.5..9.25..4....",
     Technique::XYChain, 8},
    {"needs a mixed chain", "..4..5...2.7.............83..8...1.649.........1..38..84.3..5...394.1.67...2.....",
     Technique::AlternatingChain, 8},
    {"needs a forcing chain", ".....4.7..896....3....3.9...6.......8...2.1....23...843.84....9.4...6..2...8.....",
     Technique::CellForcingChain, 9},
    {"needs a forcing net", "6..35....8...791...3....5....6.....5.5.4.3.19.......8.2.8.....1...9...4....1..8.7",
     Technique::ContradictionNet, 10},
};

}  // namespace

// Solves each puzzle three times: graded freely, then with only the techniques easier than the
// expected one, then with that one added. The last two runs show that the grade is a real need and
// not just the order in which the solver tried things.
TEST(Grading, PuzzlesNeedWhatTheyAreGradedFor) {
  for (const Need& n : kNeeds) {
    const Digits p = puzzle(n.puzzle);
    const Grade g = grade(p);
    ASSERT_TRUE(g.unique) << n.name;
    EXPECT_TRUE(g.solved) << n.name;
    EXPECT_EQ(g.hardest, n.hardest) << n.name << ": graded " << nameOf(g.hardest);
    EXPECT_EQ(g.level, n.level) << n.name;

    SolveOptions options;
    // Gives the solver the known answer to compare its steps with; a disagreement sets faulty.
    options.solution = &g.solution;
    options.allowed = before(n.hardest);
    const SolveResult without = solveLogically(p, options);
    EXPECT_FALSE(without.solved) << n.name << " is solved without " << nameOf(n.hardest);
    // A faulty stop also leaves the puzzle unsolved, so this check shows that the solver ran out
    // of techniques and did not break off on a wrong step.
    EXPECT_FALSE(without.faulty) << n.name;
    options.allowed = upTo(n.hardest);
    const SolveResult with = solveLogically(p, options);
    EXPECT_TRUE(with.solved) << n.name;
    EXPECT_GT(with.uses[static_cast<int>(n.hardest)], 0) << n.name;
  }
}

// Covers both ways to miss uniqueness: the first two puzzles have several solutions, the last two
// have none. Level -1 keeps them apart from level 0, which is a real level.
TEST(Grading, PuzzlesWithoutASingleSolutionGetNoLevel) {
  struct Case {
    const char* name;
    Digits puzzle;
  };
  const Case cases[] = {
      {"no clue at all", Digits{}},
      {"several solutions",
       puzzle("8.........95.......76.........892467...453912...671583...916.4....7342.8...528...")},
      {"repeated givens", gridgen_test::withClues({{0, 1}, {1, 1}})},
      {"no solution", gridgen_test::withoutSolution()},
  };
  for (const Case& c : cases) {
    const Grade g = grade(c.puzzle);
    EXPECT_FALSE(g.unique) << c.name;
    EXPECT_EQ(g.level, -1) << c.name;
  }
}

// The technique sets the level first: a score of 60 gives level 0 with HiddenSingleBox but level 1
// with HiddenSingleLine. For pairs and triples the score then decides, and the threshold itself
// belongs to the higher level. levelOf is looser than fitsLevel, which refuses HiddenSingleBox at
// level 0 from a score of 58.
TEST(Grading, LevelsFollowHardestTechniqueAndScore) {
  struct Case {
    Technique hardest;
    int score;
    int level;
  };
  const Case cases[] = {
      {Technique::FullHouse, 40, 0},
      {Technique::HiddenSingleBox, 60, 0},
      {Technique::HiddenSingleLine, 60, 1},
      {Technique::NakedSingle, 70, 1},
      {Technique::Claiming, 90, 2},
      {Technique::HiddenPair, kPairScoreForLevel4 - 1, 3},
      {Technique::HiddenPair, kPairScoreForLevel4, 4},
      {Technique::NakedTriple, kTripleScoreForLevel5 - 1, 4},
      {Technique::NakedTriple, kTripleScoreForLevel5, 5},
      {Technique::HiddenQuad, 150, 5},
      {Technique::Swordfish, 200, 6},
      {Technique::Jellyfish, 300, 7},
      {Technique::BugPlusOne, 300, 7},
      {Technique::AlsXz, 800, 8},
      {Technique::UnitForcingChain, 2000, 9},
      {Technique::ContradictionNet, 3000, 10},
      {Technique::Trial, 4000, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levelOf(c.hardest, c.score), c.level) << nameOf(c.hardest) << " " << c.score;
  }
  // Harder techniques never sit in a lower band.
  for (int t = 1; t < kTechniqueCount; ++t) {
    // Equal tiers are fine, as several techniques share one. A technique inserted in the wrong
    // place in the enum would show up here as a drop.
    EXPECT_GE(tierOf(static_cast<Technique>(t)), tierOf(static_cast<Technique>(t - 1)));
  }
}

// Rebuilds the ranks from the recorded steps and compares them with those the grader gives. A step
// that places several cells gives them consecutive ranks, in the order of its placements.
TEST(Grading, RanksFollowThePlacementOrder) {
  for (const Need& n : kNeeds) {
    const Digits p = puzzle(n.puzzle);
    const Grade g = grade(p, true);
    // Zero means not placed yet, which is why ranks start at 1: a second placement in the same
    // cell then finds a nonzero entry.
    std::array<int, kCellCount> expected{};
    int next = 1;
    for (const Step& s : g.detail.steps) {
      for (const CellDigit& placed : s.placements) {
        EXPECT_EQ(expected[placed.cell], 0) << n.name << ": a cell is placed twice";
        expected[placed.cell] = next++;
      }
    }
    for (int c = 0; c < kCellCount; ++c) {
      if (p[c] != 0) {
        // Givens are never placed by a step, so they carry this marker and not a position in the
        // order.
        EXPECT_EQ(g.detail.ranks[c], kRangDonne) << n.name;
      } else {
        EXPECT_EQ(g.detail.ranks[c], expected[c]) << n.name << " at " << cellName(c);
      }
    }
    // The counter ends one past the last rank. The pointing puzzle has 26 clues, so its 55 open
    // cells take ranks 1 to 55 and next ends at 56.
    EXPECT_EQ(next - 1, kCellCount - clueCount(p)) << n.name << ": every cell to find is ranked";
    EXPECT_EQ(g.detail.values, g.solution) << n.name;
  }
}

TEST(Grading, AWrongSolutionStopsTheSolveAsFaulty) {
  // The check that guards every generated grid: a step that disagrees with the solution given
  // is reported, not applied.
  const Digits p = puzzle(kNeeds[0].puzzle);
  // Receives the true solution first; the loop below then spoils it.
  Digits wrong{};
  ASSERT_EQ(countSolutions(p, 2, &wrong), 1);
  for (int c = 0; c < kCellCount; ++c) {
    if (p[c] == 0) {
      // Moves each open cell to the next digit, 1 to 2 and 9 to 1, so it stays in range but is
      // never right. Givens are left alone, so the clash can only come from a step the solver
      // finds.
      wrong[c] = static_cast<std::uint8_t>(wrong[c] % 9 + 1);
    }
  }
  SolveOptions options;
  options.solution = &wrong;
  const SolveResult r = solveLogically(p, options);
  EXPECT_TRUE(r.faulty);
  EXPECT_FALSE(r.solved);
  // The steps must not be empty, because the public-set test names the technique of the last step
  // when a solve is faulty.
  ASSERT_FALSE(r.steps.empty());
}

// Takes at most 120 puzzles from each set, so no more than 360 in all. The sets are optional, and
// each one that cannot be opened is passed over.
TEST(Grading, EveryStepIsSoundOnThePublicHardSets) {
  const char* sets[] = {"magictour_top1465.txt", "forum_hardest_1905_11plus_3k.txt", "17_clue_5k.txt"};
  int graded = 0;
  for (const char* name : sets) {
    std::ifstream in(std::string(WENDRIP_PUBLIC_DATA_DIR "/puzzles/") + name);
    if (!in) {
      continue;
    }
    std::string line;
    for (int i = 0; i < 120 && std::getline(in, line); ++i) {
      // Only the first 81 characters are the puzzle; anything after them on the line is dropped.
      std::optional<Digits> p = parsePuzzle(line.substr(0, 81));
      ASSERT_TRUE(p.has_value()) << line;
      const Grade g = grade(*p);
      ASSERT_TRUE(g.unique) << line;
      // The technique of the last recorded step goes into the message, with a guard for a solve
      // that recorded none.
      EXPECT_FALSE(g.detail.faulty) << name << ": " << line << ": "
                                    << (g.detail.steps.empty() ? "" : nameOf(g.detail.steps.back().technique));
      EXPECT_TRUE(g.solved) << name << ": " << line;
      ++graded;
    }
  }
  // Skips only when nothing at all was graded, so one available set is enough for the test to
  // count.
  if (graded == 0) {
    GTEST_SKIP() << WENDRIP_PUBLIC_DATA_DIR "/puzzles is absent (the public data sets; see WENDRIP_PUBLIC_DATA_DIR)";
  }
}
