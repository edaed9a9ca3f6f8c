#include "rules/connected.h"

#include <algorithm>

#include "rules/board_facts.h"

void EnumereLesCasesConnectees(const GameBoard& board, std::int32_t posX, std::int32_t posY,
                               std::vector<CoupleCase>& ListeDesCasesConnectees) {
  if (!inGrid(board, posX, posY)) return;
  const std::int32_t w = gridWidth(board);
  const std::int32_t h = gridHeight(board);
  auto& list = ListeDesCasesConnectees;
  for (std::int32_t x = 0; x < w; ++x)
    if (x != posX) list.push_back({x, posY});
  for (std::int32_t y = 0; y < h; ++y)
    if (y != posY) list.push_back({posX, y});
  // The block's cells in the cell's own row or column are listed already.
  const std::int32_t bx = blockStart(posX);
  const std::int32_t by = blockStart(posY);
  for (std::int32_t x = bx; x < std::min(bx + 3, w); ++x)
    for (std::int32_t y = by; y < std::min(by + 3, h); ++y)
      if (x != posX && y != posY) list.push_back({x, y});
}

std::uint32_t ListPossibilities(const GameBoard& board, std::int32_t xCase, std::int32_t yCase) {
  if (xCase < 0 || yCase < 0 || xCase >= boardExtentX(board) || yCase >= boardExtentY(board)) return 0;
  const CaseClass& cell = board.Board.at(xCase, yCase);
  if (!isPlayable(cell)) return 0;
  if (holdsDigit(cell)) return digitBit(cell.value);
  std::vector<CoupleCase> connected;
  connected.reserve(20);
  EnumereLesCasesConnectees(board, xCase, yCase, connected);
  std::uint32_t taken = 0;
  for (CoupleCase p : connected) taken |= digitBit(board.Board[p].value);
  return taken ^ kAllDigits;
}

std::string possibilitiesText(std::uint32_t mask) {
  static constexpr char kCandidate[] = "<color=#42FFC7ff>";
  static constexpr char kOther[] = "<color=#7396b5ff>";
  std::string text;
  text.reserve(9 * (sizeof kCandidate - 1 + 1 + 8));
  for (std::int32_t d = 1; d <= 9; ++d) {
    text += (mask & digitBit(d)) != 0 ? kCandidate : kOther;
    text += static_cast<char>('0' + d);
    text += "</color>";
  }
  return text;
}
