// The play screen's creation, load sequence, per-frame step, pause and quit.

#include "play/main_scene.h"
#include "play/play_scripts.h"

#include <cmath>

#include "board/time_to_string.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/text_table.h"
#include "play/run_state.h"
#include "playmodel/play_phase.h"
#include "reporting/analytics.h"

using platform::Log;
using platform::Wait;

MainScene* MainScene::current(platform::Engine& engine) {
  return engine.screenRoot() ? engine.screenRoot()->script<MainScene>() : nullptr;
}

// Looked up afresh on each call and possibly null, so callers test the result before using it.
RunState* MainScene::run() const { return engine().findKept<RunState>(); }

const platform::OperationTable& MainScene::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<MainScene>()
                                                    .add("CaseCliquee", &MainScene::CaseCliquee)
                                                    .add("CaseMaintenue", &MainScene::CaseMaintenue)
                                                    .add("DeplaceLaSelection", &MainScene::DeplaceLaSelection)
                                                    .add("ClavierValeurClique", &MainScene::ClavierValeurClique)
                                                    .add("ClavierSuppositionClique",
                                                         &MainScene::ClavierSuppositionClique)
                                                    .add("AppuisBoutonGomme", &MainScene::AppuisBoutonGomme)
                                                    .add("AppuisBoutonUndo", &MainScene::AppuisBoutonUndo)
                                                    .add("AppuisBoutonHelp", &MainScene::AppuisBoutonHelp)
                                                    .add("AppuisBoutonClean", &MainScene::AppuisBoutonClean)
                                                    .add("AppuisBoutonReset", &MainScene::AppuisBoutonReset)
                                                    .add("AppuisBoutonQuit", &MainScene::AppuisBoutonQuit)
                                                    .add("BoutonVerifier", &MainScene::BoutonVerifier)
                                                    .add("BoutonCorriger", &MainScene::BoutonCorriger)
                                                    .add("BoutonConseil", &MainScene::BoutonConseil)
                                                    .add("CleanAssumptions", &MainScene::CleanAssumptions)
                                                    .add("DisplayMenuAide", &MainScene::DisplayMenuAide)
                                                    .add("CloseMenuAide", &MainScene::CloseMenuAide)
                                                    .add("Aide", &MainScene::Aide)
                                                    .add("CloseMenu", &MainScene::CloseMenu)
                                                    .add("CloseMessage", &MainScene::CloseMessage)
                                                    .add("popUpBonus", &MainScene::popUpBonus)
                                                    .add("ButtonSettings", &MainScene::ButtonSettings)
                                                    .add("ReturnToGridPicker", &MainScene::ReturnToGridPicker)
                                                    .add("BackToMainMenu", &MainScene::BackToMainMenu)
                                                    .add("BackToLevelPicker", &MainScene::BackToLevelPicker)
                                                    .add("ButtonDidactContinuer", &MainScene::ButtonDidactContinuer)
                                                    .add("ButtonDidactPasser", &MainScene::ButtonDidactPasser)
                                                    .done();
  // The input assists' operations are listed with their code.
  static const platform::OperationTable all = platform::OperationTable(table).inherit(inputAssistOperations());
  return all;
}

// A missing widget costs a warning and leaves the field null, so the screen still runs without it.
// This is why the widget fields are tested before use.
platform::Widget* MainScene::findWidget(const char* name) {
  platform::Widget* w = widget().findDescendant(name);
  if (!w) Log::warning(std::string("play screen: no widget \"") + name + "\"");
  return w;
}

void MainScene::awake() {}

void MainScene::advance(PhaseEvent event) {
  PlayPhase next = nextPhase(phase_, event);
  if (next == phase_ && event != PhaseEvent::SavedForGood)
    Log::info("play screen: \"" + std::string(eventName(event)) + "\" while " + std::string(phaseName(phase_)) +
              "; the phase stays");
  phase_ = next;
}

