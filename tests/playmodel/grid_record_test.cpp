// The record of grid files and saved grids onto the board and back.

#include <gtest/gtest.h>

#include "../board/sample_grids.h"
#include "playmodel/grid_record.h"

namespace {

TEST(GridRecord, TheWorkingCopyMakesANewBoardOfItsShape) {
  BinaryGrid record = gridFileSample();
  record.laGrilleSuppositions.at(1, 0) = 0x111;
  // Whatever board was there before goes: its size and its cells.
  GameBoard board;
  board.sizeTotalX = board.sizeTotalY = 3;
  board.createBoard();
  board.Board.at(2, 2).value = 7;
  boardFromRecord(board, record, true);
  EXPECT_EQ(board.sizeTotalX, 10);
  EXPECT_EQ(board.sizeTotalY, 10);
  EXPECT_EQ(board.sizeX, 8);
  EXPECT_EQ(board.sizeY, 8);
  ASSERT_EQ(board.Board.extentX(), 10);
  ASSERT_EQ(board.Board.extentY(), 10);
  int playable = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) playable += board.Board.at(x, y).type == etatCase::valeur;
  EXPECT_EQ(playable, 81);  // the record's 9 x 9; the extra column and row stay outside
  EXPECT_EQ(board.Board.at(2, 2).value, record.laGrilleValeurs.at(2, 2));
  EXPECT_EQ(board.Board.at(1, 0).suppositions, 0x111u);
}

TEST(GridRecord, ASavedGridRefillsTheBoardInPlace) {
  GameBoard board;
  boardFromRecord(board, gridFileSample(), true);
  const CaseClass* cell = &board.Board.at(1, 0);
  board.Board.at(1, 0).erreur = true;

  BinaryGrid saved = gridFileSample();
  saved.laGrilleValeurs.at(1, 0) = 4;  // the player's digit, wrong or not
  saved.laGrilleSuppositions.at(2, 0) = 0x1FF;
  boardFromRecord(board, saved, false);
  EXPECT_EQ(&board.Board.at(1, 0), cell);
  EXPECT_EQ(cell->value, 4);
  EXPECT_EQ(cell->affichage, 0);
  EXPECT_FALSE(cell->erreur);
  EXPECT_EQ(board.Board.at(2, 0).suppositions, 0x1FFu);
}

TEST(GridRecord, TheBoardGoesBackIntoTheRecordItCameFrom) {
  BinaryGrid record = gridFileSample();
  record.laGrilleValeurs.at(1, 0) = 4;
  record.laGrilleSuppositions.at(2, 0) = 0x1FF;
  record.laGrilleSuppositions.at(8, 8) = 0x101;
  GameBoard board;
  boardFromRecord(board, record, true);
  board.Board.at(5, 5).value = 6;  // a digit entered since

  BinaryGrid back = recordFromBoard(board);
  EXPECT_EQ(back.sizeX, 9);
  EXPECT_EQ(back.sizeY, 9);
  ASSERT_EQ(back.laGrilleValeurs.extentX(), 10);  // the extra column and row come along, empty
  ASSERT_EQ(back.laGrilleValeurs.extentY(), 10);
  record.laGrilleValeurs.at(5, 5) = 6;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      bool inGrid = x < 9 && y < 9;
      EXPECT_EQ(back.laGrilleValeurs.at(x, y), inGrid ? record.laGrilleValeurs.at(x, y) : 0);
      EXPECT_EQ(back.laGrilleRang.at(x, y), inGrid ? record.laGrilleRang.at(x, y) : 0);
      EXPECT_EQ(back.laGrilleSolution.at(x, y), inGrid ? record.laGrilleSolution.at(x, y) : 0);
      EXPECT_EQ(back.laGrilleSuppositions.at(x, y), inGrid ? record.laGrilleSuppositions.at(x, y) : 0);
    }
  // Read back, it makes the same board.
  GameBoard again;
  boardFromRecord(again, back, true);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_EQ(again.Board.at(x, y).value, board.Board.at(x, y).value);
}

}  // namespace
