#include "playmodel/undo.h"

namespace {

UndoClass snapshotOf(const PlayModel& model, CoupleCase at) {
  const CaseClass& cell = model.Board[at];
  return {at.x, at.y, cell.suppositions, cell.value};
}

}  // namespace

PlayEffects UndoAdd(PlayModel& model, CoupleCase at) { return UndoAddCells(model, {at}); }

PlayEffects UndoAddCells(PlayModel& model, const std::vector<CoupleCase>& cells) {
  PlayEffects effects;
  UndoStep step;
  for (CoupleCase at : cells)
    if (model.Board.contains(at.x, at.y)) step.push_back(snapshotOf(model, at));
  if (step.empty()) return effects;
  // The captions come back with the first step of a new history.
  effects.captions = model.UndoList.empty();
  model.UndoList.push_back(std::move(step));
  if (static_cast<std::int32_t>(model.UndoList.size()) > model.undoListSize) model.UndoList.pop_front();
  return effects;
}

void UndoAddSeveralInit(PlayModel& model) { model.undosList.clear(); }

void UndoAddSeveralAdd(PlayModel& model, CoupleCase at) {
  if (model.Board.contains(at.x, at.y)) model.undosList.push_back(snapshotOf(model, at));
}

void UndoAddSeveralEnd(PlayModel& model) {
  model.UndoList.push_back(std::move(model.undosList));
  model.undosList.clear();
}

PlayEffects undoLastStep(PlayModel& model, CoupleCase& selected, bool cursorLocked) {
  PlayEffects effects;
  effects.judge = true;
  if (model.UndoList.empty()) return effects;
  UndoStep step = std::move(model.UndoList.back());
  model.UndoList.pop_back();
  for (const UndoClass& snapshot : step) {
    CoupleCase at{snapshot.posX, snapshot.posY};
    if (!model.Board.contains(at.x, at.y)) continue;
    if (!cursorLocked) {
      // The cursor leaves the old cell and lands on the restored one.
      effects.redraw.push_back(selected);
      selected = at;
    } else if (!model.Board.contains(selected.x, selected.y)) {
      continue;
    }
    CaseClass& cell = model.Board[selected];
    cell.suppositions = snapshot.suppositions;
    cell.value = snapshot.valeur;
    cell.couleur = model.colourForRank(cell);
    cell.affichage = snapshot.valeur == 0 ? 1 : 0;
    effects.redraw.push_back(selected);
  }
  return effects;
}
