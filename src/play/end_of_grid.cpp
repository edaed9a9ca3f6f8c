// The end of a grid and the rewards around it: the congratulation box, the
// best time, the grid stored back as a fresh finished attempt, the way out
// (tutorial, rating request or grid picker); the coin readouts, the daily
// bonus and the rating request.

#include "progress/end_of_grid.h"
#include "base/saturating.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"
#include "platform/text_table.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "playmodel/board_commands.h"
#include "playmodel/grid_record.h"
#include "progress/coins.h"
#include "progress/daily_bonus.h"
#include "progress/rating.h"
#include "reporting/analytics.h"
#include "rules/simplify.h"

using platform::Log;

void MainScene::GridFinishedAction() {
  model.GridModified = true;
  UpdateHelpZone();
  reportGridProgress("Finished");
  if (RunState* app = run()) app->TimeInMainScene = 0;
  countWonGrid(engine().prefs());
  std::string message = congratulationText(text("^TEXTE_BRAVO1"), timeElapsedSinceStartOfTheGrid);
  // Without a box the grid stays finished on screen, its clock stopped.
  askBox(text("^TITRE_BRAVO"), message, {text("^CONTINUE")}, &MainScene::MessageBoxCallbackGrilleFinie);
}

void MainScene::MessageBoxCallbackGrilleFinie(const std::string&) {
  blockInteractions(false);
  // The board goes back to its givens and loses its error flags, which ends
  // the blinking; the grid is stored as a fresh attempt that keeps its best.
  ResetGrid();
  BestTimeForTheGrid = bestTimeAfterFinish(BestTimeForTheGrid, timeElapsedSinceStartOfTheGrid);
  timeElapsedSinceStartOfTheGrid = 0;
  RunState* app = run();
  SimplifieLaGrille(model, app ? app->DernierNiveauJoue : LevelOfTheGame);
  SaveBinaryGrid(true);
  // The board the tutorial handed over goes back to the title.
  if (app && app->GrilleDidacticiel == etatTutoriel::Ended) {
    advance(PhaseEvent::SavedForGood);
    BackToMainMenu();
    return;
  }
  if (ratingRequestDue(engine().prefs(), app ? app->ratingThresholds() : RatingThresholds{})) {
    // The rating box leads to the grid picker.
    advance(PhaseEvent::SavedForGood);
    RequestFeedback();
    return;
  }
  advance(PhaseEvent::SavedForGood);
  ReturnToGridPicker();
}

void MainScene::saveFinishedAttempt() {
  RunState* app = run();
  // On a board of its own: the one on screen stays complete under its box.
  PlayModel fresh;
  boardFromRecord(fresh, recordFromBoard(model), true);
  resetGrid(fresh);
  SimplifieLaGrille(fresh, app ? app->DernierNiveauJoue : LevelOfTheGame);
  writeSavedGrid(fresh, 0, bestTimeAfterFinish(BestTimeForTheGrid, timeElapsedSinceStartOfTheGrid), true);
}

void MainScene::UpdateNombreDeCoins() {
  if (ui_.NombreDeChecks) ui_.NombreDeChecks->setText(MainScene::kUnlimited);
  UpdateCoinsDisplay();
}

void MainScene::popUpBonus() {
  auto& texts = engine().text();
  BonusTexts bonusTexts{texts.text("^BONUS_DAY"), texts.text("^BONUS_TWO_DAYS"), texts.text("^BONUS_SUFFIX"),
                        texts.text("^BONUS_REFUND"), texts.text("^BONUS_TOTAL")};
  DailyBonus bonus = applyDailyBonus(engine().prefs(), engine().device().now(), bonusTexts);
  if (!bonus.shown) return;
  if (bonus.total != 0) {
    if (auto* popup = ui_.PopupCoinsObject ? ui_.PopupCoinsObject->script<PopupCoins>() : nullptr)
      // Taken off as a negative withdrawal, made wide: the lowest total has no 32-bit opposite.
      popup->AffichePopupCoins(base::saturatingSubtract(0, bonus.total), ui_.Canvas, false, true);
    else
      Log::error("daily bonus: no \"PopupCoins\" to add the coins with");
    analytics().AnalyticsMiscEventsFlurry("Help-Bonus-" + std::to_string(bonus.total), true);
  }
  askBox(text("^BONUS_TITLE"), bonus.text, {text("^CONTINUE")}, &MainScene::MessageBoxCallbackBonusDonne);
}

void MainScene::MessageBoxCallbackBonusDonne(const std::string&) { blockInteractions(false); }

void MainScene::RequestFeedback() {
  askBox(text("^RATE_TITLE"), text("^RATE_TEXT"),
         {text("^RATE_ANSWER_YES"), text("^RATE_ANSWER_NO"), text("^RATE_ANSWER_LATER")},
         &MainScene::MessageBoxCallbackRequestFeedback);
}

void MainScene::MessageBoxCallbackRequestFeedback(const std::string& answer) {
  blockInteractions(false);
  RunState* app = run();
  platform::PreferenceStore& prefs = engine().prefs();
  auto setState = [&](std::int32_t state) {
    storeFeedbackState(prefs, state);
    if (app) app->EtatFeedback = state;
  };
  if (answer == text("^RATE_ANSWER_YES")) {
    std::string link = app ? app->PageDuStoreAndroid : storePageLink(kApplicationId);
    if (!engine().device().openLink(link)) Log::error("the store page could not be opened: " + link);
    setState(EtatFeedBackValues::AlreadyDone);
    analytics().AnalyticsMiscEventsFlurry("Rating_YES", false);
  }
  if (answer == text("^RATE_ANSWER_NO")) {
    setState(EtatFeedBackValues::NoNoNever);
    analytics().AnalyticsMiscEventsFlurry("Rating_NO", false);
  }
  if (answer == text("^RATE_ANSWER_LATER")) {
    clearFeedbackCounters(prefs);
    setState(EtatFeedBackValues::ToBeAsked);
    analytics().AnalyticsMiscEventsFlurry("Rating_LATER", false);
  }
  advance(PhaseEvent::SavedForGood);
  ReturnToGridPicker();
}
