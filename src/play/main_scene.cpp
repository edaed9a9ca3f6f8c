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
                                                    .add("ReturnToGridPicker", &MainScene::ReturnToGridPicker)
                                                    .add("BackToMainMenu", &MainScene::BackToMainMenu)
                                                    .add("BackToLevelPicker", &MainScene::BackToLevelPicker)
                                                    .add("ButtonDidactContinuer", &MainScene::ButtonDidactContinuer)
                                                    .add("ButtonDidactPasser", &MainScene::ButtonDidactPasser)
                                                    .done();
  return table;
}

// A missing widget costs a warning and leaves the field null, so the screen still runs without it.
// This is why the widget fields are tested before use.
platform::Widget* MainScene::findWidget(const char* name) {
  platform::Widget* w = widget().findDescendant(name);
  if (!w) Log::warning(std::string("play screen: no widget \"") + name + "\"");
  return w;
}

void MainScene::awake() {}

void MainScene::start() {
  // The screen stays lit while a grid is played.
  TimeDisplay = findWidget("Chrono");
  engine().device().setScreenSleep(platform::ScreenSleep::NeverSleep);
  // The grid timer stays stopped until the board is revealed.
  CouleurNormale = kCouleurNormale;
  CouleurErreur = kCouleurErreur;
  CouleurCaseFixe = kCouleurCaseFixe;
  timerInPause = true;
  // Without its template the screen has no box to ask with.
  messageBox = engine().layouts().desc(platform::MessageBox::kTemplate) ? &engine().messageBox() : nullptr;
  if (!messageBox) Log::warning("play screen: no message box; its questions and notices are skipped");
  ZoneJeu = findWidget("ZoneJeu");
  PanelGrille = findWidget("PanelGrille");
  AspectSetup();
  // The blur overlays and the clean button wait until something calls for them.
  ImageBaniereTitreVevida = findWidget("ImageBaniereTitreVevida");
  BlurHaut = findWidget("BlurHaut");
  BlurBas = findWidget("BlurBas");
  if (BlurHaut) BlurHaut->setActive(false);
  if (BlurBas) BlurBas->setActive(false);
  ButtonClean = findWidget("ButtonClean");
  if (ButtonClean) ButtonClean->setActive(false);
  RawImageButtonUndo = findWidget("RawImageButtonUndo");
  NombreDeChecks = findWidget("NombreDeChecks");
  TextCoins = findWidget("TextCoins");
  Canvas = findWidget("Canvas");
  PopupCoinsObject = findWidget("PopupCoins");
  UpdateNombreDeCoins();
  // The run names the grid to open and whether it is the tutorial's.
  RunState* app = run();
  NameOfTheCurrentFile = app ? app->NomDeLaGrille : std::string();
  Selected = {0, 0};
  BoardContainer = findWidget("Board");
  CoverContainer = findWidget("CoverBoard");
  PanelDidact = findWidget("PanelDidact");
  if (PanelDidact) PanelDidact->setActive(app && app->GrilleDidacticiel == 1);
  PanelCommandBas = findWidget("PanelCommandBas");
  if (PanelCommandBas) PanelCommandBas->setActive(true);
  PanelHideInteractions = findWidget("PanelHideInteractions");
  frameCounter = 0;
  InitOptionsPayantes();
  curseurBloque = false;
  if (tutorialInProgress()) initDidacticiel();
  // Screen time counts from here.
  totalTime = 0;
  if (app) app->TimeInMainScene = 0;
  // The help menu and the message panel open only when asked for.
  NoGrille = findWidget("NoGrille");
  PanelHelp = findWidget("PanelHelp");
  // Keeps update() from redrawing until loadStep() raises the flag on a board that has been built.
  GridModified = false;
  PanelMenu = findWidget("PanelMenu");
  PanelMessage = findWidget("PanelMessage");
  if (PanelMenu) PanelMenu->setActive(false);
  if (PanelMessage) PanelMessage->setActive(false);
  if (NoGrille && app) NoGrille->setText(app->NoDeLaGrille);
  AfficheLesSubtitles("ALL");
  if (PanelGrille && PanelGrille->scroll)
    PanelGrille->scroll->onValueChanged = [this](platform::Vec2 p) { ScrollRectCallBack(p); };
  // loadStep() picks its case from this field, so it has to be zero before the routine starts.
  loadPhase_ = 0;
  startRoutine([this] { return loadStep(); });
}

