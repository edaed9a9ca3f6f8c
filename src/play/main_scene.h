#pragma once
// The play screen's controller: opens the grid, has the board laid out and
// built, then runs the grid timer and redraws the changed cells once per
// frame. The player's actions reach it by upward notification from the cell
// widgets and the keypad; its handlers ask the play model what changes and
// apply that to the screen.
//
// It has its game state (the board and the undo history, PlayModel), its
// layout numbers (BoardLayout) and its own state (PlayScreenState) as
// members; the widgets it finds are its own, and the cell widgets belong to
// its board view.

#include <memory>
#include <string>
#include <vector>

#include "board/grid_names.h"
#include "platform/http.h"
#include "platform/script.h"
#include "play/board_view.h"
#include "playmodel/board_assists.h"
#include "playmodel/board_layout.h"
#include "playmodel/play_model.h"
#include "playmodel/play_phase.h"
#include "playmodel/play_screen_state.h"
#include "reporting/analytics.h"

namespace platform {
class MessageBox;
class Widget;
}  // namespace platform
class HelpPanel;
struct RunState;
enum class GridReadStatus;

// The widgets of the play screen, found by name when it is created; a name
// that is not found leaves its pointer null, and what would use it does
// nothing.
struct PlayScreenWidgets {
  platform::Widget* TimeDisplay = nullptr;  // "Chrono"
  platform::Widget* NoGrille = nullptr;
  platform::Widget* ImageBaniereTitreVevida = nullptr;
  platform::Widget* RawImageButtonUndo = nullptr;
  platform::Widget* ButtonClean = nullptr;
  platform::Widget* FillMarksSlot = nullptr;
  platform::Widget* ButtonFillMarks = nullptr;  // made in the slot when first needed
  platform::Widget* NombreDeChecks = nullptr;
  platform::Widget* TextCoins = nullptr;
  platform::Widget* PanelGrille = nullptr;
  platform::Widget* ZoneJeu = nullptr;
  platform::Widget* BlurBas = nullptr;
  platform::Widget* BlurHaut = nullptr;
  platform::Widget* PanelDidact = nullptr;
  platform::Widget* PanelCommandBas = nullptr;
  platform::Widget* PanelHelp = nullptr;
  platform::Widget* PanelMenu = nullptr;
  platform::Widget* PanelMessage = nullptr;
  platform::Widget* PanelHideInteractions = nullptr;
  platform::Widget* PanelOptionsPayantes = nullptr;
  platform::Widget* PanelMenuDeroulantAidePayante = nullptr;
  platform::Widget* TextCoinsVerifier = nullptr;
  platform::Widget* TextCoinsCorriger = nullptr;
  platform::Widget* TextCoinsIndice = nullptr;
  platform::Widget* TextCoinsClearAnnotations = nullptr;
  platform::Widget* Canvas = nullptr;
  platform::Widget* PopupCoinsObject = nullptr;  // "PopupCoins"
  platform::Widget* BoardContainer = nullptr;    // "Board"
  platform::Widget* CoverContainer = nullptr;    // "CoverBoard"
  // The tutorial's step panels in step order; a missing one keeps its place.
  std::vector<platform::Widget*> PanelList;
};

class MainScene : public platform::Script {
 public:
  static constexpr const char* kScreenName = "MainScene";
  // The longest a grid timer shows: 20 hours less half a second.
  static constexpr float kTimerCap = 72000.0f;
  static constexpr float kTimerCapValue = 71999.5f;
  // The cell templates.
  static constexpr const char* kWhiteCell = "Prefabs/UneCasePrefab";
  static constexpr const char* kBlackCell = "Prefabs/UneCaseNoirePrefab";
  static constexpr const char* kClueCell = "Prefabs/UneCaseIndicePrefab";
  static constexpr const char* kCoverCell = "Prefabs/UneFakeCasePrefab";
  static constexpr const char* kFillMarksButton = "Prefabs/ButtonFillMarks";
  // Every help is free: the balance and the check counter read as unlimited.
  static constexpr const char* kUnlimited = "∞";

  // The controller of the screen on display, or null.
  static MainScene* current(platform::Engine& engine);

  // The game state: the board and its undo history.
  PlayModel model;
  // Where the cells sit in the grid panel.
  BoardLayout layout;
  // The selection, the cursor lock and the tutorial's counters.
  PlayScreenState screen;
  // The cell widgets.
  BoardView boardView;

