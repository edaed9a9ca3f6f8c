#include "playmodel/grid_record.h"

void boardFromRecord(GameBoard& board, const BinaryGrid& record, bool fresh) {
  board.sizeX = record.sizeX - 1;
  board.sizeY = record.sizeY - 1;
  board.sizeTotalX = record.sizeX + 1;
  board.sizeTotalY = record.sizeY + 1;
  if (fresh) board.createBoard();
  for (std::int32_t x = 0; x < record.sizeX; ++x)
    for (std::int32_t y = 0; y < record.sizeY; ++y) board.fillCell(x, y, record);
}

BinaryGrid recordFromBoard(const GameBoard& board) {
  BinaryGrid record;
  record.init(board.sizeTotalX, board.sizeTotalY);
  record.sizeX = board.sizeX + 1;
  record.sizeY = board.sizeY + 1;
  for (std::int32_t x = 0; x < board.sizeTotalX; ++x)
    for (std::int32_t y = 0; y < board.sizeTotalY; ++y) {
      if (!board.Board.contains(x, y)) continue;
      const CaseClass& cell = board.Board.at(x, y);
      record.laGrilleSuppositions.at(x, y) = static_cast<std::uint16_t>(cell.suppositions & 0xFFFF);
      record.laGrilleValeurs.at(x, y) = static_cast<std::uint8_t>(cell.value & 0xFF);
      record.laGrilleRang.at(x, y) = static_cast<std::uint8_t>(cell.rang & 0xFF);
      record.laGrilleSolution.at(x, y) = static_cast<std::uint8_t>(cell.solution & 0xFF);
    }
  return record;
}