// Does one phase per call: nextFrame() has it called again, done() ends it. Phase 0 asks for the
// grid, 1 waits for the working copy, 2 waits for the built board and sets it up, and the last one
// shows it. The waiting phases leave loadPhase_ unchanged, so the same test is repeated on the
// next frame.
Wait MainScene::loadStep() {
  switch (loadPhase_) {
    case 0:
      loadPhase_ = 1;
      // Makes ready() false, which holds back the redraw and the back key in update() while the
      // grid loads.
      boardCreated = false;
      LoadGrid(NameOfTheCurrentFile);
      return Wait::nextFrame();
    case 1:
      // The working copy may arrive through a web request.
      if (gridOpenFailed_) return Wait::done();
      if (!copyReady_) return Wait::nextFrame();
      // Moves on before the build is scheduled, so CreeLaGrille() is requested once and not again
      // on each frame spent waiting.
      loadPhase_ = 2;
      invoke(0.2f, [this] { CreeLaGrille(); });
      return Wait::nextFrame();
    case 2:
      if (!boardCreated) return Wait::nextFrame();
      UndoList.clear();
      UpdateHelpZone();
      initScrollRect();
      disableScrollRect();
      GridModified = true;
      CreateFirstCell();
      if (RunState* app = run(); app && app->GrilleDidacticiel == 1) effaceLeCurseur();
      invokeRepeating(0.5f, 0.5f, [this] { clignotteErreur(); });
      // Set only after the history, help zone and first selection are in place, because
      // boardSetUp() reads 3 as the sign that all this is done.
      loadPhase_ = 3;
      return Wait::nextFrame();
    default:
      DisplayGraphicBoard();
      ForceLePanneauDAide();
      return Wait::done();
  }
}

void MainScene::update() {
  // The count is raised before the test, so from 0 the coin display is refreshed on the 21st frame
  // and then every 21 frames, about three times a second at 60 frames per second.
  if (++frameCounter >= 21) {
    UpdateNombreDeCoins();
    frameCounter = 0;
  }
  // The back key asks to quit the grid, unless a box is asking something.
  if (engine().keyPressed(platform::Key::Back) && ready() && !engine().messageBox().isOpen()) AppuisBoutonQuit(0);
  if (tutorialInProgress()) UpdateDidacticiel();
  // The undo button is dimmed while there is nothing to undo.
  if (RawImageButtonUndo) RawImageButtonUndo->setOpacity(UndoList.empty() ? 0.5f : 1.0f);
  // The title banner fades in.
  if (ImageBaniereTitreVevida)
    ImageBaniereTitreVevida->setOpacity(std::min(1.0f, ImageBaniereTitreVevida->opacity() + 0.05f));
  // The grid timer runs while the grid is played; screen time always.
  float dt = engine().deltaTime();
  // One flag stops the grid timer and the run's three counters together, while totalTime below
  // keeps going. With 10 seconds on screen of which 4 are paused, totalTime grows by 10 and the
  // other four by 6.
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
  // Rounding down makes the cap show as intended: 71999.5 becomes 71999 seconds, which is
  // 19:59:59. The timer still climbs from there to 72000 and is set back each time, so the label
  // stays the same.
  if (TimeDisplay) TimeDisplay->setText(TimeToString::ConvertTimeToString(std::floor(timeElapsedSinceStartOfTheGrid)));
  // Redraw what changed.
  if (GridModified && ready()) {
    // Cleared before the loop, so that a change flagged during the redraw survives until the next
    // frame instead of being wiped at the end.
    GridModified = false;
    // Both bounds stop one short of the total size: with sizeTotalX at 10, x runs from 0 to 8. The
    // contains() test comes before at(), so a position outside the board is skipped.
    for (std::int32_t x = 0; x < sizeTotalX - 1; ++x)
      for (std::int32_t y = 0; y < sizeTotalY - 1; ++y)
        if (Board.contains(x, y) && Board.at(x, y).modified) RedrawCell(x, y);
  }
}

