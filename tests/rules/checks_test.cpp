#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_strings.h"
#include "rules/checks.h"
#include "rules/connected.h"

namespace {

struct Entry {
  int x, y, v;
};

TEST(ErrorFlags, DuplicatesFlagEveryCopy) {
  struct Case {
    const char* what;
    std::string_view puzzle;
    std::vector<Entry> entries;
    CellSet flagged;
  };
  const Case cases[] = {
      {"two 5s in a row", kEmptyPuzzle, {{1, 2, 5}, {7, 2, 5}, {4, 2, 3}}, {{1, 2}, {7, 2}}},
      {"three 7s in a column", kEmptyPuzzle, {{6, 0, 7}, {6, 4, 7}, {6, 8, 7}}, {{6, 0}, {6, 4}, {6, 8}}},
      {"a player's digit equal to a given in the block",
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "....4...."
       ".........",
       {{3, 6, 4}},
       {{4, 7}, {3, 6}}},
      {"same digit in different units is fine", kEmptyPuzzle, {{0, 0, 1}, {3, 1, 1}, {6, 2, 1}}, {}},
      {"a full valid grid has none", kSolution, {}, {}},
  };
  for (const Case& c : cases) {
    GameBoard b = boardFromStrings(c.puzzle);
    for (Entry e : c.entries) enter(b, e.x, e.y, e.v);
    b.Board.at(8, 8).erreur = true;  // a stale flag from an earlier check
    clearRedrawMarks(b);
    CheckIfErrors(b);
    EXPECT_EQ(flaggedCells(b), c.flagged) << c.what;
    EXPECT_FALSE(b.GridModified) << c.what;  // blinking acts on the labels, not through a redraw
  }
}

TEST(RedMarks, DigitsPlacedAroundACellTurnItsMarksRed) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  b.Board.at(0, 0).suppositions = 0x14;  // marks 3 and 5
  enter(b, 2, 2, 5);                     // a 5 in its block
  enter(b, 8, 0, 7);                     // a 7 in its row
  enter(b, 0, 6, 1);                     // a 1 in its column
  enter(b, 4, 4, 3);                     // a 3 elsewhere
  clearRedrawMarks(b);

  EXPECT_TRUE(CheckIndications(b));
  const CaseClass& cell = b.Board.at(0, 0);
  EXPECT_EQ(cell.suppositionsRED, 0x10u | 0x40u | 0x01u);      // 5, 7 and 1
  EXPECT_EQ(cell.suppositions & cell.suppositionsRED, 0x10u);  // the 5 is red, the 3 is not
  EXPECT_TRUE(cell.modified);
  EXPECT_TRUE(b.GridModified);
  // A cell's own digit is placed in its own units too.
  EXPECT_EQ(b.Board.at(2, 2).suppositionsRED & 0x10u, 0x10u);

  // Every empty cell's red marks are the complement of its candidates.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (b.Board.at(x, y).value == 0) {
        EXPECT_EQ(b.Board.at(x, y).suppositionsRED, ListPossibilities(b, x, y) ^ 0x1FFu) << x << "," << y;
      }

  // Nothing changed: no redraw asked.
  clearRedrawMarks(b);
  EXPECT_TRUE(CheckIndications(b));
  EXPECT_FALSE(b.GridModified);
  EXPECT_FALSE(b.Board.at(0, 0).modified);

  // Marks hidden under a shown digit make no red mark visible.
  b.Board.at(0, 0).affichage = 0;
  EXPECT_FALSE(CheckIndications(b));
  EXPECT_FALSE(CheckNumbers(b));

  // Removing the digit clears its red mark.
  b.Board.at(0, 0).affichage = 1;
  enter(b, 2, 2, 0);
  EXPECT_FALSE(CheckNumbers(b));
  EXPECT_EQ(b.Board.at(0, 0).suppositionsRED, 0x40u | 0x01u);
}

