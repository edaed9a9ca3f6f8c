// The helps of the play screen: the help zone and the blocking highlights,
// the hint, and the help menu with its check, fix and pencil-mark clearing.
// Every help is free and runs at once.

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"
#include "platform/text_table.h"
#include "platform/widget.h"
#include "play/help_panel.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "playmodel/board_commands.h"
#include "playmodel/hint.h"
#include "progress/pref_key_names.h"
#include "reporting/analytics.h"
#include "rules/board_facts.h"
#include "rules/checks.h"
#include "rules/connected.h"

namespace {
// Serves both as the button's key and as the answer the help actions accept; the buttons pass its
// text straight in to run an action without a question.
constexpr const char* kContinue = "^CONTINUE";
constexpr const char* kCreditsPrefix = "^HELP_ZONE_CREDITS";
}  // namespace

// ---- Help zone and blocking highlights ------------------------------------

HelpPanel* MainScene::helpPanel() const { return ui_.PanelHelp ? ui_.PanelHelp->script<HelpPanel>() : nullptr; }

// Refreshes the possibilities of the selected cell and the highlights around it. The selection may
// lie off the board, so contains is tested before the cell is read. Only a cell that holds a digit
// lights its connected cells; otherwise the earlier highlights are put out.
void MainScene::UpdateHelpZone() {
  if (!ready()) return;
  const CoupleCase at = screen.Selected;
  DisplayPossibilities(ListPossibilities(model, at.x, at.y));
  if (model.Board.contains(at.x, at.y) && holdsDigit(model.Board[at]))
    MontreLesCasesBloqueesParUnChiffre(at.x, at.y);
  else
    CacheLesCasesBloqueesParUnChiffre();
}

void MainScene::DisplayPossibilities(std::uint32_t mask) {
  HelpPanel* zone = helpPanel();
  if (!zone) return;
  zone->ChangeStrings(possibilitiesText(mask));
  // Drawn again at the index the panel already has, so that the new strings show without moving
  // it.
  zone->DisplayHClues(zone->indiceX);
}

void MainScene::MontreLesCasesBloqueesParUnChiffre(std::int32_t caseX, std::int32_t caseY) {
  // Highlights of the cell selected before would otherwise stay lit beside the new ones.
  CacheLesCasesBloqueesParUnChiffre();
  std::vector<CoupleCase> connected;
  // Only spares reallocations; a longer list would still fit.
  connected.reserve(20);
  EnumereLesCasesConnectees(model, caseX, caseY, connected);
  for (CoupleCase c : connected) {
    const CellView* view = boardView.cell(c.x, c.y);
    if (!view || !view->FondCaseColor) continue;
    view->FondCaseColor->setActive(true);
    // Keeps the hue and forces full opacity, since an active background with a low alpha would
    // hardly show.
    view->FondCaseColor->setColor(view->FondCaseColor->color().withAlpha(1.0f));
  }
}

void MainScene::CacheLesCasesBloqueesParUnChiffre() {
  for (std::int32_t x = 0; x < gridWidth(model); ++x)
    for (std::int32_t y = 0; y < gridHeight(model); ++y) {
      const CellView* view = boardView.cell(x, y);
      // Only playable cells are put out; the coloured background of the others is left as it is.
      if (view && view->FondCaseColor && isPlayable(model.Board.at(x, y))) view->FondCaseColor->setActive(false);
    }
}

void MainScene::ForceLePanneauDAide() {
  RunState* app = run();
  std::int32_t level = app ? app->DernierNiveauJoue : LevelOfTheGame;
  // The last level played counts before the grid's own: level 2 still gets the panel, level 3
  // leaves here with nothing changed.
  if (level > 2) return;
  HelpPanel* zone = helpPanel();
  // The panel is hidden while its content is refreshed, then displayed with the new possibilities.
  if (zone) zone->HideHelpPanel();
  UpdateHelpZone();
  if (zone) zone->DisplayHelpPanel();
}

