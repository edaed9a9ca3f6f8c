// The forcing finders on the graded puzzles that need them: where every easier technique stops,
// each forcing technique finds the very step it has always found, and that step is sound.

#include <gtest/gtest.h>

#include <string>

#include "gridgen/grade.h"
#include "gridgen/logical_solver.h"
#include "puzzles.h"

using namespace gridgen;

namespace {

// The graded puzzles that need a forcing chain and a forcing net.
constexpr const char* kChainPuzzle =
    ".....4.7..896....3....3.9...6.......8...2.1....23...843.84....9.4...6..2...8.....";
constexpr const char* kNetPuzzle = "6..35....8...791...3....5....6.....5.5.4.3.19.......8.2.8.....1...9...4....1..8.7";

// The candidates left once every technique easier than the forcing ones has done what it can.
CandidateGrid stuckBeforeForcing(const Digits& puzzle) {
  SolveOptions options;
  options.allowed = bitOf(Technique::ContradictionChain) - 1;
  const SolveResult easier = solveLogically(puzzle, options);
  CandidateGrid g = CandidateGrid::fromPuzzle(puzzle);
  for (const Step& s : easier.steps) {
    for (const CellDigit& p : s.placements) {
      if (g.value(p.cell) == 0) {
        g.place(p.cell, p.digit);
      }
    }
    for (const CellDigit& e : s.eliminations) {
      g.eliminate(e.cell, e.digit);
    }
  }
  return g;
}

// "detail: +r1c2=3 -r4c5=6", placements then eliminations in the order found.
std::string describe(const Step& step) {
  std::string text = step.detail + ":";
  for (const CellDigit& p : step.placements) {
    text += " +" + cellName(p.cell) + "=" + std::to_string(p.digit);
  }
  for (const CellDigit& e : step.eliminations) {
    text += " -" + cellName(e.cell) + "=" + std::to_string(e.digit);
  }
  return text;
}

}  // namespace

TEST(Forcing, EachTechniqueFindsItsOwnSoundStepWhereTheEasierOnesStop) {
  struct Case {
    const char* puzzle;
    Technique technique;
    const char* step;  // empty: none is found
  };
  const Case cases[] = {
      {kChainPuzzle, Technique::ContradictionChain, ""},
      {kChainPuzzle, Technique::CellForcingChain, "every choice of r2c8 agrees: -r6c2=7 -r8c3=7 -r9c9=5"},
      {kChainPuzzle, Technique::UnitForcingChain, "every choice of 7 in row 2 agrees: -r6c2=7 -r8c3=7"},
      {kChainPuzzle, Technique::ContradictionNet, "1r1c1 leads to a contradiction: -r1c1=1"},
      {kChainPuzzle, Technique::CellForcingNet, "every choice of r1c9 agrees: +r1c9=1 -r1c1=1 -r1c9=5 -r2c8=1 -r9c9=1"},
      {kChainPuzzle, Technique::UnitForcingNet,
       "every choice of 1 in row 1 agrees: +r1c9=1 -r1c1=1 -r1c9=5 -r2c8=1 -r9c9=1"},
      {kNetPuzzle, Technique::ContradictionChain, ""},
      {kNetPuzzle, Technique::CellForcingChain, ""},
      {kNetPuzzle, Technique::UnitForcingChain, "every choice of 4 in row 7 agrees: -r2c9=6"},
      {kNetPuzzle, Technique::ContradictionNet, "2r1c2 leads to a contradiction: -r1c2=2"},
      {kNetPuzzle, Technique::CellForcingNet,
       "every choice of r2c2 agrees: +r2c2=2 +r2c4=6 +r2c8=3 +r2c9=4 -r1c2=2 -r1c7=4 -r2c2=4 "
       "-r2c4=2 -r2c8=2 -r2c8=6 -r2c9=2 -r2c9=3 -r2c9=6 -r3c5=6 -r3c6=6 -r3c9=4 -r4c8=3 -r6c4=6 "
       "-r6c9=4 -r7c4=6 -r7c8=3"},
      {kNetPuzzle, Technique::UnitForcingNet,
       "every choice of 3 in row 2 agrees: +r2c8=3 -r2c8=2 -r2c8=6 -r2c9=3 -r4c8=3 -r7c8=3"},
  };
  for (const Case& c : cases) {
    const Digits p = gridgen_test::puzzle(c.puzzle);
    const Grade g = grade(p);
    ASSERT_TRUE(g.unique);
    const CandidateGrid stuck = stuckBeforeForcing(p);
    Step step;
    const bool found = findStep(c.technique, stuck, step);
    EXPECT_EQ(found ? describe(step) : std::string(), c.step) << nameOf(c.technique) << " on " << c.puzzle;
    for (const CellDigit& placed : step.placements) {
      EXPECT_EQ(g.solution[placed.cell], placed.digit) << nameOf(c.technique);
    }
    for (const CellDigit& gone : step.eliminations) {
      EXPECT_NE(g.solution[gone.cell], gone.digit) << nameOf(c.technique);
    }
  }
}
