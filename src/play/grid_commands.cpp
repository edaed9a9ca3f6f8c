// The board-wide commands of the play screen: reset and quit, each after a
// question whose third answer opens the help menu, and the tutorial's clear.

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/text_table.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "playmodel/board_commands.h"
#include "reporting/analytics.h"

void MainScene::askYesNoOrHelp(const char* titleKey, const char* textKey,
                               void (MainScene::*answer)(const std::string&)) {
  if (RunState* app = run()) app->TimeInMainScene = 0;
  model.GridModified = true;
  UpdateHelpZone();
  // The answer comes back as the text of the chosen button, so the callbacks compare it with
  // text() of these same keys.
  askBox(text(titleKey), text(textKey), {text("^YES"), text("^NO"), text("^HELP_ZONE_TITLE")}, answer);
}

void MainScene::reportGridProgress(const char* status) {
  RunState* app = run();
  analytics().AnalyticsAvancementGrilleFlurry(status, timeElapsedSinceStartOfTheGrid,
                                              app ? app->TimeInMainScene : 0.0f);
}

void MainScene::AppuisBoutonReset(std::int32_t) {
  askYesNoOrHelp("^ResetGrid", "^ResetGridSubTitle", &MainScene::MessageBoxCallbackAffacerGrille);
}

// Interactions are released first, whatever the answer; a "no" does nothing more.
void MainScene::MessageBoxCallbackAffacerGrille(const std::string& answer) {
  blockInteractions(false);
  if (answer == text("^YES")) {
    reportGridProgress("ResetGrid");
    ResetGrid();
    model.GridModified = true;
    // Emptied after the reset, so no step from before it can be undone on the reset board.
    model.UndoList.clear();
  } else if (answer == text("^HELP_ZONE_TITLE")) {
    DisplayMenuAide();
  }
}

// Also run when a finished grid is put back to its givens. The free resetGrid changes the model,
// and apply takes what it returns.
void MainScene::ResetGrid() {
  if (ready()) apply(resetGrid(model));
}

void MainScene::ClearGrid() {
  if (!ready()) return;
  apply(clearGrid(model));
  // The help zone describes the selected cell, whose possibilities the clearing may have changed.
  UpdateHelpZone();
}

void MainScene::AppuisBoutonQuit(std::int32_t) {
  // Leaving the tutorial keeps nothing: its question says where it starts again.
  RunState* app = run();
  // Without a run state the grid counts as an ordinary one.
  const bool tutorial = app && app->GrilleDidacticiel != etatTutoriel::NotStarted;
  askYesNoOrHelp("^QuitGrid", tutorial ? "^QuitTutoSubTitle" : "^QuitGridSubTitle",
                 &MainScene::MessageBoxCallbackQuitGrille);
}

void MainScene::MessageBoxCallbackQuitGrille(const std::string& answer) {
  blockInteractions(false);
  if (answer == text("^YES")) {
    // The report reads TimeInMainScene, so it has to come before the zeroing below.
    reportGridProgress("QuitGrid");
    RunState* app = run();
    if (app) app->TimeInMainScene = 0;
    model.GridModified = true;
    // Stored as unfinished, with its elapsed time, before the phase moves on. During the tutorial
    // this call writes nothing.
    SaveBinaryGrid(false);
    advance(PhaseEvent::SavedForGood);
    if (app && app->GrilleDidacticiel != etatTutoriel::NotStarted)
      BackToMainMenu();
    else
      ReturnToGridPicker();
  } else if (answer == text("^HELP_ZONE_TITLE")) {
    DisplayMenuAide();
  }
}
