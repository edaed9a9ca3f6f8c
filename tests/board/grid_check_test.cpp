/*
 * Spoils valid sample grids in one way at a time and looks for the expected text among the
 * reported problems. Two checks are compared: findGridProblems holds a grid to the rules of a grid
 * file, while findRecordProblems also accepts a game in progress, with the player's own digits.
 * What the second refuses here, the first must refuse too.
 */
#include <functional>

#include <gtest/gtest.h>

#include "board/grid_check.h"
#include "sample_grids.h"

namespace {

// A sound grid gives an empty string, and a failed comparison prints the whole list of problems.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(GridCheck, ASoundGridFileHasNoProblem) {
  EXPECT_EQ(joined(findGridProblems(gridFileSample())), "");
  BinaryGrid saved = gridFileSample();
  saved.laGrilleValeurs.resize(10, 10);  // larger arrays are fine; only 9 × 9 is read
  saved.laGrilleRang.resize(10, 10);
  saved.laGrilleSolution.resize(10, 10);
  saved.laGrilleSuppositions.resize(10, 10);
  BinaryGrid sample = gridFileSample();
  // The 81 cells are written again after the resize, so the outcome does not hang on where resize
  // leaves the old items.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      saved.laGrilleValeurs.at(x, y) = sample.laGrilleValeurs.at(x, y);
      saved.laGrilleRang.at(x, y) = sample.laGrilleRang.at(x, y);
      saved.laGrilleSolution.at(x, y) = sample.laGrilleSolution.at(x, y);
    }
  EXPECT_EQ(joined(findGridProblems(saved)), "");
}