void MainScene::start() {
  // The screen stays lit while a grid is played.
  ui_.TimeDisplay = findWidget("Chrono");
  engine().device().setScreenSleep(platform::ScreenSleep::NeverSleep);
  // The grid timer stays stopped until the board is revealed.
  model.CouleurNormale = kCouleurNormale;
  model.CouleurErreur = kCouleurErreur;
  model.CouleurCaseFixe = kCouleurCaseFixe;
  timerInPause = true;
  // Without its template the screen has no box to ask with.
  messageBox_ = engine().layouts().desc(platform::MessageBox::kTemplate) ? &engine().messageBox() : nullptr;
  if (!messageBox_) Log::warning("play screen: no message box; its questions and notices are skipped");
  ui_.ZoneJeu = findWidget("ZoneJeu");
  ui_.PanelGrille = findWidget("PanelGrille");
  AspectSetup();
  // The blur overlays and the clean button wait until something calls for them.
  ui_.ImageBaniereTitreVevida = findWidget("ImageBaniereTitreVevida");
  ui_.BlurHaut = findWidget("BlurHaut");
  ui_.BlurBas = findWidget("BlurBas");
  if (ui_.BlurHaut) ui_.BlurHaut->setActive(false);
  if (ui_.BlurBas) ui_.BlurBas->setActive(false);
  ui_.ButtonClean = findWidget("ButtonClean");
  if (ui_.ButtonClean) ui_.ButtonClean->setActive(false);
  ui_.FillMarksSlot = findWidget("FillMarksSlot");
  ui_.RawImageButtonUndo = findWidget("RawImageButtonUndo");
  ui_.NombreDeChecks = findWidget("NombreDeChecks");
  ui_.TextCoins = findWidget("TextCoins");
  ui_.Canvas = findWidget("Canvas");
  ui_.PopupCoinsObject = findWidget("PopupCoins");
  UpdateNombreDeCoins();
  // The run names the grid to open and whether it is the tutorial's.
  RunState* app = run();
  NameOfTheCurrentFile = app ? app->NomDeLaGrille : std::string();
  screen.Selected = {0, 0};
  ui_.BoardContainer = findWidget("Board");
  ui_.CoverContainer = findWidget("CoverBoard");
  ui_.PanelDidact = findWidget("PanelDidact");
  if (ui_.PanelDidact) ui_.PanelDidact->setActive(tutorialInProgress());
  ui_.PanelCommandBas = findWidget("PanelCommandBas");
  if (ui_.PanelCommandBas) ui_.PanelCommandBas->setActive(true);
  ui_.PanelHideInteractions = findWidget("PanelHideInteractions");
  // The assists the player chose, and the keys that count the digits left.
  readAssistOptions();
  findDigitKeys();
  refreshDigitKeys();
  frameCounter = 0;
  InitOptionsPayantes();
  screen.curseurBloque = false;
  if (tutorialInProgress()) initDidacticiel();
  readInputAssists();
  // Screen time counts from here.
  totalTime = 0;
  if (app) app->TimeInMainScene = 0;
  // The help menu and the message panel open only when asked for.
  ui_.NoGrille = findWidget("NoGrille");
  ui_.PanelHelp = findWidget("PanelHelp");
  model.GridModified = false;
  ui_.PanelMenu = findWidget("PanelMenu");
  ui_.PanelMessage = findWidget("PanelMessage");
  if (ui_.PanelMenu) ui_.PanelMenu->setActive(false);
  if (ui_.PanelMessage) ui_.PanelMessage->setActive(false);
  if (ui_.NoGrille && app) ui_.NoGrille->setText(app->NoDeLaGrille);
  AfficheLesSubtitles("ALL");
  if (ui_.PanelGrille && ui_.PanelGrille->scroll)
    ui_.PanelGrille->scroll->onValueChanged = [this](platform::Vec2 p) { ScrollRectCallBack(p); };
  loadStep_ = 0;
  startRoutine([this] { return loadStep(); });
}

