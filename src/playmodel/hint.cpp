/*
 * Records the undo step before revealing the solution, because `target` and `selected` may be the
 * same cell.
 */
#include "playmodel/hint.h"

#include "playmodel/undo.h"

PlayEffects writeHint(PlayModel& model, CoupleCase target, CoupleCase selected) {
  if (!model.Board.contains(target.x, target.y)) return {};
  PlayEffects effects = UndoAdd(model, selected);
  revealSolution(model.Board[target]);
  effects.redraw.push_back(target);
  return effects;
}