TEST(GridCheck, NamesEveryProblem) {
  // Sample: givens where (x + 2y) % 3 == 0, so [0, 0] is a given and [1, 0],
  // [2, 0] are cells to find with ranks 7 and 13.
  const struct {
    const char* name;
    std::function<void(BinaryGrid&)> spoil;
    // Each fragment must occur somewhere in the report, which may hold other lines as well.
    // Swapping the solutions of [1, 0] and [1, 1] stays within column 1, so that column keeps its
    // digits while rows 0 and 1 each repeat one: hence three fragments.
    std::vector<const char*> problems;
  } cases[] = {
      {"8 x 9", [](BinaryGrid& g) { g.sizeX = 8; }, {"the grid is 8 x 9, not 9 x 9"}},
      {"small arrays", [](BinaryGrid& g) { g.laGrilleRang.resize(9, 8); }, {"the arrays are smaller than 9 x 9"}},
      {"digit 10", [](BinaryGrid& g) { g.laGrilleValeurs.at(1, 0) = 10; }, {"cell [1, 0]: digit 10 is not 0 to 9"}},
      {"rank 100", [](BinaryGrid& g) { g.laGrilleRang.at(1, 0) = 100; }, {"cell [1, 0]: rank 100 is not 0 to 99"}},
      {"pencil mark past 9",
       [](BinaryGrid& g) { g.laGrilleSuppositions.at(1, 0) = 0x200; },
       {"cell [1, 0]: pencil marks 512 are not among the nine digits"}},
      {"no solution",
       [](BinaryGrid& g) { g.laGrilleSolution.at(1, 0) = 0; },
       {"cell [1, 0]: solution 0 is not a digit 1 to 9"}},
      {"solution swapped in a row",
       [](BinaryGrid& g) { std::swap(g.laGrilleSolution.at(1, 0), g.laGrilleSolution.at(1, 1)); },
       {"the solution repeats", "in row 0", "in row 1"}},
      {"placed digit differs",
       [](BinaryGrid& g) { g.laGrilleValeurs.at(0, 0) = std::uint8_t(validSolution(0, 0) % 9 + 1); },
       {"cell [0, 0]: placed digit", "differs from its solution"}},
      {"placed digit not a given",
       [](BinaryGrid& g) { g.laGrilleValeurs.at(1, 0) = g.laGrilleSolution.at(1, 0); },
       {"cell [1, 0]: placed digit", "has rank 7, not 99 (a given)"}},
      {"empty given",
       [](BinaryGrid& g) { g.laGrilleValeurs.at(0, 0) = 0; },
       {"cell [0, 0]: rank 99 marks a given, but the cell is empty"}},
      {"cell to find without rank",
       [](BinaryGrid& g) { g.laGrilleRang.at(1, 0) = 0; },
       {"cell [1, 0]: the cell to find has rank 0"}},
      {"shared rank",
       [](BinaryGrid& g) { g.laGrilleRang.at(2, 0) = 7; },
       {"cell [1, 0] and cell [2, 0] to find share rank 7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sample for each case keeps one fault from leaking into the next.
    BinaryGrid g = gridFileSample();
    // The expected texts quote these ranks, and the shared-rank case copies the 7 onto [2, 0]. If
    // the sample changes, this stops the test before the messages mislead.
    ASSERT_EQ(g.laGrilleRang.at(1, 0), 7);
    ASSERT_EQ(g.laGrilleRang.at(2, 0), 13);
    c.spoil(g);
    std::string all = joined(findGridProblems(g));
    for (const char* p : c.problems) EXPECT_NE(all.find(p), std::string::npos) << all;
  }
}

TEST(GridCheck, ASavedGridInProgressIsARecordTheBoardHoldsButNoGridFile) {
  // The player's own digit, wrong and unranked as a given, with pencil marks.
  BinaryGrid saved = gridFileSample();
  // The remainder plus one gives another digit in range: 4 becomes 5, and 9 becomes 1. The rank is
  // left as it was, so the digit is both wrong and not a given.
  saved.laGrilleValeurs.at(1, 0) = std::uint8_t(saved.laGrilleSolution.at(1, 0) % 9 + 1);
  // All nine pencil bits are set, 511, the largest value allowed; 0x3FF below adds a tenth bit and
  // is refused.
  saved.laGrilleSuppositions.at(2, 0) = 0x1FF;
  EXPECT_EQ(joined(findRecordProblems(saved)), "");
  EXPECT_NE(joined(findGridProblems(saved)).find("cell [1, 0]: placed digit"), std::string::npos);

  // What the board cannot hold is refused either way.
  const struct {
    const char* name;
    std::function<void(BinaryGrid&)> spoil;
    const char* problem;
  } cases[] = {
      {"8 x 9", [](BinaryGrid& g) { g.sizeX = 8; }, "the grid is 8 x 9, not 9 x 9"},
      {"short pencil-mark array", [](BinaryGrid& g) { g.laGrilleSuppositions.resize(8, 9); },
       "the arrays are smaller than 9 x 9"},
      {"digit 10", [](BinaryGrid& g) { g.laGrilleValeurs.at(8, 8) = 10; }, "cell [8, 8]: digit 10 is not 0 to 9"},
      {"rank 100", [](BinaryGrid& g) { g.laGrilleRang.at(8, 8) = 100; }, "cell [8, 8]: rank 100 is not 0 to 99"},
      {"solution 0", [](BinaryGrid& g) { g.laGrilleSolution.at(8, 8) = 0; }, "cell [8, 8]: solution 0 is not a digit"},
      {"pencil mark past 9", [](BinaryGrid& g) { g.laGrilleSuppositions.at(8, 8) = 0x3FF; },
       "cell [8, 8]: pencil marks 1023 are not among the nine digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy starts from the saved game, which the record check accepts, so a problem it reports
    // comes from the spoiling alone.
    BinaryGrid g = saved;
    c.spoil(g);
    EXPECT_NE(joined(findRecordProblems(g)).find(c.problem), std::string::npos) << joined(findRecordProblems(g));
    // The grid check also complains about the player's digit here, so the text is searched for
    // rather than compared whole.
    EXPECT_NE(joined(findGridProblems(g)).find(c.problem), std::string::npos);
  }
}

}  // namespace