void MainScene::AppuisBoutonHelp(std::int32_t) {
  AfficheLesSubtitles("ALL");
  UpdateHelpZone();
  if (HelpPanel* zone = helpPanel()) zone->DisplayHelpPanel();
}

void MainScene::AppuisBoutonClean(std::int32_t) {
  if (!ready()) return;
  // The red marks go first, so that CheckNumbers runs on the marks that remain.
  CleanSuppositions();
  CheckNumbers();
}

// ---- Hint ------------------------------------------------------------------

void MainScene::BoutonConseil() { SearchAnAdvice(); }

void MainScene::SearchAnAdvice() {
  AdviceCost = 0;
  // Hands in the accepted answer as if a box had been confirmed, so the hint runs at once.
  BoutonSearchAnAdviceAction(text(kContinue));
}

void MainScene::BoutonSearchAnAdviceAction(const std::string& result) {
  // The action can be called with no box open, in which case there is nothing to release.
  if (messageBox_) blockInteractions(false);
  if (result != text(kContinue) || !ready()) return;
  std::int32_t n = FindAnAdvice();
  // FindAnAdvice has three outcomes: negative when no cell is left to hint at, which ends here
  // without a report; 0 when a hint was written; above 0, the number of wrong digits.
  if (n < 0) return;
  if (n > 0) {
    // The cost is read only when errors were found, so a written hint is reported as
    // "Help-Hint-0", while a stored cost of 5 would give "Help-Hint-5" with the error box.
    AdviceCost = engine().prefs().getInt(PrefKeys::Help_Cost_Check, 0);
    AfficheMessageErreur(text("^HELP_ERROR"), n);
  }
  analytics().AnalyticsMiscEventsFlurry("Help-Hint-" + std::to_string(AdviceCost), true);
}

std::int32_t MainScene::FindAnAdvice() {
  // Wrong digits come first: the hint only ever builds on a right board.
  std::int32_t wrong = ::CheckErrors(model, false);
  if (wrong > 0) return wrong;
  std::optional<CoupleCase> target = caseARemplirDePlusPetitRang(model);
  if (!target) return -1;
  // The selection moves first because writeHint is also given screen.Selected.
  ChangeSelection(*target);
  apply(writeHint(model, *target, screen.Selected));
  return 0;
}

// ---- Help menu -------------------------------------------------------------

void MainScene::InitOptionsPayantes() {
  ui_.PanelOptionsPayantes = findWidget("PanelOptionsPayantes");
  ui_.PanelMenuDeroulantAidePayante = findWidget("PanelMenuDeroulantAidePayante");
  ui_.TextCoinsVerifier = findWidget("TextCoinsVerifier");
  ui_.TextCoinsCorriger = findWidget("TextCoinsCorriger");
  ui_.TextCoinsIndice = findWidget("TextCoinsIndice");
  ui_.TextCoinsClearAnnotations = findWidget("TextCoinsClearAnnotations");
  // Looked up only when it is not bound yet, so an earlier binding is kept.
  if (!ui_.TextCoins) ui_.TextCoins = findWidget("TextCoins");
  // Every price is 0, written once.
  const std::string price = text(kCreditsPrefix) + " 0";
  for (platform::Widget* label :
       {ui_.TextCoinsVerifier, ui_.TextCoinsCorriger, ui_.TextCoinsIndice, ui_.TextCoinsClearAnnotations})
    if (label) label->setText(price);
  // The menu starts closed, whatever state the layout left its panels in.
  DisableMenuOptionsPayantes();
}

// The two panels make up the menu and are switched together; either may be absent.
void MainScene::DisableMenuOptionsPayantes() {
  if (ui_.PanelOptionsPayantes) ui_.PanelOptionsPayantes->setActive(false);
  if (ui_.PanelMenuDeroulantAidePayante) ui_.PanelMenuDeroulantAidePayante->setActive(false);
}