  // Grid timer and screen time.
  float timeElapsedSinceStartOfTheGrid = 0;
  float BestTimeForTheGrid = 0;
  float totalTime = 0;
  bool timerInPause = true;
  std::int32_t frameCounter = 0;
  std::string NameOfTheCurrentFile;
  std::string CopyFileName{kCopyFileName};
  std::int32_t LevelOfTheGame = 0;

  // Prices reported with the help events; every help is free.
  std::int32_t VerifierCost = 0;
  std::int32_t CorrigerCost = 0;
  std::int32_t AdviceCost = 0;

  // The screen this one asked for when it was left ("GridPicker",
  // "IntroScene"); empty while it stays.
  std::string screenRequested;

  // Where the screen is in its life.
  PlayPhase phase() const { return phase_; }
  // The cell widgets exist (the cover may still hide them).
  bool boardCreated() const { return phase_ != PlayPhase::Failed && boardView.built(); }
  // The board is set up and takes the player's input.
  bool ready() const { return takesInput(phase_); }
  // The end-of-grid sequence has started and its box is not answered yet.
  bool gridFinishing() const { return phase_ == PlayPhase::Finishing; }
  // The grid could not be opened: say so and leave.
  bool gridOpenFailed() const { return phase_ == PlayPhase::Failed; }

  const platform::OperationTable& operations() const override;
  // A key, as a press of the control it stands for (play_commands.cpp).
  bool onCommand(const platform::Command& command) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;
  // The board's cells follow the grid panel to its new size.
  void onScreenResized() override;
  // The assists and the input assists are read again, and the board and the keys drawn with them.
  void onOptionsChanged() override;

  // Grid loading and saving.
  void LoadGrid(const std::string& path);
  bool LoadBinaryBoard(const std::string& fileName, bool Sauvegarde);
  void SaveBinaryGrid(bool finished = false);

  // Board layout.
  void AspectSetup();
  void CalculeParametreDAffichageDeLaGrille();
  void initScrollRect();
  void disableScrollRect();
  void AdjustScrollBlur(platform::Vec2 position);
  void ScrollRectCallBack(platform::Vec2 position);

  // Board view.
  void CreeLaGrille();
  void DisplayGraphicBoard();
  void RedrawCell(std::int32_t x, std::int32_t y);

  // The assists that change what the board shows (board_assists_view.cpp):
  // as the options have them, and what each cell shows of them now.
  const BoardAssists& boardAssists() const { return assists_; }
  bool digitsLeftShown() const { return digitsLeftShown_; }
  const BoardLook& shownLook() const { return look_; }
  // The digit the same-digit assist marks, 0 for none.
  std::int32_t focusDigit() const;

  // Checks on the board, with their visible effects.
  void CheckNumbers();
  bool CheckIfGridFinished();
  void clignotteErreur();

  // Selection and touch.
  void CaseCliquee(platform::CellPosition position);
  // An arrow key: the selection one cell that way (dx, dy), as a touch on it.
  void DeplaceLaSelection(platform::IntPair step);
  void CaseMaintenue(platform::CellPosition position);
  void ChangeSelection(CoupleCase c);
  void ChangeSelectionForce(CoupleCase c);
  CoupleCase SelectFirstCell();
  void CreateFirstCell();
  void effaceLeCurseur();

  // Entry. A press on a digit or pencil key goes to the digit-first lock
  // first; a key of the keyboard goes straight to the selected cell.
  void ClavierValeurClique(std::int32_t valeur);
  void ClavierSuppositionClique(std::int32_t valeur);
  void EntreLeChiffre(std::int32_t valeur);
  void EntreLaSupposition(std::int32_t valeur);
  void AppuisBoutonGomme(std::int32_t value);

  // The input assists (input_assists.cpp). AutoMarks: the fill button, and
  // placed digits clear their marks from the cells they block. DigitFirst: a
  // long press on a digit or pencil key locks it and every touched cell takes
  // it. Neither acts in the tutorial, which teaches the game as it ships.
  void AppuisBoutonFillMarks(std::int32_t ignored);
  void ClavierValeurMaintenue(std::int32_t valeur);
  void ClavierSuppositionMaintenue(std::int32_t valeur);
  bool autoMarksOn() const;
  bool digitFirstOn() const;

  // Undo.
  void AppuisBoutonUndo(std::int32_t ignored);

  // The settings: the gear opens the settings panel over the grid, in the
  // overlay, and the grid's clock stops until the panel is closed; the board,
  // its selection and its undo history stay as they are (play_settings.cpp).
  void ButtonSettings();
  void CloseSettingsPanel();
  bool settingsOpen() const { return settingsPanel_ != nullptr; }

