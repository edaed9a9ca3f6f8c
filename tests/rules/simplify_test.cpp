#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_strings.h"
#include "rules/simplify.h"

namespace {

// 21 givens taken from the solution, 60 cells to find.
std::string puzzle60() {
  std::string p(kEmptyPuzzle);
  for (std::size_t i = 0; i < 81; i += 4) p[i] = kSolution[i];
  return p;
}

// Cells of the grid proper that are givens, each turned into (x, y).
CellSet givens(const GameBoard& b) {
  CellSet s;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (b.Board.at(x, y).rang == 99) s.insert({x, y});
  return s;
}

TEST(CellsToFind, RankZeroGivensAndTheExtraCellsAreNeverCounted) {
  GameBoard b = boardFromStrings(puzzle60());
  EXPECT_EQ(NombreDeCasesVides(b), 60);
  b.Board.at(1, 0).rang = 0;   // empty, outside the puzzle
  b.Board.at(2, 0).rang = 99;  // empty given
  b.Board.at(9, 4).rang = 7;   // would count if the extra column were ranked
  EXPECT_EQ(NombreDeCasesVides(b), 59);
  enter(b, 3, 0, 4);  // a digit the player typed
  EXPECT_EQ(NombreDeCasesVides(b), 58);
  EXPECT_EQ(NombreDeCasesVides(GameBoard{}), 0);
}

TEST(PreFill, LeavesTheLevelsCountAsGreyGivens) {
  struct Case {
    int level;
    int left;
  };
  const Case cases[] = {{0, 25}, {1, 30}, {2, 40}, {3, 45}, {4, 60}, {10, 60}, {-1, 60}, {99, 60}};
  for (const Case& c : cases) {
    GameBoard b = boardFromStrings(puzzle60());
    clearRedrawMarks(b);
    const CellSet before = givens(b);
    SimplifieLaGrille(b, c.level);
    EXPECT_EQ(NombreDeCasesVides(b), c.left) << "level " << c.level;
    const CellSet after = givens(b);
    EXPECT_EQ(after.size() - before.size(), std::size_t(60 - c.left)) << "level " << c.level;
    for (auto [x, y] : after) {
      const CaseClass& cell = b.Board.at(x, y);
      EXPECT_EQ(cell.value, cell.solution);
      EXPECT_EQ(cell.couleur, kCouleurCaseFixe);
      EXPECT_EQ(cell.affichage, 0);
      EXPECT_FALSE(cell.modified);  // the views are built after the load
    }
    EXPECT_FALSE(b.GridModified);
    EXPECT_EQ(b.Board.at(9, 9).value, 0);
  }
}

TEST(PreFill, SameGridSameLevelSameStart) {
  for (int level = 0; level <= 3; ++level) {
    GameBoard first = boardFromStrings(puzzle60());
    GameBoard second = boardFromStrings(puzzle60());
    SimplifieLaGrille(first, level);
    SimplifieLaGrille(second, level);
    EXPECT_EQ(digitsOf(first), digitsOf(second));
    EXPECT_EQ(givens(first), givens(second));
  }
  // A second pre-fill of a pre-filled board finds nothing left to do.
  GameBoard b = boardFromStrings(puzzle60());
  SimplifieLaGrille(b, 1);
  const std::string once = digitsOf(b);
  SimplifieLaGrille(b, 1);
  EXPECT_EQ(digitsOf(b), once);
}

TEST(PreFill, HeaviestRowAndColumnFirstTiesInColumnOrder) {
  // Cells to find at (0,0), (0,1), (1,0) and (5,5): weights 9, 6, 6, 4; once
  // (0,0) is filled all three left weigh 4 and column order decides.
  std::string puzzle(kSolution);
  for (int i : {0, 9, 1, 50}) puzzle[std::size_t(i)] = '.';
  struct Case {
    int keep;
    CellSet filled;
  };
  const Case cases[] = {
      {4, {}},
      {3, {{0, 0}}},
      {2, {{0, 0}, {0, 1}}},
      {1, {{0, 0}, {0, 1}, {1, 0}}},
      {0, {{0, 0}, {0, 1}, {1, 0}, {5, 5}}},
      {-5, {{0, 0}, {0, 1}, {1, 0}, {5, 5}}},  // cannot go below zero, and stops
  };
  for (const Case& c : cases) {
    GameBoard b = boardFromStrings(puzzle);
    SimplifieGrille2(b, c.keep);
    CellSet filled;
    for (auto p : CellSet{{0, 0}, {0, 1}, {1, 0}, {5, 5}})
      if (b.Board.at(p.first, p.second).rang == 99) filled.insert(p);
    EXPECT_EQ(filled, c.filled) << "keep " << c.keep;
  }
}

TEST(PreFill, EvenBoardStartsWithTheFirstCellInColumnOrder) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);  // nine to find in every row and column
  SimplifieGrille2(b, 80);
  EXPECT_EQ(b.Board.at(0, 0).value, kSolution[0] - '0');
  EXPECT_EQ(NombreDeCasesVides(b), 80);
}

