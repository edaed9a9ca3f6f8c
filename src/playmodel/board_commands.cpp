#include "playmodel/board_commands.h"

#include "playmodel/undo.h"
#include "rules/board_facts.h"

namespace {

// Walks the playable cells of the grid proper column by column and changes
// those `picked` chooses, each recorded in one grouped undo step opened at
// the first of them. Nothing is recorded when none is picked.
template <class Picked, class Change>
PlayEffects changeAsOneStep(PlayModel& model, Picked picked, Change change) {
  PlayEffects effects;
  for (std::int32_t x = 0; x < gridWidth(model); ++x)
    for (std::int32_t y = 0; y < gridHeight(model); ++y) {
      CaseClass& cell = model.Board.at(x, y);
      if (!isPlayable(cell) || !picked(cell)) continue;
      if (effects.redraw.empty()) UndoAddSeveralInit(model);
      UndoAddSeveralAdd(model, {x, y});
      change(cell);
      cell.modified = true;
      effects.redraw.push_back({x, y});
    }
  if (!effects.redraw.empty()) UndoAddSeveralEnd(model);
  return effects;
}

}  // namespace

PlayEffects clearPencilMarks(PlayModel& model) {
  return changeAsOneStep(
      model, [](const CaseClass& c) { return c.suppositions != 0; },
      [](CaseClass& c) {
        c.suppositions = 0;
        c.suppositionsRED = 0;
      });
}

PlayEffects removeRedPencilMarks(PlayModel& model) {
  return changeAsOneStep(
      model, [](const CaseClass& c) { return c.suppositionsRED != 0; },
      [](CaseClass& c) {
        c.suppositions &= ~c.suppositionsRED;
        c.suppositionsRED = 0;
      });
}

PlayEffects resetGrid(PlayModel& model) {
  PlayEffects effects;
  for (std::int32_t x = 0; x < boardExtentX(model) - 1; ++x)
    for (std::int32_t y = 0; y < boardExtentY(model) - 1; ++y) {
      CaseClass& cell = model.Board.at(x, y);
      cell.value = cell.rang == kRangDonne ? cell.solution : 0;
      cell.suppositions = 0;
      cell.suppositionsRED = 0;
      cell.erreur = false;
      cell.couleur = model.colourForRank(cell);
      cell.modified = true;
      cell.affichage = cell.value == 0 ? 1 : 0;
      effects.redraw.push_back({x, y});
    }
  return effects;
}

PlayEffects clearGrid(PlayModel& model) {
  PlayEffects effects;
  for (std::int32_t x = 0; x < boardExtentX(model); ++x)
    for (std::int32_t y = 0; y < boardExtentY(model); ++y) {
      CaseClass& cell = model.Board.at(x, y);
      cell.modified = true;
      if (isPlayable(cell)) {
        cell.value = 0;
        cell.suppositions = 0;
        cell.affichage = 1;
      }
      effects.redraw.push_back({x, y});
    }
  return effects;
}
