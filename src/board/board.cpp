#include "board/board.h"

CaseBoard::CaseBoard(std::int32_t sizeTotalX, std::int32_t sizeTotalY)
    : extentX_(sizeTotalX > 0 ? sizeTotalX : 0), extentY_(sizeTotalY > 0 ? sizeTotalY : 0) {
  cells_.resize(static_cast<std::size_t>(extentX_) * static_cast<std::size_t>(extentY_));
  for (auto& cell : cells_) {
    cell = std::make_unique<CaseClass>();
    cell->type = etatCase::nonjouable;
  }
}

void GameBoard::createBoard() { Board = CaseBoard(sizeTotalX, sizeTotalY); }

bool GameBoard::fillCell(std::int32_t x, std::int32_t y, const BinaryGrid& grid) {
  if (!Board.contains(x, y) || !grid.laGrilleValeurs.contains(x, y) || !grid.laGrilleRang.contains(x, y) ||
      !grid.laGrilleSuppositions.contains(x, y) || !grid.laGrilleSolution.contains(x, y))
    return false;
  CaseClass& cell = Board.at(x, y);
  cell.type = etatCase::valeur;
  cell.solution = grid.laGrilleSolution.at(x, y);
  cell.value = grid.laGrilleValeurs.at(x, y);
  cell.rang = grid.laGrilleRang.at(x, y);
  cell.suppositions = grid.laGrilleSuppositions.at(x, y);
  cell.suppositionsRED = 0;
  cell.erreur = false;
  cell.couleur = colourForRank(cell);
  cell.modified = true;
  cell.affichage = cell.value == 0 ? 1 : 0;
  return true;
}