Wait MainScene::loadStep() {
  switch (loadStep_) {
    case 0:
      loadStep_ = 1;
      LoadGrid(NameOfTheCurrentFile);
      return Wait::nextFrame();
    case 1:
      // The working copy may arrive through a web request.
      if (phase_ == PlayPhase::Failed) return Wait::done();
      if (phase_ != PlayPhase::Building) return Wait::nextFrame();
      loadStep_ = 2;
      invoke(0.2f, [this] { CreeLaGrille(); });
      return Wait::nextFrame();
    case 2:
      if (!boardCreated()) return Wait::nextFrame();
      model.UndoList.clear();
      advance(PhaseEvent::BoardSetUp);
      UpdateHelpZone();
      initScrollRect();
      disableScrollRect();
      model.GridModified = true;
      CreateFirstCell();
      if (tutorialInProgress()) effaceLeCurseur();
      invokeRepeating(0.5f, 0.5f, [this] { clignotteErreur(); });
      loadStep_ = 3;
      return Wait::nextFrame();
    default:
      DisplayGraphicBoard();
      ForceLePanneauDAide();
      return Wait::done();
  }
}

void MainScene::update() {
  if (++frameCounter >= 21) {
    UpdateNombreDeCoins();
    frameCounter = 0;
  }
  // The back key asks to quit the grid, unless a box is asking something or
  // the settings are open (the back key closes them).
  if (engine().keyPressed(platform::Key::Back) && ready() && !engine().messageBox().isOpen() && !settingsOpen())
    AppuisBoutonQuit(0);
  if (tutorialInProgress()) UpdateDidacticiel();
  // A long press's key is let go: a release that was no press of the key
  // (off the key) leaves nothing for a later press to be taken for.
  if (screen.heldKey.locked && !engine().pressedWidget()) screen.heldKey = {};
  showFillMarks();
  // The undo button is dimmed while there is nothing to undo.
  if (ui_.RawImageButtonUndo) ui_.RawImageButtonUndo->setOpacity(model.UndoList.empty() ? 0.5f : 1.0f);
  // The title banner fades in.
  if (platform::Widget* banner = ui_.ImageBaniereTitreVevida)
    banner->setOpacity(std::min(1.0f, banner->opacity() + 0.05f));
  // The grid timer runs while the grid is played; screen time always.
  float dt = engine().deltaTime();
  if (!timerInPause) {
    timeElapsedSinceStartOfTheGrid += dt;
    if (RunState* app = run()) {
      app->totalTimePlaying += dt;
      app->TimeInMainScene += dt;
      app->timeSpentBetweenVideos += dt;
    }
  }
  totalTime += dt;
  // The label never passes 19:59:59.
  if (timeElapsedSinceStartOfTheGrid >= kTimerCap) timeElapsedSinceStartOfTheGrid = kTimerCapValue;
  if (ui_.TimeDisplay)
    ui_.TimeDisplay->setText(TimeToString::ConvertTimeToString(std::floor(timeElapsedSinceStartOfTheGrid)));
  // Redraw what changed.
  if (model.GridModified && boardCreated()) {
    model.GridModified = false;
    refreshBoardLook();
    refreshDigitKeys();
    for (std::int32_t x = 0; x < model.sizeTotalX - 1; ++x)
      for (std::int32_t y = 0; y < model.sizeTotalY - 1; ++y)
        if (model.Board.contains(x, y) && model.Board.at(x, y).modified) RedrawCell(x, y);
  }
}

void MainScene::saveForLater() {
  // A grid whose congratulation is up is saved as its answer would store it:
  // finished, whatever ends the game before the answer, and counted once.
  // Without a box to answer, the board stays the player's and is saved as is.
  if (phase_ == PlayPhase::Finishing && messageBox_ && messageBox_->isOpen())
    saveFinishedAttempt();
  else if (phase_ != PlayPhase::Left)
    SaveBinaryGrid(false);
}

void MainScene::onApplicationPause(bool paused) {
  if (!paused) return;
  saveForLater();
  // Only a grid on screen has progress to tell.
  if (gridOnScreen()) reportGridProgress("PauseGrid");
  if (RunState* app = run()) app->TimeInMainScene = 0;
}

