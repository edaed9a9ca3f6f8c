// What the player does on the board: select, enter digits and pencil marks,
// erase, undo; and the checks that follow each action.

#include <cmath>

#include "board/time_to_string.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "playmodel/auto_marks.h"
#include "playmodel/entry.h"
#include "playmodel/undo.h"
#include "rules/checks.h"

void MainScene::apply(const PlayEffects& effects) {
  for (CoupleCase c : effects.redraw)
    if (model.Board.contains(c.x, c.y)) model.Board[c].modified = true;
  if (!effects.redraw.empty()) model.GridModified = true;
  if (effects.captions) AfficheLesSubtitles("ALL");
  // Every change of the board shows at once in the help zone: the selected
  // cell's candidates and the cells its digit blocks.
  if (!effects.redraw.empty() || effects.judge) UpdateHelpZone();
  if (effects.judge) CheckIfGridFinished();
}

// ---- Checks ----------------------------------------------------------------

void MainScene::CheckNumbers() {
  bool cleanVisible = ::CheckNumbers(model);
  if (ui_.ButtonClean) ui_.ButtonClean->setActive(cleanVisible);
}

bool MainScene::CheckIfGridFinished() {
  if (!ready()) return false;
  GridFinishedCheck check = ::CheckIfGridFinished(model);
  if (ui_.ButtonClean) ui_.ButtonClean->setActive(check.boutonCleanVisible);
  if (!check.finished) return false;
  if (ui_.TimeDisplay)
    ui_.TimeDisplay->setText(TimeToString::ConvertTimeToString(std::floor(timeElapsedSinceStartOfTheGrid)));
  timerInPause = true;
  // A complete board stays complete while its box is up, and every later
  // check would find it so: the end of the grid starts once.
  if (phase_ != PlayPhase::Finishing) {
    advance(PhaseEvent::GridCompleted);
    GridFinishedAction();
  }
  return true;
}

void MainScene::clignotteErreur() {
  if (!ready()) return;
  const bool blink = errorsBlink(assists_, gridFinishing());
  for (std::int32_t x = 0; x < model.sizeTotalX - 1; ++x)
    for (std::int32_t y = 0; y < model.sizeTotalY - 1; ++y) {
      const CaseClass& cell = model.Board.at(x, y);
      const CellView* view = boardView.cell(x, y);
      if (cell.type == etatCase::valeur && view && view->CaseVide_Value)
        view->CaseVide_Value->setText(digitLabel(cell, totalTime, blink));
    }
}

// ---- Selection -------------------------------------------------------------

void MainScene::CaseCliquee(platform::CellPosition p) {
  if (!ready() || !model.Board.contains(p.x, p.y)) return;
  if (model.Board.at(p.x, p.y).type != etatCase::valeur) return;
  ChangeSelection({p.x, p.y});
  // With a key locked, the touched cell takes it once it is selected.
  if (screen.lockedKey.locked && screen.Selected == CoupleCase{p.x, p.y}) entreLaToucheBloquee();
}

void MainScene::DeplaceLaSelection(platform::IntPair step) {
  if (!ready() || (step.first == 0 && step.second == 0)) return;
  // One playable cell on in that direction, passing over cells that take no
  // entry; at the board's edge the selection stays.
  for (int x = screen.Selected.x + step.first, y = screen.Selected.y + step.second; model.Board.contains(x, y);
       x += step.first, y += step.second) {
    if (model.Board.at(x, y).type != etatCase::valeur) continue;
    ChangeSelection({x, y});
    return;
  }
}

void MainScene::CaseMaintenue(platform::CellPosition p) {
  // A long press is the same as a press: the selection came with it.
  screen.lastHeldCell = {p.x, p.y};
  ++screen.holdCount;
}

void MainScene::ChangeSelection(CoupleCase c) {
  if (screen.curseurBloque) {
    platform::Log::info("the cursor is locked: the selection stays");
    return;
  }
  ChangeSelectionForce(c);
}

void MainScene::ChangeSelectionForce(CoupleCase c) {
  if (!ready() || !model.Board.contains(c.x, c.y)) return;
  model.Board[screen.Selected].modified = true;
  if (!(c == screen.Selected)) screen.lastDigitKey = 0;
  screen.Selected = c;
  model.Board[screen.Selected].modified = true;
  CheckIfGridFinished();
  UpdateHelpZone();
  model.GridModified = true;
}

CoupleCase MainScene::SelectFirstCell() {
  model.GridModified = true;
  UpdateHelpZone();
  for (std::int32_t y = 0; y < model.sizeTotalY; ++y)
    for (std::int32_t x = 0; x < model.sizeTotalX; ++x)
      if (model.Board.contains(x, y) && model.Board.at(x, y).value == 0) return {x, y};
  platform::Log::info("no empty cell on the board");
  return {0, 0};
}

void MainScene::CreateFirstCell() {
  screen.Selected = SelectFirstCell();
  ChangeSelection(screen.Selected);
}

void MainScene::effaceLeCurseur() { ChangeSelectionForce({0, 0}); }

// ---- Entry -----------------------------------------------------------------
// Input before the board is set up has nothing to act on. The board was
// judged after the previous change, so each entry judges the new state alone.

bool MainScene::commandBarShown() const { return !ui_.PanelCommandBas || ui_.PanelCommandBas->activeInHierarchy(); }

bool MainScene::digitKeysShown() const {
  if (commandBarShown()) return true;
  // While the command bar is away, the tutorial's card may offer its own keys.
  for (const platform::Widget* panel : ui_.PanelList) {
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
  if (!keyTakenByLock(KeyRow::Digits, v)) EntreLeChiffre(v);
}

void MainScene::ClavierSuppositionClique(std::int32_t v) {
  if (!keyTakenByLock(KeyRow::PencilMarks, v)) EntreLaSupposition(v);
}

void MainScene::EntreLeChiffre(std::int32_t v) {
  if (!ready() || !digitKeysShown()) return;
  // A press puts its digit in focus, even on a cell that takes no entry.
  noteDigitKey(v);
  if (!takesEntry(model, screen.Selected)) return;
  // The tutorial hears of the digit first; it is written all the same.
  if (tutorialInProgress()) DidacticielChiffreAppuye(v);
  apply(placeDigit(model, screen.Selected, v, autoMarksOn()));
}

void MainScene::EntreLaSupposition(std::int32_t v) {
  if (!ready() || !commandBarShown()) return;
  noteDigitKey(v);
  apply(togglePencilMark(model, screen.Selected, v));
}

void MainScene::AppuisBoutonGomme(std::int32_t) {
  if (!ready() || !commandBarShown()) return;
  noteDigitKey(0);
  apply(erase(model, screen.Selected));
}

// ---- Undo ------------------------------------------------------------------

void MainScene::AppuisBoutonUndo(std::int32_t) {
  if (!ready() || !commandBarShown()) return;
  if (screen.curseurBloque && !model.UndoList.empty())
    platform::Log::info("the cursor is locked: undo writes into the selected cell");
  model.GridModified = true;
  apply(undoLastStep(model, screen.Selected, screen.curseurBloque));
}