  // Leaving the screen.
  void ReturnToGridPicker();
  void BackToMainMenu();
  void BackToLevelPicker();

  // The caption event: every caption listening shows again ("ALL") or the
  // one of that button.
  void AfficheLesSubtitles(const std::string& which);

  // Help zone and blocking highlights.
  HelpPanel* helpPanel() const;
  void UpdateHelpZone();
  void DisplayPossibilities(std::uint32_t mask);
  void MontreLesCasesBloqueesParUnChiffre(std::int32_t caseX, std::int32_t caseY);
  void CacheLesCasesBloqueesParUnChiffre();
  void ForceLePanneauDAide();
  void AppuisBoutonHelp(std::int32_t value);
  void AppuisBoutonClean(std::int32_t value);

  // Hint.
  void BoutonConseil();
  void SearchAnAdvice();
  void BoutonSearchAnAdviceAction(const std::string& result);
  std::int32_t FindAnAdvice();

  // Help menu.
  void InitOptionsPayantes();
  void DisplayMenuAide();
  void CloseMenuAide();
  void DisableMenuOptionsPayantes();
  void UpdateCoinsDisplay();
  void BoutonVerifier();
  void BoutonVerifierAction(const std::string& result);
  void BoutonCorriger();
  void BoutonCorrigerAction(const std::string& result);
  void CleanAssumptions();
  void CleanSuppositions();
  void AfficheMessageErreur(const std::string& titre, std::int32_t nombreDErreurs);
  void MessageBoxCallbackGridChecked(const std::string& result);
  void Aide();
  void CloseMenu();
  void CloseMessage();

  // Reset, clear and quit.
  void AppuisBoutonReset(std::int32_t value);
  void MessageBoxCallbackAffacerGrille(const std::string& answer);
  void ResetGrid();
  void ClearGrid();
  void AppuisBoutonQuit(std::int32_t value);
  void MessageBoxCallbackQuitGrille(const std::string& answer);

  // The tutorial.
  void initDidacticiel();
  void UpdateDidacticiel();
  void AfficheEtapeDidacticiel();
  void DidactContinuer();
  void ButtonDidactContinuer();
  void ButtonDidactPasser();
  void DidacticielChiffreAppuye(std::int32_t valeur);
  void PrepareListeDesCases();
  void EffaceLesDidact();
  void PopUpDidactMauvaiseSaisie();
  void MessageBoxCallbackErreurTuto(const std::string& result);
  void MessageBoxCallbackStopTuto(const std::string& result);
  // The tutorial grid is on the screen and its steps are running.
  bool tutorialInProgress() const;
  // Whether the player can see the command bar, or any digit keys at all.
  bool commandBarShown() const;
  bool digitKeysShown() const;

  // End of the grid, coins, daily bonus and rating request.
  void GridFinishedAction();
  void MessageBoxCallbackGrilleFinie(const std::string& answer);
  void UpdateNombreDeCoins();
  void popUpBonus();
  void MessageBoxCallbackBonusDonne(const std::string& answer);
  void RequestFeedback();
  void MessageBoxCallbackRequestFeedback(const std::string& answer);

  // Where the screen's usage reports go: the run's, or the screen's own log
  // when it runs without an application object.
  reporting::Analytics& analytics();

 private:
  class NoHttpClient;
  // The run this screen belongs to, found through the engine; null when the
  // screen runs without an application object.
  RunState* run() const;
  platform::Widget* findWidget(const char* name);
  void failToOpen(const std::string& why);
  // LoadBinaryBoard with the outcome of the read; a record with problems
  // counts as NotAGrid.
  GridReadStatus loadBoardFrom(const std::string& fileName, bool Sauvegarde);
  // Marks the changed cells for redraw, shows the captions, judges the board.
  void apply(const PlayEffects& effects);
  platform::Wait loadStep();
  platform::Wait buildStep();
  void placeBuiltWidget(platform::Widget* w, BoardPoint at) const;
  void buildCoverBoard();
  void buildMarginCells();
  // Makes up to `count` more cell widgets; true once the last one is made.
  bool buildCellWidgets(int count);
  void buildCellWidget(std::int32_t x, std::int32_t y);
  platform::Wait revealStep();