void MainScene::onApplicationQuit() {
  saveForLater();
  if (gridOnScreen()) analytics().AnalyticsMiscEventsFlurry("ExitApp", false);
}

void MainScene::onDestroy() {
  // The other screens give the device back its own sleep setting.
  engine().device().setScreenSleep(platform::ScreenSleep::SystemSetting);
  // The settings panel lies over this screen only.
  if (settingsPanel_) engine().destroy(*settingsPanel_);
  settingsPanel_ = nullptr;
  *alive_ = false;
}

void MainScene::ReturnToGridPicker() { leaveFor("GridPicker"); }

void MainScene::BackToMainMenu() { leaveFor("IntroScene"); }

void MainScene::BackToLevelPicker() { ReturnToGridPicker(); }

void MainScene::leaveFor(const std::string& screenName) {
  screenRequested = screenName;
  if (engine().loadScreen(screenName) || screenName == "IntroScene") return;
  // A screen that cannot be loaded would keep the player here for good.
  Log::info("play screen: \"" + screenName + "\" cannot be shown; back to the title");
  engine().loadScreen("IntroScene");
}

// The run's reports are tried first on every call, so they take over as soon as the run has them.
// Otherwise a log is created on first use and kept, so later calls add to the same one. That log
// belongs to this screen, so the reference must not be held after the screen is gone.
reporting::Analytics& MainScene::analytics() {
  if (RunState* app = run(); app && app->analytics) return *app->analytics;
  if (!ownReports_) ownReports_ = std::make_unique<reporting::ReportLog>();
  return *ownReports_;
}

void MainScene::blockInteractions(bool on) {
  if (ui_.PanelHideInteractions) ui_.PanelHideInteractions->setTouchTarget(on);
}

bool MainScene::askBox(const std::string& title, const std::string& message, std::vector<std::string> captions,
                       void (MainScene::*answer)(const std::string&)) {
  if (!messageBox_) return false;
  blockInteractions(true);
  // The box outlives nothing: it closes without an answer when the screen goes.
  messageBox_->show(title, message, std::move(captions),
                    [this, answer](const std::string& caption) { (this->*answer)(caption); });
  return true;
}

std::string MainScene::text(const char* key) const { return engine().text().text(key); }

void MainScene::failToOpen(const std::string& why) {
  // Nothing of this grid is shown or saved: a short word, then back to where
  // the player came from.
  Log::error("grid \"" + NameOfTheCurrentFile + "\" cannot be opened: " + why);
  advance(PhaseEvent::OpenFailed);
  model.Board = CaseBoard();
  boardView.reset(0, 0);
  auto& texts = engine().text();
  blockInteractions(true);
  RunState* app = run();
  bool tutorial = app && app->GrilleDidacticiel != etatTutoriel::NotStarted;
  engine().messageBox().show(texts.text("^GRID_UNAVAILABLE_TITLE"), texts.text("^GRID_UNAVAILABLE"),
                             {texts.text("^CONTINUE")}, [this, tutorial](const std::string&) {
                               blockInteractions(false);
                               if (tutorial)
                                 BackToMainMenu();
                               else
                                 ReturnToGridPicker();
                             });
}

void MainScene::AfficheLesSubtitles(const std::string& which) {
  // The listeners are the enabled captions of this screen, gathered before
  // any is told so that the telling cannot change the list.
  std::vector<Subtitles*> listening;
  // Walks the widget tree from the top, taking a widget's own captions before those of its
  // children. The lambda receives itself as an argument because it cannot call itself by name.
  auto gather = [&listening](auto& self, const platform::Widget& w) -> void {
    for (const auto& s : w.scripts())
      if (auto* caption = dynamic_cast<Subtitles*>(s.get()); caption && caption->enabled())
        listening.push_back(caption);
    for (const auto& child : w.children()) self(self, *child);
  };
  gather(gather, widget());
  // Whether a caption is enabled was settled during the gathering, so one switched off by an
  // earlier listener is still told. The list holds plain pointers, so no caption may be destroyed
  // while this loop runs.
  for (Subtitles* s : listening) s->AfficheLesSousTitres(which);
}
