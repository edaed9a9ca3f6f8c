#include "playmodel/entry.h"

#include "playmodel/undo.h"
#include "rules/board_facts.h"

namespace {

// The step recorded, the cell to redraw and the board to judge, before the
// caller changes the cell.
PlayEffects recordChange(PlayModel& model, CoupleCase at) {
  PlayEffects effects = UndoAdd(model, at);
  effects.redraw.push_back(at);
  effects.judge = true;
  return effects;
}

}  // namespace

bool takesEntry(const PlayModel& model, CoupleCase at) {
  // Givens refuse every entry.
  return model.Board.contains(at.x, at.y) && model.Board[at].rang != kRangDonne;
}

PlayEffects enterDigit(PlayModel& model, CoupleCase at, std::int32_t digit) {
  if (!isDigit(digit) || !takesEntry(model, at)) return {};
  PlayEffects effects = recordChange(model, at);
  writeDigit(model, at, digit);
  return effects;
}

void writeDigit(PlayModel& model, CoupleCase at, std::int32_t digit) {
  CaseClass& cell = model.Board[at];
  cell.affichage = 0;
  cell.value = digit;
  cell.couleur = model.CouleurNormale;
}

PlayEffects togglePencilMark(PlayModel& model, CoupleCase at, std::int32_t digit) {
  if (!isDigit(digit) || !takesEntry(model, at)) return {};
  PlayEffects effects = recordChange(model, at);
  model.Board[at].suppositions ^= digitBit(digit);
  return effects;
}

PlayEffects erase(PlayModel& model, CoupleCase at) {
  if (!takesEntry(model, at)) return {};
  CaseClass& cell = model.Board[at];
  if (cell.value == 0 && cell.suppositions == 0) return {};
  PlayEffects effects = recordChange(model, at);
  if (cell.affichage != 0) {
    cell.suppositions = 0;
  } else {
    // The pencil marks kept under the digit appear again.
    cell.affichage = 1;
    cell.value = 0;
    cell.couleur = model.CouleurNormale;
  }
  return effects;
}
