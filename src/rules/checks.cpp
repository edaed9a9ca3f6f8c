#include "rules/checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "rules/board_facts.h"

namespace {

// A row, a column or a block: the cells x0 ≤ x < x1, y0 ≤ y < y1, walked
// column by column.
struct Unit {
  std::int32_t x0, x1, y0, y1;
};

// Rows, then columns, then the blocks that start inside the grid (cut at
// its edge).
template <class Visit>
void forEachUnit(const GameBoard& board, Visit visit) {
  const std::int32_t w = gridWidth(board);
  const std::int32_t h = gridHeight(board);
  for (std::int32_t y = 0; y < h; ++y) visit(Unit{0, w, y, y + 1});
  for (std::int32_t x = 0; x < w; ++x) visit(Unit{x, x + 1, 0, h});
  for (std::int32_t bx = 0; bx < w; bx += 3)
    for (std::int32_t by = 0; by < h; by += 3) visit(Unit{bx, std::min(bx + 3, w), by, std::min(by + 3, h)});
}

// Board is GameBoard or const GameBoard.
template <class Board, class Visit>
void forEachCellOf(Board& board, Unit u, Visit visit) {
  for (std::int32_t x = u.x0; x < u.x1; ++x)
    for (std::int32_t y = u.y0; y < u.y1; ++y) {
      auto& cell = board.Board.at(x, y);
      if (isPlayable(cell)) visit(cell);
    }
}

template <class Board, class Visit>
void forEachJudgedCell(Board& board, Visit visit) {
  forEachCellOf(board, Unit{0, gridWidth(board), 0, gridHeight(board)}, visit);
}

}  // namespace

std::int32_t CheckErrors(GameBoard& board, bool highlight) {
  std::int32_t count = 0;
  bool empty = true;
  forEachJudgedCell(board, [&](CaseClass& cell) {
    if (!holdsDigit(cell)) return;
    empty = false;
    if (cell.value == cell.solution) return;
    ++count;
    if (highlight) {
      cell.couleur = board.CouleurErreur;
      cell.modified = true;
      board.GridModified = true;
    }
  });
  return empty ? -1 : count;
}

void CheckIfErrors(GameBoard& board) {
  forEachJudgedCell(board, [](CaseClass& cell) { cell.erreur = false; });
  forEachUnit(board, [&](Unit u) {
    // The cell where each digit was last seen in this unit: a third copy
    // flags itself and the second, so every copy ends up flagged.
    std::array<CaseClass*, 10> lastSeen{};
    forEachCellOf(board, u, [&](CaseClass& cell) {
      if (!holdsDigit(cell)) return;
      CaseClass*& last = lastSeen[static_cast<std::size_t>(cell.value)];
      if (last != nullptr) {
        cell.erreur = true;
        last->erreur = true;
      }
      last = &cell;
    });
  });
}

bool CheckIndications(GameBoard& board) {
  forEachJudgedCell(board, [](CaseClass& cell) { cell.suppositionREDTemp = 0; });
  forEachUnit(board, [&](Unit u) {
    std::uint32_t placed = 0;
    forEachCellOf(board, u, [&](CaseClass& cell) { placed |= digitBit(cell.value); });
    forEachCellOf(board, u, [&](CaseClass& cell) { cell.suppositionREDTemp |= placed; });
  });
  bool visible = false;
  forEachJudgedCell(board, [&](CaseClass& cell) {
    if (cell.suppositionsRED != cell.suppositionREDTemp) {
      cell.suppositionsRED = cell.suppositionREDTemp;
      cell.modified = true;
      board.GridModified = true;
    }
    // Pencil marks under a shown digit are not drawn, so they cannot be red.
    if (cell.affichage == 1 && (cell.suppositions & cell.suppositionsRED) != 0) visible = true;
  });
  return visible;
}

bool CheckNumbers(GameBoard& board) {
  CheckIfErrors(board);
  return CheckIndications(board);
}

bool isGridComplete(const GameBoard& board) {
  bool any = false;
  bool complete = true;
  forEachJudgedCell(board, [&](const CaseClass& cell) {
    any = true;
    if (cell.erreur || !holdsDigit(cell)) complete = false;
  });
  return any && complete;
}

GridFinishedCheck CheckIfGridFinished(GameBoard& board) {
  GridFinishedCheck result;
  result.boutonCleanVisible = CheckNumbers(board);
  if (!isGridComplete(board)) return result;
  forEachJudgedCell(board, [](CaseClass& cell) { cell.erreur = true; });
  result.finished = true;
  return result;
}

bool errorBlinkHidesDigits(float totalTime) {
  // fmod keeps a huge or non-finite time away from an integer conversion.
  return std::fmod(std::floor(2.0 * static_cast<double>(totalTime)), 2.0) == 0.0;
}

std::string digitLabelText(const CaseClass& cell, float totalTime) {
  if (cell.erreur && errorBlinkHidesDigits(totalTime)) return {};
  return std::to_string(cell.value);
}
