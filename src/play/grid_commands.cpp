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

void MainScene::AppuisBoutonReset(std::int32_t) {
  if (RunState* app = run()) app->TimeInMainScene = 0;
  GridModified = true;
  UpdateHelpZone();
  askBox(text("^ResetGrid"), text("^ResetGridSubTitle"), {text("^YES"), text("^NO"), text("^HELP_ZONE_TITLE")},
         &MainScene::MessageBoxCallbackAffacerGrille);
}

void MainScene::MessageBoxCallbackAffacerGrille(const std::string& answer) {
  blockInteractions(false);
  if (answer == text("^YES")) {
    RunState* app = run();
    analytics().AnalyticsAvancementGrilleFlurry("ResetGrid", timeElapsedSinceStartOfTheGrid,
                                                 app ? app->TimeInMainScene : 0.0f);
    ResetGrid();
    GridModified = true;
    UndoList.clear();
  } else if (answer == text("^HELP_ZONE_TITLE")) {
    DisplayMenuAide();
  }
}

void MainScene::ResetGrid() {
  if (ready()) apply(resetGrid(*this));
}

void MainScene::ClearGrid() {
  if (!ready()) return;
  apply(clearGrid(*this));
  UpdateHelpZone();
}

void MainScene::AppuisBoutonQuit(std::int32_t) {
  if (RunState* app = run()) app->TimeInMainScene = 0;
  GridModified = true;
  UpdateHelpZone();
  askBox(text("^QuitGrid"), text("^QuitGridSubTitle"), {text("^YES"), text("^NO"), text("^HELP_ZONE_TITLE")},
         &MainScene::MessageBoxCallbackQuitGrille);
}

void MainScene::MessageBoxCallbackQuitGrille(const std::string& answer) {
  blockInteractions(false);
  if (answer == text("^YES")) {
    RunState* app = run();
    analytics().AnalyticsAvancementGrilleFlurry("QuitGrid", timeElapsedSinceStartOfTheGrid,
                                                 app ? app->TimeInMainScene : 0.0f);
    if (app) app->TimeInMainScene = 0;
    GridModified = true;
    SaveBinaryGrid(false);
    savedForGood_ = true;
    if (app && app->GrilleDidacticiel != 0)
      BackToMainMenu();
    else
      ReturnToGridPicker();
  } else if (answer == text("^HELP_ZONE_TITLE")) {
    DisplayMenuAide();
  }
}