TEST(SolutionCheck, CountsWrongDigitsAndColoursThemOnRequest) {
  struct Case {
    const char* what;
    std::string_view puzzle;
    std::vector<Entry> entries;
    bool highlight;
    int expected;
    CellSet red;
  };
  const CellSet none;
  // Two givens, both right: the corners.
  std::string givensOnly(kEmptyPuzzle);
  givensOnly[0] = kSolution[0];
  givensOnly[80] = kSolution[80];
  const Case cases[] = {
      {"no digit and no given", kEmptyPuzzle, {}, true, -1, none},
      {"givens only, all right", givensOnly, {}, true, 0, none},
      {"entries all right", kEmptyPuzzle, {{0, 0, 1}, {8, 8, 8}}, true, 0, none},
      {"two wrong, counted only", kEmptyPuzzle, {{0, 0, 2}, {4, 4, 1}, {1, 0, 2}}, false, 2, none},
      {"two wrong, coloured", kEmptyPuzzle, {{0, 0, 2}, {4, 4, 1}, {1, 0, 2}}, true, 2, {{0, 0}, {4, 4}}},
  };
  for (const Case& c : cases) {
    GameBoard b = boardFromStrings(c.puzzle);
    for (Entry e : c.entries) enter(b, e.x, e.y, e.v);
    clearRedrawMarks(b);
    EXPECT_EQ(CheckErrors(b, c.highlight), c.expected) << c.what;
    CellSet red;
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y) {
        const CaseClass& cell = b.Board.at(x, y);
        if (cell.couleur == kCouleurErreur) {
          red.insert({x, y});
          EXPECT_TRUE(cell.modified) << c.what;
        }
      }
    EXPECT_EQ(red, c.red) << c.what;
    EXPECT_EQ(b.GridModified, !c.red.empty()) << c.what;
  }
  GameBoard neverLoaded;
  EXPECT_EQ(CheckErrors(neverLoaded, true), -1);
}

TEST(Completion, FullBoardWithoutDuplicatesIsFinished) {
  // The stored solution differs from the player's full, valid grid: rows 0
  // and 1 swapped keep every unit valid.
  std::string swapped(kSolution);
  swapped.replace(0, 18, std::string(kSolution.substr(9, 9)) + std::string(kSolution.substr(0, 9)));
  struct Case {
    const char* what;
    std::string board;
    bool finished;
  };
  std::string duplicated(kSolution);
  std::swap(duplicated[0], duplicated[1]);  // row still valid, columns 0 and 1 now repeat
  std::string oneEmpty(kSolution);
  oneEmpty[40] = '.';
  const Case cases[] = {
      {"complete and right", std::string(kSolution), true},
      {"complete, valid, not the stored solution", swapped, true},
      {"complete with duplicates", duplicated, false},
      {"one cell empty", oneEmpty, false},
  };
  for (const Case& c : cases) {
    // Entered by the player on an empty grid, so nothing is a given.
    GameBoard b = boardFromStrings(kEmptyPuzzle);
    for (int i = 0; i < 81; ++i)
      if (c.board[std::size_t(i)] != '.') enter(b, i % 9, i / 9, c.board[std::size_t(i)] - '0');
    CheckNumbers(b);
    EXPECT_EQ(isGridComplete(b), c.finished) << c.what;
    const GridFinishedCheck r = CheckIfGridFinished(b);
    EXPECT_EQ(r.finished, c.finished) << c.what;
    if (c.finished) {
      EXPECT_EQ(flaggedCells(b).size(), 81u) << c.what;  // every digit blinks now
      EXPECT_EQ(b.Board.at(9, 3).erreur, false);
      // The flags are recomputed first, so the next check finds it finished again.
      EXPECT_TRUE(CheckIfGridFinished(b).finished) << c.what;
    }
  }
}

TEST(Completion, ReportsTheCleanButtonAndNeverFinishesAnEmptyBoard) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  b.Board.at(5, 5).suppositions = 0x1;
  enter(b, 5, 0, 1);
  EXPECT_EQ(CheckIfGridFinished(b).boutonCleanVisible, true);
  enter(b, 5, 0, 0);
  EXPECT_EQ(CheckIfGridFinished(b).boutonCleanVisible, false);

  // A board that was never loaded holds no cell: nothing to finish.
  GameBoard neverLoaded;
  EXPECT_FALSE(CheckIfGridFinished(neverLoaded).finished);
  GameBoard shorter;  // declared 10 × 10 but holding fewer cells
  shorter.Board = CaseBoard(4, 4);
  EXPECT_FALSE(CheckIfGridFinished(shorter).finished);
  EXPECT_EQ(CheckErrors(shorter, false), -1);
}

TEST(Blinking, FlaggedDigitsHideDuringEvenHalfSeconds) {
  CaseClass flagged;
  flagged.value = 7;
  flagged.erreur = true;
  CaseClass plain;
  plain.value = 4;
  CaseClass empty;
  struct Case {
    float totalTime;
    const char* flaggedText;
  };
  const Case cases[] = {{0.0f, ""}, {0.49f, ""}, {0.5f, "7"}, {0.99f, "7"}, {1.0f, ""}, {1.75f, "7"}, {3601.2f, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(digitLabelText(flagged, c.totalTime), c.flaggedText) << c.totalTime;
    EXPECT_EQ(digitLabelText(plain, c.totalTime), "4") << c.totalTime;
    EXPECT_EQ(digitLabelText(empty, c.totalTime), "0") << c.totalTime;  // an empty label is not displayed
  }
  EXPECT_EQ(digitLabelText(flagged, std::numeric_limits<float>::infinity()), "7");
  EXPECT_EQ(digitLabelText(flagged, std::numeric_limits<float>::quiet_NaN()), "7");
}

}  // namespace