TEST(PreFill, NothingToDoWhenNoMoreThanTheTargetIsLeft) {
  GameBoard b = boardFromStrings(puzzle60());
  SimplifieGrille2(b, 38);
  const std::string before = digitsOf(b);
  SimplifieLaGrille(b, 2);  // 38 left, level 2 keeps 40
  EXPECT_EQ(digitsOf(b), before);
  SimplifieGrille2(b, 38);
  EXPECT_EQ(digitsOf(b), before);
}

TEST(PreFill, RankZeroCellsAreNeverFilled) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  b.Board.at(0, 0).rang = 0;
  b.Board.at(4, 7).rang = 0;
  SimplifieGrille2(b, -1);
  EXPECT_EQ(b.Board.at(0, 0).value, 0);
  EXPECT_EQ(b.Board.at(4, 7).value, 0);
  const std::string digits = digitsOf(b);
  EXPECT_EQ(std::count(digits.begin(), digits.end(), '.'), 2);
}

TEST(PreFill, SpreadsTheCellsLeftOverRowsAndColumns) {
  for (int keep : {25, 27, 30, 40, 45}) {
    GameBoard b = boardFromStrings(kEmptyPuzzle);
    SimplifieGrille2(b, keep);
    std::vector<int> inColumn(9, 0), inRow(9, 0);
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y)
        if (b.Board.at(x, y).value == 0) {
          ++inColumn[std::size_t(x)];
          ++inRow[std::size_t(y)];
        }
    for (const auto* counts : {&inColumn, &inRow}) {
      const auto [low, high] = std::minmax_element(counts->begin(), counts->end());
      // Greedy, so not perfectly even; a fill that ignored the counts would
      // empty or fill whole columns.
      EXPECT_LE(*high - *low, 2) << "keep " << keep;
    }
  }
}

TEST(SolvingOrderFill, RevealsTheLowestRankInGreen) {
  std::string puzzle(kSolution);
  for (int i : {10, 40, 70}) puzzle[std::size_t(i)] = '.';
  GameBoard b = boardFromStrings(puzzle);
  b.Board.at(1, 1).rang = 12;
  b.Board.at(4, 4).rang = 5;
  b.Board.at(7, 7).rang = 30;
  clearRedrawMarks(b);

  EXPECT_EQ(CompleteLaGrille(b), 3);
  const CaseClass& hinted = b.Board.at(4, 4);
  EXPECT_EQ(hinted.value, kSolution[40] - '0');
  EXPECT_EQ(hinted.rang, 99);
  EXPECT_EQ(hinted.couleur, (base::Color{0, 185, 0, 255}));
  EXPECT_EQ(hinted.affichage, 0);
  EXPECT_TRUE(hinted.modified);
  EXPECT_TRUE(b.GridModified);
  EXPECT_EQ(CompleteLaGrille(b), 2);
  EXPECT_EQ(b.Board.at(1, 1).rang, 99);
  EXPECT_EQ(CompleteLaGrille(b), 1);
  clearRedrawMarks(b);
  EXPECT_EQ(CompleteLaGrille(b), -1);
  EXPECT_FALSE(b.GridModified);
  EXPECT_EQ(digitsOf(b), kSolution);
}

TEST(SolvingOrderFill, EqualRanksGoToTheLaterCellAndDamagedRanksAreSafe) {
  std::string puzzle(kSolution);
  for (int i : {0, 1, 80}) puzzle[std::size_t(i)] = '.';
  GameBoard b = boardFromStrings(puzzle);
  b.Board.at(0, 0).rang = 4;
  b.Board.at(1, 0).rang = 4;  // later column: wins the tie
  b.Board.at(8, 8).rang = 250;
  EXPECT_EQ(caseARemplirDePlusPetitRang(b), (CoupleCase{1, 0}));
  b.Board.at(8, 8).rang = -3;
  EXPECT_EQ(caseARemplirDePlusPetitRang(b), (CoupleCase{1, 0}));
  // The damaged cell is never reached, and the fill still ends.
  SimplifieGrille(b, 0);
  EXPECT_EQ(NombreDeCasesVides(b), 1);
  EXPECT_FALSE(caseARemplirDePlusPetitRang(b).has_value());
  EXPECT_EQ(b.Board.at(8, 8).value, 0);
}

TEST(SolvingOrderFill, StopsWhenTheRequestedCountIsLeft) {
  struct Case {
    int casesRestantes;
    int left;
  };
  // Always at least one cell, then down to the count asked for.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {50, 2}, {-4, 0}, {2147483647, 2}};
  for (const Case& c : cases) {
    std::string puzzle(kSolution);
    for (int i : {3, 33, 63}) puzzle[std::size_t(i)] = '.';
    GameBoard b = boardFromStrings(puzzle);  // ranked 1, 2, 3 in reading order
    SimplifieGrille(b, c.casesRestantes);
    EXPECT_EQ(NombreDeCasesVides(b), c.left) << c.casesRestantes;
    if (c.left < 3) {
      EXPECT_EQ(b.Board.at(3, 0).couleur, kCouleurConseil) << c.casesRestantes;  // rank 1 first
    }
  }
  GameBoard full = boardFromStrings(kSolution);
  SimplifieGrille(full, 0);
  EXPECT_EQ(digitsOf(full), kSolution);
}

}  // namespace