// Acts on the way into the pause only; coming back needs nothing here. The save is marked as
// unfinished, and savedForGood_ holds it back once the final save has been made.
void MainScene::onApplicationPause(bool paused) {
  if (!paused) return;
  if (!savedForGood_) SaveBinaryGrid(false);
  // Only a grid on screen has progress to tell.
  if (gridOnScreen()) reportGridProgress("PauseGrid");
  // Zeroed only after the report has been made, so the time counted from here on belongs to the
  // next stretch of play.
  if (RunState* app = run()) app->TimeInMainScene = 0;
}

// Saves under the same condition as a pause, but reports a general exit event instead of the
// grid's progress.
void MainScene::onApplicationQuit() {
  if (!savedForGood_) SaveBinaryGrid(false);
  if (gridOnScreen()) analytics().AnalyticsMiscEventsFlurry("ExitApp", false);
}

void MainScene::onDestroy() {
  // The other screens give the device back its own sleep setting.
  engine().device().setScreenSleep(platform::ScreenSleep::SystemSetting);
  *alive_ = false;
}

void MainScene::ReturnToGridPicker() {
  // Until the grid picker exists, leaving a grid goes back to the title.
  if (!engine().layouts().desc("Screens/GridPicker")) {
    Log::info("play screen: no \"GridPicker\" screen yet; back to the title");
    // Records the screen that was asked for, not the one loaded on the next line, so the two
    // differ in this fallback.
    screenRequested = "GridPicker";
    engine().loadScreen("IntroScene");
    return;
  }
  leaveFor("GridPicker");
}

void MainScene::BackToMainMenu() { leaveFor("IntroScene"); }

void MainScene::leaveFor(const std::string& screen) {
  screenRequested = screen;
  engine().loadScreen(screen);
}

// The run's reports are tried first on every call, so they take over as soon as the run has them.
// Otherwise a log is created on first use and kept, so later calls add to the same one. That log
// belongs to this screen, so the reference must not be held after the screen is gone.
reporting::Analytics& MainScene::analytics() {
  if (RunState* app = run(); app && app->analytics) return *app->analytics;
  if (!ownReports_) ownReports_ = std::make_unique<reporting::ReportLog>();
  return *ownReports_;
}

// A plain switch with no count: a single call with false lets touches through again, however many
// calls with true came before.
void MainScene::blockInteractions(bool on) {
  if (PanelHideInteractions) PanelHideInteractions->setTouchTarget(on);
}

// When this returns false nothing was blocked and the answer handler will not run, so a caller
// that must go on regardless has to act on the result. When it returns true the blocker is on and
// is not lifted here; that is left to what follows the answer.
bool MainScene::askBox(const std::string& title, const std::string& message, std::vector<std::string> captions,
                       void (MainScene::*answer)(const std::string&)) {
  if (!messageBox) return false;
  blockInteractions(true);
  // The box outlives nothing: it closes without an answer when the screen goes.
  messageBox->show(title, message, std::move(captions),
                   [this, answer](const std::string& caption) { (this->*answer)(caption); });
  return true;
}

std::string MainScene::text(const char* key) const { return engine().text().text(key); }

void MainScene::BackToLevelPicker() { ReturnToGridPicker(); }

void MainScene::failToOpen(const std::string& why) {
  // Nothing of this grid is shown or saved: a short word, then back to where
  // the player came from.
  Log::error("grid \"" + NameOfTheCurrentFile + "\" cannot be opened: " + why);
  // Raised first because several parts depend on it: loadStep() ends its wait on it, and ready()
  // and gridOnScreen() turn false, which stops the redraw, the back key and the progress reports.
  gridOpenFailed_ = true;
  Board = CaseBoard();
  boardView.reset(0, 0);
  auto& texts = engine().text();
  if (PanelHideInteractions) PanelHideInteractions->setTouchTarget(true);
  RunState* app = run();
  // Read now and captured by value, so the answer does not depend on the run still being there.
  // Any value other than 0 counts as the tutorial here and leads back to the main menu.
  bool tutorial = app && app->GrilleDidacticiel != 0;
  // Uses the engine's box directly instead of askBox(), so the notice does not depend on
  // messageBox, and the blocker is set and lifted by hand around it.
  engine().messageBox().show(texts.text("^GRID_UNAVAILABLE_TITLE"), texts.text("^GRID_UNAVAILABLE"),
                             {texts.text("^CONTINUE")}, [this, tutorial](const std::string&) {
                               if (PanelHideInteractions) PanelHideInteractions->setTouchTarget(false);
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