void MainScene::DisplayMenuAide() {
  analytics().AnalyticsMiscEventsFlurry("Help-Open", true);
  DisableMenuOptionsPayantes();
  if (ui_.PanelOptionsPayantes) ui_.PanelOptionsPayantes->setActive(true);
  if (ui_.PanelMenuDeroulantAidePayante) ui_.PanelMenuDeroulantAidePayante->setActive(true);
  UpdateCoinsDisplay();
}

void MainScene::UpdateCoinsDisplay() {
  // Also reached from UpdateNombreDeCoins, possibly before the label is bound, hence the test.
  if (ui_.TextCoins) ui_.TextCoins->setText(text(kCreditsPrefix) + MainScene::kUnlimited);
}

void MainScene::CloseMenuAide() {
  analytics().AnalyticsMiscEventsFlurry("Help-Close", true);
  // A grid completed by a hint ends as the menu closes.
  CheckIfGridFinished();
  DisableMenuOptionsPayantes();
}

void MainScene::BoutonVerifier() {
  VerifierCost = 0;
  BoutonVerifierAction(text(kContinue));
}

void MainScene::BoutonVerifierAction(const std::string& result) {
  if (messageBox_) blockInteractions(false);
  if (result != text(kContinue) || !ready()) return;
  analytics().AnalyticsMiscEventsFlurry("Help-Check-" + std::to_string(VerifierCost), true);
  // With false the wrong digits are only counted and the board keeps its colours;
  // BoutonCorrigerAction passes true to turn them red.
  AfficheMessageErreur(text("^CHECK_GRID_TITLE"), ::CheckErrors(model, false));
}

void MainScene::BoutonCorriger() {
  CorrigerCost = 0;
  BoutonCorrigerAction(text(kContinue));
}

void MainScene::BoutonCorrigerAction(const std::string& result) {
  if (messageBox_) blockInteractions(false);
  if (result != text(kContinue) || !ready()) return;
  analytics().AnalyticsMiscEventsFlurry("Help-Fix-" + std::to_string(CorrigerCost), true);
  // The wrong digits turn red before the box says how many there are.
  std::int32_t n = ::CheckErrors(model, true);
  // Set even when no digit was wrong.
  model.GridModified = true;
  AfficheMessageErreur(text("^CHECK_GRID_TITLE"), n);
}

// Shared by the check, the fix and the hint that met errors. A count of 3 gives the "errors found"
// text followed by " 3"; 0 or less gives the "no errors" text.
void MainScene::AfficheMessageErreur(const std::string& titre, std::int32_t nombreDErreurs) {
  std::string message = nombreDErreurs <= 0 ? text("^CHECK_GRID_NO_ERRORS")
                                            : text("^CHECK_GRID_ERRORS_FOUND") + " " + std::to_string(nombreDErreurs);
  askBox(titre, message, {text(kContinue)}, &MainScene::MessageBoxCallbackGridChecked);
  if (ui_.PanelMessage) ui_.PanelMessage->setActive(true);
}

void MainScene::MessageBoxCallbackGridChecked(const std::string&) { blockInteractions(false); }

// Clears the pencil marks whatever their colour and reports it, whereas CleanSuppositions removes
// just the red ones and reports nothing.
void MainScene::CleanAssumptions() {
  analytics().AnalyticsMiscEventsFlurry("Help-Clean", true);
  if (ready()) apply(clearPencilMarks(model));
}

void MainScene::CleanSuppositions() {
  if (ready()) apply(removeRedPencilMarks(model));
}

// The menu and the message panel replace each other: opening the one hides the other.
void MainScene::Aide() {
  if (ui_.PanelMenu) ui_.PanelMenu->setActive(true);
  if (ui_.PanelMessage) ui_.PanelMessage->setActive(false);
}

void MainScene::CloseMenu() {
  if (ui_.PanelMenu) ui_.PanelMenu->setActive(false);
  if (ui_.PanelMessage) ui_.PanelMessage->setActive(false);
}

// Closes the menu along with the message, not the message alone.
void MainScene::CloseMessage() { CloseMenu(); }