  // The assists (board_assists_view.cpp). A digit key and the badge of its
  // count ("Reste", made when first shown); the tutorial's keypads have theirs too.
  struct DigitKey {
    platform::Widget* key = nullptr;
    platform::Widget* count = nullptr;
    platform::Widget* digitLabel = nullptr;  // "Text", moved aside for the count
    platform::Vec2 digitPosition{};          // where the layout put it
    std::int32_t digit = 0;
  };
  void readAssistOptions();
  void findDigitKeys();
  // Every cell whose assists changed is marked for redraw.
  void refreshBoardLook();
  // The counts on the digit keys, and the keys of digits placed nine times dimmed.
  void refreshDigitKeys();
  // A digit or pencil-mark key was pressed: its digit is in focus while the
  // selected cell shows none.
  void noteDigitKey(std::int32_t digit);

  // The interaction blocker takes every touch while a box is up.
  void blockInteractions(bool on);
  // Shows a box of the screen behind the interaction blocker; false when the
  // screen has no message box.
  bool askBox(const std::string& title, const std::string& text, std::vector<std::string> captions,
              void (MainScene::*answer)(const std::string&));
  // The reset and quit questions: the screen time starts again from zero,
  // the help zone is refreshed, and the third answer opens the help menu.
  void askYesNoOrHelp(const char* titleKey, const char* textKey, void (MainScene::*answer)(const std::string&));
  // The grid-progress report with the grid's clock and the screen time.
  void reportGridProgress(const char* status);
  // The text of a text key in the current language.
  std::string text(const char* key) const;
  void leaveFor(const std::string& screenName);

  // The grid as the player leaves it when the app pauses or closes.
  void saveForLater();
  // The grid as the congratulation's answer stores it: back to its givens,
  // pre-filled again, its clock at zero, its best time kept, finished.
  void saveFinishedAttempt();
  // The saved grid written from a board, with its times and finished flag.
  void writeSavedGrid(const GameBoard& board, float duration, float best, bool finished);
  // A touch at the selected cell's centre would reach its widget.
  bool selectedCellTouchable();
  // The operations the input assists answer (input_assists.cpp).
  static platform::OperationTable inputAssistOperations();
  // The options read again, their controls shown or hidden, a lock let go
  // when its option goes.
  void readInputAssists();
  // The fill button's slot shown while the option is on and the window has
  // room for it (each frame: the clean button comes and goes).
  void showFillMarks();
  // A long press on a key of that row, or a press that a lock takes (true:
  // the press enters nothing more).
  void keyHeld(KeyRow row, std::int32_t digit);
  bool keyTakenByLock(KeyRow row, std::int32_t digit);
  void setLockedKey(const LockedKey& lock);
  // The touched cell takes the locked key.
  void entreLaToucheBloquee();
  // A key of the command bar's keypad, by row and digit, or null.
  platform::Widget* keypadKey(KeyRow row, std::int32_t digit);
  void drawKey(KeyRow row, std::int32_t digit, bool locked);
  // The phase moves on by one event; a step it does not take is logged.
  void advance(PhaseEvent event);
  // A grid was read and is on the board, though its cells may still be building.
  bool gridOnScreen() const { return phase_ != PlayPhase::Failed && !model.Board.empty(); }

  // The widgets found when the screen is created, and the message box, or
  // null when the screen has none to show: then every question and notice of
  // the screen is skipped.
  PlayScreenWidgets ui_;
  platform::MessageBox* messageBox_ = nullptr;

  std::unique_ptr<platform::HttpClient> offlineHttp_;
  std::unique_ptr<reporting::ReportLog> ownReports_;
  PlayPhase phase_ = PlayPhase::Opening;
  // Tells callbacks that outlive the screen (a web request) it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The stepped routines: the load sequence and the cell build.
  int loadStep_ = 0;
  int buildStep_ = 0;
  // The settings panel while it is open over the grid.
  platform::Widget* settingsPanel_ = nullptr;
  std::vector<platform::Widget*> coverCells_;
  bool coverListed_ = false;
  std::int32_t buildX_ = 0, buildY_ = 0;
  BoardAssists assists_;
  bool digitsLeftShown_ = false;
  BoardLook look_;
  // The look is all plain: nothing of the assists is drawn.
  bool lookPlain_ = true;
  std::vector<DigitKey> digitKeys_;
  // The keys show their counts or their dimming.
  bool keysShowCounts_ = false;
  // The options the input assists follow.
  bool autoMarks_ = false;
  bool digitFirst_ = false;
  // How the locked key looked before it was drawn locked.
  struct KeyLook {
    platform::Color plate, text, pencil;
  };
  KeyLook unlockedLook_{};
};
