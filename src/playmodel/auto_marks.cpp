#include "playmodel/auto_marks.h"

#include "playmodel/entry.h"
#include "playmodel/undo.h"
#include "rules/board_facts.h"
#include "rules/connected.h"

PlayEffects fillCandidateMarks(PlayModel& model) {
  std::vector<CoupleCase> changed;
  std::vector<std::uint32_t> marks;
  for (std::int32_t x = 0; x < gridWidth(model); ++x)
    for (std::int32_t y = 0; y < gridHeight(model); ++y) {
      const CaseClass& cell = model.Board.at(x, y);
      if (!isPlayable(cell) || cell.value != 0) continue;
      const std::uint32_t candidates = ListPossibilities(model, x, y);
      if (cell.suppositions == candidates) continue;
      changed.push_back({x, y});
      marks.push_back(candidates);
    }
  PlayEffects effects;
  if (changed.empty()) return effects;
  effects = UndoAddCells(model, changed);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    CaseClass& cell = model.Board[changed[i]];
    cell.suppositions = marks[i];
    cell.affichage = 1;
  }
  effects.redraw = std::move(changed);
  effects.judge = true;
  return effects;
}

bool makesDuplicate(const GameBoard& board, CoupleCase at, std::int32_t digit) {
  if (!isDigit(digit)) return false;
  std::vector<CoupleCase> connected;
  EnumereLesCasesConnectees(board, at.x, at.y, connected);
  for (CoupleCase c : connected)
    if (board.Board[c].value == digit) return true;
  return false;
}

std::vector<CoupleCase> marksClearedBy(const GameBoard& board, CoupleCase at, std::int32_t digit) {
  // As takesEntry has it: on the board and not a given.
  auto takesEntry = [&board](CoupleCase c) {
    return board.Board.contains(c.x, c.y) && board.Board[c].rang != kRangDonne;
  };
  std::vector<CoupleCase> cleared;
  if (!isDigit(digit) || !takesEntry(at) || makesDuplicate(board, at, digit)) return cleared;
  std::vector<CoupleCase> connected;
  EnumereLesCasesConnectees(board, at.x, at.y, connected);
  for (CoupleCase c : connected)
    if (takesEntry(c) && isPlayable(board.Board[c]) && (board.Board[c].suppositions & digitBit(digit)) != 0)
      cleared.push_back(c);
  return cleared;
}

PlayEffects enterDigitClearingMarks(PlayModel& model, CoupleCase at, std::int32_t digit) {
  std::vector<CoupleCase> cleared = marksClearedBy(model, at, digit);
  if (cleared.empty()) return enterDigit(model, at, digit);
  std::vector<CoupleCase> cells = cleared;
  cells.push_back(at);
  PlayEffects effects = UndoAddCells(model, cells);
  for (CoupleCase c : cleared) model.Board[c].suppositions &= ~digitBit(digit);
  writeDigit(model, at, digit);
  effects.redraw = std::move(cells);
  effects.judge = true;
  return effects;
}

PlayEffects placeDigit(PlayModel& model, CoupleCase at, std::int32_t digit, bool autoMarks) {
  return autoMarks ? enterDigitClearingMarks(model, at, digit) : enterDigit(model, at, digit);
}
