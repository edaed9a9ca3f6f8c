// What the player does on the board: select, enter digits and pencil marks,
// erase, undo; and the checks that follow each action.

#include <cmath>

#include "board/time_to_string.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "rules/checks.h"

namespace {
constexpr std::int32_t kGiven = 99;
}

void MainScene::applyCellColourByRank(CaseClass& cell) const {
  cell.couleur = cell.rang == kGiven ? CouleurCaseFixe : CouleurNormale;
}

// ---- Checks ----------------------------------------------------------------

void MainScene::CheckNumbers() {
  bool cleanVisible = ::CheckNumbers(*this);
  if (ButtonClean) ButtonClean->setActive(cleanVisible);
}

bool MainScene::CheckIfGridFinished() {
  if (!ready()) return false;
  GridFinishedCheck check = ::CheckIfGridFinished(*this);
  if (ButtonClean) ButtonClean->setActive(check.boutonCleanVisible);
  if (!check.finished) return false;
  if (TimeDisplay) TimeDisplay->setText(TimeToString::ConvertTimeToString(std::floor(timeElapsedSinceStartOfTheGrid)));
  timerInPause = true;
  return true;
}

void MainScene::clignotteErreur() {
  if (!ready()) return;
  for (std::int32_t x = 0; x < sizeTotalX - 1; ++x)
    for (std::int32_t y = 0; y < sizeTotalY - 1; ++y) {
      CaseClass& cell = Board.at(x, y);
      if (cell.type == etatCase::valeur && cell.CaseVide_Value) cell.CaseVide_Value->setText(digitLabelText(cell, totalTime));
    }
}

// ---- Selection -------------------------------------------------------------

void MainScene::CaseCliquee(platform::CellPosition p) {
  if (!ready() || !Board.contains(p.x, p.y)) return;
  if (Board.at(p.x, p.y).type == etatCase::valeur) ChangeSelection({p.x, p.y});
}

void MainScene::CaseMaintenue(platform::CellPosition) {}

void MainScene::ChangeSelection(CoupleCase c) {
  if (curseurBloque) {
    platform::Log::info("the cursor is locked: the selection stays");
    return;
  }
  ChangeSelectionForce(c);
}

void MainScene::ChangeSelectionForce(CoupleCase c) {
  if (!ready() || !Board.contains(c.x, c.y)) return;
  Board[Selected].modified = true;
  Selected = c;
  Board[Selected].modified = true;
  CheckIfGridFinished();
  GridModified = true;
}

CoupleCase MainScene::SelectFirstCell() {
  GridModified = true;
  for (std::int32_t y = 0; y < sizeTotalY; ++y)
    for (std::int32_t x = 0; x < sizeTotalX; ++x)
      if (Board.contains(x, y) && Board.at(x, y).value == 0) return {x, y};
  platform::Log::info("no empty cell on the board");
  return {0, 0};
}

void MainScene::CreateFirstCell() {
  Selected = SelectFirstCell();
  ChangeSelection(Selected);
}

void MainScene::effaceLeCurseur() { ChangeSelectionForce({0, 0}); }

// ---- Entry -----------------------------------------------------------------

CaseClass* MainScene::cellForEntry() {
  // Input before the cell widgets exist has nothing to act on; givens refuse
  // every entry.
  if (!ready() || !Board.contains(Selected.x, Selected.y)) return nullptr;
  CaseClass& cell = Board[Selected];
  return cell.rang == kGiven ? nullptr : &cell;
}

void MainScene::ClavierValeurClique(std::int32_t v) {
  CaseClass* target = v >= 1 && v <= 9 ? cellForEntry() : nullptr;
  if (!target) return;
  CaseClass& cell = *target;
  GridModified = true;
  UndoAdd();
  CheckIfGridFinished();
  cell.affichage = 0;
  cell.value = v;
  cell.modified = true;
  cell.couleur = CouleurNormale;
  CheckIfGridFinished();
}

void MainScene::ClavierSuppositionClique(std::int32_t v) {
  CaseClass* target = v >= 1 && v <= 9 ? cellForEntry() : nullptr;
  if (!target) return;
  CaseClass& cell = *target;
  GridModified = true;
  UndoAdd();
  CheckIfGridFinished();
  cell.suppositions ^= 1u << (v - 1);
  cell.modified = true;
  CheckIfGridFinished();
}

void MainScene::AppuisBoutonGomme(std::int32_t) {
  CaseClass* target = cellForEntry();
  if (!target || (target->value == 0 && target->suppositions == 0)) return;
  CaseClass& cell = *target;
  GridModified = true;
  UndoAdd();
  CheckIfGridFinished();
  if (cell.affichage != 0) {
    cell.suppositions = 0;
    cell.modified = true;
  } else {
    // The pencil marks kept under the digit appear again.
    cell.affichage = 1;
    cell.value = 0;
    cell.modified = true;
    cell.couleur = CouleurNormale;
  }
  CheckIfGridFinished();
}

// ---- Undo ------------------------------------------------------------------

void MainScene::UndoAdd() {
  const CaseClass& cell = Board[Selected];
  UndoClass snapshot{Selected.x, Selected.y, cell.suppositions, cell.value};
  if (UndoList.empty()) AfficheLesSubtitles("ALL");
  UndoList.push_back({snapshot});
  if (static_cast<std::int32_t>(UndoList.size()) > undoListSize) UndoList.pop_front();
}

void MainScene::UndoAddSeveralInit() { undosList.clear(); }

void MainScene::UndoAddSeveralAdd(CoupleCase position) {
  if (!Board.contains(position.x, position.y)) return;
  const CaseClass& cell = Board[position];
  undosList.push_back({position.x, position.y, cell.suppositions, cell.value});
}

void MainScene::UndoAddSeveralEnd() { UndoList.push_back(std::move(undosList)), undosList.clear(); }

void MainScene::AppuisBoutonUndo(std::int32_t) {
  if (!ready()) return;
  GridModified = true;
  if (!UndoList.empty()) {
    UndoStep step = std::move(UndoList.back());
    UndoList.pop_back();
    for (const UndoClass& snapshot : step) {
      if (!Board.contains(snapshot.posX, snapshot.posY)) continue;
      ChangeSelection({snapshot.posX, snapshot.posY});
      CaseClass& cell = Board[Selected];
      cell.suppositions = snapshot.suppositions;
      cell.value = snapshot.valeur;
      cell.modified = true;
      applyCellColourByRank(cell);
      cell.affichage = snapshot.valeur == 0 ? 1 : 0;
      GridModified = true;
      CheckIfGridFinished();
    }
  }
  CheckIfGridFinished();
}
