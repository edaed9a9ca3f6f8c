// What the player does on the board: select, enter digits and pencil marks,
// erase, undo; and the checks that follow each action.

#include <cmath>

#include "board/time_to_string.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "playmodel/entry.h"
#include "playmodel/undo.h"
#include "rules/checks.h"

void MainScene::apply(const PlayEffects& effects) {
  for (CoupleCase c : effects.redraw)
    if (Board.contains(c.x, c.y)) Board[c].modified = true;
  if (!effects.redraw.empty()) GridModified = true;
  if (effects.captions) AfficheLesSubtitles("ALL");
  if (effects.judge) {
    UpdateHelpZone();
    CheckIfGridFinished();
  }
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
  // A complete board stays complete while its box is up, and every later
  // check would find it so: the end of the grid starts once.
  if (!gridFinishing_) {
    gridFinishing_ = true;
    GridFinishedAction();
  }
  return true;
}

void MainScene::clignotteErreur() {
  if (!ready()) return;
  for (std::int32_t x = 0; x < sizeTotalX - 1; ++x)
    for (std::int32_t y = 0; y < sizeTotalY - 1; ++y) {
      const CaseClass& cell = Board.at(x, y);
      const CellView* view = boardView.cell(x, y);
      if (cell.type == etatCase::valeur && view && view->CaseVide_Value)
        view->CaseVide_Value->setText(digitLabelText(cell, totalTime));
    }
}

// ---- Selection -------------------------------------------------------------

void MainScene::CaseCliquee(platform::CellPosition p) {
  if (!ready() || !Board.contains(p.x, p.y)) return;
  if (Board.at(p.x, p.y).type == etatCase::valeur) ChangeSelection({p.x, p.y});
}

void MainScene::DeplaceLaSelection(platform::IntPair step) {
  if (!ready() || (step.first == 0 && step.second == 0)) return;
  // One playable cell on in that direction, passing over cells that take no
  // entry; at the board's edge the selection stays.
  for (int x = Selected.x + step.first, y = Selected.y + step.second; Board.contains(x, y);
       x += step.first, y += step.second) {
    if (Board.at(x, y).type != etatCase::valeur) continue;
    ChangeSelection({x, y});
    return;
  }
}

void MainScene::CaseMaintenue(platform::CellPosition p) {
  // A long press is the same as a press: the selection came with it.
  lastHeldCell = {p.x, p.y};
  ++holdCount;
}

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
  UpdateHelpZone();
  GridModified = true;
}

CoupleCase MainScene::SelectFirstCell() {
  GridModified = true;
  UpdateHelpZone();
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
// Input before the cell widgets exist has nothing to act on. The board was
// judged after the previous change, so each entry judges the new state alone.

bool MainScene::commandBarShown() const { return !PanelCommandBas || PanelCommandBas->activeInHierarchy(); }

bool MainScene::digitKeysShown() const {
  if (commandBarShown()) return true;
  // While the command bar is away, the tutorial's card may offer its own keys.
  for (const platform::Widget* panel : PanelList) {
    if (!panel || !panel->activeInHierarchy()) continue;
    for (const auto& child : panel->children())
      if (child->name() == "Clavier" && child->activeInHierarchy()) return true;
  }
  return false;
}

// A digit, a pencil mark, the eraser and undo come from controls a player can
// press; the keyboard's keys reach these handlers too, so a control that is
// not shown refuses them as a touch would find nothing to press.
void MainScene::ClavierValeurClique(std::int32_t v) {
  if (!ready() || !digitKeysShown() || !takesEntry(*this, Selected)) return;
  // The tutorial hears of the digit first; it is written all the same.
  if (tutorialInProgress()) DidacticielChiffreAppuye(v);
  apply(enterDigit(*this, Selected, v));
}

void MainScene::ClavierSuppositionClique(std::int32_t v) {
  if (ready() && commandBarShown()) apply(togglePencilMark(*this, Selected, v));
}

void MainScene::AppuisBoutonGomme(std::int32_t) {
  if (ready() && commandBarShown()) apply(erase(*this, Selected));
}

// ---- Undo ------------------------------------------------------------------

void MainScene::UndoAdd() { apply(pushUndo(*this, Selected)); }

void MainScene::UndoAddSeveralInit() { beginUndoGroup(*this); }

void MainScene::UndoAddSeveralAdd(CoupleCase position) { addToUndoGroup(*this, position); }

void MainScene::UndoAddSeveralEnd() { endUndoGroup(*this); }

void MainScene::AppuisBoutonUndo(std::int32_t) {
  if (!ready() || !commandBarShown()) return;
  if (curseurBloque && !UndoList.empty())
    platform::Log::info("the cursor is locked: undo writes into the selected cell");
  GridModified = true;
  apply(undoLastStep(*this, Selected, curseurBloque));
}
