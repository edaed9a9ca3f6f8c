#include "gridgen/prefill.h"

#include "board/board.h"
#include "rules/simplify.h"

namespace gridgen {

int cellsLeftByGame(int level) { return casesAGarderVidePourNiveau(level).value_or(-1); }

Digits prefill(const Digits& puzzle, const Digits& solution, int cellsLeft) {
  if (cellsLeft < 0) {
    return puzzle;
  }
  // The board as the game loads a grid file: 9 x 9 cells to play indexed [column, row] and the
  // extra column and row; every empty cell ranked, so that each is a cell to find. The pre-fill
  // reads which cells are to find, never their ranks' order.
  GameBoard board;
  board.createBoard();
  for (int c = 0; c < kCellCount; ++c) {
    CaseClass& cell = board.Board.at(colOf(c), rowOf(c));
    cell.type = etatCase::valeur;
    cell.solution = solution[c];
    cell.value = puzzle[c];
    cell.rang = puzzle[c] != 0 ? kRangDonne : 1;
  }
  SimplifieGrille2(board, cellsLeft);
  Digits p{};
  for (int c = 0; c < kCellCount; ++c) {
    p[c] = static_cast<std::uint8_t>(board.Board.at(colOf(c), rowOf(c)).value);
  }
  return p;
}

Digits puzzleAsPlayed(const Digits& puzzle, const Digits& solution, int level) {
  return prefill(puzzle, solution, cellsLeftByGame(level));
}

Grade gradeAsPlayed(const Digits& puzzle, const Digits& solution, int level) {
  return grade(puzzleAsPlayed(puzzle, solution, level));
}

}  // namespace gridgen
