// The tutorial on the play screen: one panel a step over the tutorial grid,
// the board prepared for each step, the digits the player is asked for, the
// wrong-digit and stop boxes, and the end that gives the board to the player.

#include "playmodel/tutorial.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "reporting/analytics.h"

using platform::Log;

bool MainScene::tutorialInProgress() const {
  RunState* app = run();
  return app && app->GrilleDidacticiel == etatTutoriel::InProgress;
}

void MainScene::initDidacticiel() {
  // A missing panel keeps its place, so every step still finds its own.
  ui_.PanelList.clear();
  for (std::string_view name : tutorialPanels()) ui_.PanelList.push_back(findWidget(std::string(name).c_str()));
  screen.DidacticielCompteurDEtapes = 0;
  screen.ListeDesCases.clear();
  screen.curseurBloque = true;
  model.GridModified = true;
  screen.dernierChiffreAppuye = PlayScreenState::kNoDigitYet;
  screen.toucheAttendue = -1;
  // The step panels bring their own digit keys.
  if (ui_.PanelCommandBas) ui_.PanelCommandBas->setActive(false);
  AfficheEtapeDidacticiel();
}

void MainScene::EffaceLesDidact() {
  for (platform::Widget* panel : ui_.PanelList)
    if (panel) panel->setActive(false);
}

void MainScene::AfficheEtapeDidacticiel() {
  EffaceLesDidact();
  const TutorialStep* step = tutorialStep(screen.DidacticielCompteurDEtapes);
  if (!step) return;
  if (screen.DidacticielCompteurDEtapes == kTutorialEndStep) {
    // The board is the player's now: the cursor moves, the keypad is back and
    // the clock counts this attempt from zero.
    screen.curseurBloque = false;
    timeElapsedSinceStartOfTheGrid = 0;
    if (RunState* app = run()) app->GrilleDidacticiel = etatTutoriel::Ended;
    if (ui_.PanelCommandBas) ui_.PanelCommandBas->setActive(true);
    analytics().AnalyticsMiscEventsFlurry("tuto-fin", false);
    return;
  }
  auto index = static_cast<std::size_t>(screen.DidacticielCompteurDEtapes);
  if (platform::Widget* panel = index < ui_.PanelList.size() ? ui_.PanelList[index] : nullptr) {
    panel->setActive(true);
    if (platform::Widget* label = panel->findChild("Text"))
      label->setText(text(std::string(step->textKey).c_str()));
    else
      Log::warning("tutorial: the panel \"" + std::string(step->panel) + "\" has no \"Text\"");
  }
  screen.counter = 0;
  if (step->clears) ClearGrid();
  if (step->selfFilling) PrepareListeDesCases();
  if (step->showsMistakes) apply(placeTutorialMistakes(model));
  if (step->select) ChangeSelectionForce(*step->select);
  // A step without a digit of its own keeps the last one; only the steps
  // that wait for a digit compare.
  if (step->expectedDigit >= 1) screen.toucheAttendue = step->expectedDigit;
  model.GridModified = true;
  screen.tutoStep = std::string(step->tutoStep);
}

void MainScene::UpdateDidacticiel() {
  const TutorialStep* step = tutorialStep(screen.DidacticielCompteurDEtapes);
  if (!step) return;
  if (step->selfFilling) {
    // One random cell every third frame; once all are shown the board empties
    // and fills again.
    std::vector<CoupleCase>& listed = screen.ListeDesCases;
    if (listed.empty()) PrepareListeDesCases();
    ++screen.counter;
    if (screen.counter % kTutorialRevealEvery == 0 && !listed.empty()) {
      auto pick = engine().device().randomInt(0, static_cast<std::int32_t>(listed.size()));
      apply(revealListedCell(model, listed, static_cast<std::size_t>(pick)));
    }
    return;
  }
  if (step->expectedDigit < 1 || screen.dernierChiffreAppuye < 1) return;
  TutorialAnswer answer = judgeTutorialDigit(screen.dernierChiffreAppuye, screen.toucheAttendue);
  if (answer == TutorialAnswer::Right)
    DidactContinuer();
  else if (answer == TutorialAnswer::Wrong)
    PopUpDidactMauvaiseSaisie();
  screen.dernierChiffreAppuye = PlayScreenState::kDigitJudged;
}

void MainScene::PrepareListeDesCases() {
  // Before the grid is read there is nothing to empty.
  if (!gridOnScreen()) return;
  apply(prepareRevealList(model, screen.ListeDesCases));
}

void MainScene::DidacticielChiffreAppuye(std::int32_t valeur) { screen.dernierChiffreAppuye = valeur; }

void MainScene::DidactContinuer() {
  ++screen.DidacticielCompteurDEtapes;
  AfficheEtapeDidacticiel();
}

void MainScene::ButtonDidactContinuer() {
  // The steps act on the board: until its cells exist and its set-up has put
  // the cursor in its corner, a step's selection would be undone by it.
  if (!ready()) {
    Log::info("tutorial: the board is still being built; the step stays");
    return;
  }
  DidactContinuer();
}

void MainScene::PopUpDidactMauvaiseSaisie() {
  askBox(text("^TITRE_ERREUR_SAISIE_DIDACT"), text("^SOUS_TITRE_ERREUR_SAISIE_DIDACT"), {text("^CONTINUE")},
         &MainScene::MessageBoxCallbackErreurTuto);
}

void MainScene::MessageBoxCallbackErreurTuto(const std::string&) { blockInteractions(false); }

void MainScene::ButtonDidactPasser() {
  askBox(text("^STOP_TUTO"), text("^STOP_TUTO_MESSAGE"), {text("^YES"), text("^NO")},
         &MainScene::MessageBoxCallbackStopTuto);
}

void MainScene::MessageBoxCallbackStopTuto(const std::string& result) {
  blockInteractions(false);
  if (result != text("^YES")) return;
  // The tutorial keeps nothing: its board goes, and the run's state stays
  // "in progress" for the title screen to start it again.
  analytics().AnalyticsMiscEventsFlurry(screen.tutoStep, false);
  ClearGrid();
  model.GridModified = true;
  model.UndoList.clear();
  advance(PhaseEvent::SavedForGood);
  BackToMainMenu();
}
