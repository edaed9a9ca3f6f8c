#include "playmodel/board_assists.h"

#include "rules/board_facts.h"
#include "rules/checks.h"

BoardLook::BoardLook(std::int32_t extentX, std::int32_t extentY)
    : extentX_(extentX > 0 ? extentX : 0),
      extentY_(extentY > 0 ? extentY : 0),
      cells_(static_cast<std::size_t>(extentX_) * static_cast<std::size_t>(extentY_)) {}

const CellAssist& BoardLook::at(std::int32_t x, std::int32_t y) const {
  static const CellAssist kNothing;
  if (x < 0 || y < 0 || x >= extentX_ || y >= extentY_) return kNothing;
  return cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y)];
}

CellAssist& BoardLook::cell(std::int32_t x, std::int32_t y) {
  return cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y)];
}

namespace {

// A cell showing its digit, not its pencil marks.
bool showsDigit(const CaseClass& cell) { return cell.affichage == 0 && holdsDigit(cell); }

// A cell showing its pencil marks.
bool showsMarks(const CaseClass& cell) { return cell.affichage == 1; }

}  // namespace

std::int32_t digitInFocus(const GameBoard& board, CoupleCase selected, std::int32_t lastKey) {
  if (inGrid(board, selected.x, selected.y)) {
    const CaseClass& cell = board.Board[selected];
    if (isPlayable(cell) && showsDigit(cell)) return cell.value;
  }
  return isDigit(lastKey) ? lastKey : 0;
}

bool sharesArea(CoupleCase a, CoupleCase b) {
  return a.x == b.x || a.y == b.y || (blockStart(a.x) == blockStart(b.x) && blockStart(a.y) == blockStart(b.y));
}

BoardLook boardLook(const GameBoard& board, CoupleCase selected, std::int32_t focus, const BoardAssists& assists,
                    bool finishing) {
  BoardLook look(board.Board.extentX(), board.Board.extentY());
  const bool selectionInGrid = inGrid(board, selected.x, selected.y) && isPlayable(board.Board[selected]);
  const std::uint32_t focusBit = assists.sameDigit ? digitBit(focus) : 0u;
  for (std::int32_t x = 0; x < gridWidth(board); ++x)
    for (std::int32_t y = 0; y < gridHeight(board); ++y) {
      const CaseClass& cell = board.Board.at(x, y);
      if (!isPlayable(cell)) continue;
      const CoupleCase at{x, y};
      const bool selectedHere = at == selected;
      CellAssist& a = look.cell(x, y);
      a.areaTint = assists.highlightArea && selectionInGrid && !selectedHere && sharesArea(at, selected);
      if (showsDigit(cell)) {
        a.sameDigit = focusBit != 0 && !selectedHere && digitBit(cell.value) == focusBit;
        if (assists.steadyErrors) {
          // A duplicate stays red; a digit the fix turned red is red already.
          a.redDigit = cell.erreur && !finishing;
          a.underlinedDigit = a.redDigit || cell.couleur == board.CouleurErreur;
        }
      } else if (showsMarks(cell)) {
        a.focusMarks = cell.suppositions & focusBit;
        if (assists.steadyErrors) a.underlinedMarks = cell.suppositions & cell.suppositionsRED & kAllDigits;
      }
    }
  return look;
}

bool errorsBlink(const BoardAssists& assists, bool finishing) { return !assists.steadyErrors || finishing; }

std::string digitLabel(const CaseClass& cell, float totalTime, bool blink) {
  return blink ? digitLabelText(cell, totalTime) : std::to_string(cell.value);
}

std::array<std::int32_t, 9> digitsLeft(const GameBoard& board) {
  std::array<std::int32_t, 9> left;
  left.fill(9);
  for (std::int32_t x = 0; x < gridWidth(board); ++x)
    for (std::int32_t y = 0; y < gridHeight(board); ++y) {
      const CaseClass& cell = board.Board.at(x, y);
      if (isPlayable(cell) && showsDigit(cell)) {
        std::int32_t& n = left[static_cast<std::size_t>(cell.value - 1)];
        if (n > 0) --n;
      }
    }
  return left;
}

DigitKeyLook digitKeyLook(std::int32_t left) {
  if (left < 0) left = 0;
  return {std::to_string(left), left == 0};
}
