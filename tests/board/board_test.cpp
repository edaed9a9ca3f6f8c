/*
 * Follows a GameBoard through its stages: the array is empty after construction, createBoard makes
 * 10 x 10 unplayable cells, and fillCell then copies one position at a time from a BinaryGrid. The
 * record covers 9 x 9, so the tests also fix what happens to the last column and row.
 */
#include <set>

#include <gtest/gtest.h>

#include "board/board.h"
#include "sample_grids.h"

namespace {

TEST(Board, FreshBoardHoldsOneUnplayableCellPerPosition) {
  GameBoard b;
  b.createBoard();
  ASSERT_EQ(b.Board.extentX(), 10);
  ASSERT_EQ(b.Board.extentY(), 10);
  // Collecting addresses proves that no two positions share a cell; with a shared one, a write at
  // one position would show at another.
  std::set<const CaseClass*> distinct;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      const CaseClass& c = b.Board.at(x, y);
      distinct.insert(&c);
      EXPECT_EQ(c.type, etatCase::nonjouable);
      EXPECT_EQ(c.value, 0);
      EXPECT_EQ(c.rang, 0);
      EXPECT_EQ(c.solution, 0);
      EXPECT_EQ(c.suppositions, 0u);
      EXPECT_FALSE(c.modified);
      EXPECT_EQ(c.couleur, (base::Color{0, 0, 0, 0}));
    }
  EXPECT_EQ(distinct.size(), 100u);
}

TEST(Board, FillingFromARecordMakesThe81PlayableCellsAndLeavesTheBorder) {
  BinaryGrid g = gridFileSample();
  g.laGrilleSuppositions.at(2, 7) = 0x111;  // digits 1, 5 and 9 pencilled
  GameBoard b;
  b.createBoard();
  // Stale red marks and an error flag are planted first, so that the checks at the end prove that
  // filling clears them.
  b.Board.at(2, 7).suppositionsRED = 0x1FF;
  b.Board.at(2, 7).erreur = true;
  for (int x = 0; x < g.sizeX; ++x)
    for (int y = 0; y < g.sizeY; ++y) ASSERT_TRUE(b.fillCell(x, y, g));

  int playable = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      const CaseClass& c = b.Board.at(x, y);
      // Column 9 and row 9 hold 19 of the 100 cells, which leaves 81 playable.
      if (x == 9 || y == 9) {
        EXPECT_EQ(c.type, etatCase::nonjouable);
        EXPECT_EQ(c.value, 0);
        EXPECT_EQ(c.rang, 0);
        continue;
      }
      ++playable;
      EXPECT_EQ(c.type, etatCase::valeur);
      EXPECT_EQ(c.solution, g.laGrilleSolution.at(x, y));
      EXPECT_EQ(c.value, g.laGrilleValeurs.at(x, y));
      EXPECT_EQ(c.rang, g.laGrilleRang.at(x, y));
      EXPECT_TRUE(c.modified);
      EXPECT_EQ(c.affichage, c.value == 0 ? 1 : 0);
      EXPECT_EQ(c.couleur, c.rang == 99 ? kCouleurCaseFixe : kCouleurNormale);
    }
  EXPECT_EQ(playable, 81);
  // Column x, row y: [2, 7] is not [7, 2].
  const CaseClass& c = b.Board.at(2, 7);
  EXPECT_EQ(c.solution, validSolution(2, 7));
  // If the sample held the same digit at both positions, a reader that swapped x and y would pass
  // unnoticed.
  EXPECT_NE(validSolution(2, 7), validSolution(7, 2));
  EXPECT_EQ(c.suppositions, 0x111u);
  EXPECT_EQ(c.suppositionsRED, 0u);
  EXPECT_FALSE(c.erreur);
}

TEST(Board, FillingOutsideTheBoardOrTheRecordChangesNothing) {
  BinaryGrid g = gridFileSample();  // 9 × 9 arrays
  GameBoard b;
  b.createBoard();
  // Column 9 exists on the board but not in the record; row 10 is past both, and -1 is before
  // both.
  EXPECT_FALSE(b.fillCell(9, 0, g));
  EXPECT_FALSE(b.fillCell(0, 10, g));
  EXPECT_FALSE(b.fillCell(-1, 0, g));
  EXPECT_EQ(b.Board.at(9, 0).type, etatCase::nonjouable);
  EXPECT_FALSE(b.Board.at(9, 0).modified);
}

TEST(Board, ColoursAndGeometry) {
  GameBoard b;
  EXPECT_EQ(b.CouleurNormale, (base::Color{0, 0, 0, 255}));
  EXPECT_EQ(b.CouleurCaseFixe, (base::Color{80, 80, 80, 255}));
  EXPECT_EQ(b.CouleurErreur, (base::Color{255, 0, 0, 255}));
  EXPECT_EQ(b.sizeTotalX, 10);
  EXPECT_EQ(b.sizeTotalY, 10);
  EXPECT_EQ(b.sizeX, 8);
  EXPECT_EQ(b.sizeY, 8);
  EXPECT_TRUE(b.Board.empty());
}

}  // namespace
