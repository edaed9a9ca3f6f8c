#include "app/play_dumps.h"

#include "platform/engine.h"
#include "platform/widget.h"
#include "play/help_panel.h"
#include "play/main_scene.h"
#include "playmodel/cell_look.h"
#include "play/run_state.h"
#include "reporting/analytics.h"

namespace {

nlohmann::json couple(CoupleCase c) { return nlohmann::json::array({c.x, c.y}); }

nlohmann::json colour(platform::Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

// The help zone: open or not, its candidate text, and the cells whose
// blocking highlight shows.
nlohmann::json helpZone(const MainScene& s) {
  nlohmann::json highlighted = nlohmann::json::array();
  for (std::int32_t x = 0; x < s.model.Board.extentX(); ++x)
    for (std::int32_t y = 0; y < s.model.Board.extentY(); ++y)
      if (const CellView* v = s.boardView.cell(x, y); v && v->FondCaseColor && v->FondCaseColor->activeSelf())
        highlighted.push_back(couple({x, y}));
  const HelpPanel* zone = s.helpPanel();
  if (!zone) return {{"found", false}, {"highlighted", highlighted}};
  return {{"found", true},
          {"PanelHelpActive", zone->PanelHelpActive},
          {"indiceX", zone->indiceX},
          {"HelpX", zone->HelpX ? zone->HelpX->text() : std::string()},
          {"highlighted", highlighted}};
}

bool shown(const platform::Widget* w) { return w && w->activeSelf(); }

// What a cell widget draws of the assists: its normal background tinted for
// the area or the same digit, its digit's text and colour and the line under it, and its
// pencil marks' texts with those drawn bold and those underlined while the
// marks show (masks, bit d - 1 for digit d). Null for a cell without a widget.
nlohmann::json shownLook(const CellView* v) {
  if (!v || !v->ObjectCase) return nullptr;
  nlohmann::json marks = nlohmann::json::array();
  std::uint32_t bold = 0, underlined = 0;
  const bool marksShown = shown(v->ValeurPossibles);
  for (std::size_t d = 0; d < v->Marques.size(); ++d) {
    const platform::Widget* label = v->Marques[d];
    const std::string text = label ? label->text() : std::string();
    marks.push_back(text);
    if (text.empty() || !marksShown) continue;
    if (label->label && label->label->face == platform::FontFace::Bold) bold |= 1u << d;
    if (shown(v->SouligneMarques[d])) underlined |= 1u << d;
  }
  const platform::Widget* digit = v->CaseVide_Value;
  const bool plainBackground = shown(v->FondVide);
  return {{"areaTint", plainBackground && v->FondVide->color() == kAreaTint},
          {"sameDigit", plainBackground && v->FondVide->color() == kSameDigitTint},
          {"digit", digit ? digit->text() : std::string()},
          {"digitColour", digit && digit->label ? colour(digit->label->color) : nlohmann::json()},
          {"digitUnderlined", shown(v->SouligneValeur)},
          {"marks", marks},
          {"boldMarks", bold},
          {"underlinedMarks", underlined}};
}

// The assists as the screen reads them from the options.
nlohmann::json assists(const MainScene& s) {
  const BoardAssists& a = s.boardAssists();
  return {{"highlightArea", a.highlightArea},
          {"sameDigit", a.sameDigit},
          {"digitsLeft", s.digitsLeftShown()},
          {"steadyErrors", a.steadyErrors},
          {"digitInFocus", s.focusDigit()}};
}

// The keypad's key that digit first has locked, or null.
nlohmann::json lockedKey(const LockedKey& lock) {
  if (!lock.locked) return nullptr;
  return {{"row", lock.row == KeyRow::Digits ? "digits" : "pencil"}, {"digit", lock.digit}};
}

}  // namespace

nlohmann::json dumpBoard(const MainScene& s) {
  nlohmann::json cells = nlohmann::json::array();
  for (std::int32_t x = 0; x < s.model.Board.extentX(); ++x)
    for (std::int32_t y = 0; y < s.model.Board.extentY(); ++y) {
      const CaseClass& c = s.model.Board.at(x, y);
      cells.push_back({{"x", x},
                       {"y", y},
                       {"type", static_cast<std::int32_t>(c.type)},
                       {"value", c.value},
                       {"rang", c.rang},
                       {"solution", c.solution},
                       {"affichage", c.affichage},
                       {"erreur", c.erreur},
                       {"couleur", colour(c.couleur)},
                       {"suppositions", c.suppositions},
                       {"suppositionsRED", c.suppositionsRED},
                       {"suppositionREDTemp", c.suppositionREDTemp},
                       {"vsum", c.vsum},
                       {"vsumBinary", c.vsumBinary},
                       {"hsum", c.hsum},
                       {"hsumBinary", c.hsumBinary},
                       {"caseIndiceDessus", couple(c.caseIndiceDessus)},
                       {"caseIndiceGauche", couple(c.caseIndiceGauche)},
                       {"NombreDeCasesHetV", couple(c.NombreDeCasesHetV)},
                       {"modified", c.modified},
                       {"positionDansLaGrille", couple(c.positionDansLaGrille)},
                       {"connected", c.connected},
                       {"look", shownLook(s.boardView.cell(x, y))}});
    }
  return {{"cells", cells},
          {"Selected", couple(s.screen.Selected)},
          {"lockedKey", lockedKey(s.screen.lockedKey)},
          {"timeElapsedSinceStartOfTheGrid", s.timeElapsedSinceStartOfTheGrid},
          {"BestTimeForTheGrid", s.BestTimeForTheGrid},
          {"totalTime", s.totalTime},
          {"timerInPause", s.timerInPause},
          {"GridModified", s.model.GridModified},
          {"NameOfTheCurrentFile", s.NameOfTheCurrentFile},
          {"LevelOfTheGame", s.LevelOfTheGame},
          {"boardCreated", s.boardCreated()},
          {"phase", std::string(phaseName(s.phase()))},
          {"gridFinishing", s.gridFinishing()},
          {"screenRequested", s.screenRequested},
          {"helpZone", helpZone(s)},
          {"assists", assists(s)}};
}

nlohmann::json dumpUndo(const MainScene& s) {
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : s.model.UndoList) {
    nlohmann::json snapshots = nlohmann::json::array();
    for (const auto& u : step)
      snapshots.push_back({{"posX", u.posX}, {"posY", u.posY}, {"suppositions", u.suppositions}, {"valeur", u.valeur}});
    steps.push_back(snapshots);
  }
  return {{"UndoList", steps}, {"undoListSize", s.model.undoListSize}};
}

nlohmann::json dumpReports(platform::Engine& engine) {
  // The run's reports, or those of a play screen running without a run.
  reporting::Analytics* analytics = nullptr;
  if (RunState* run = engine.findKept<RunState>()) analytics = run->analytics.get();
  if (!analytics)
    if (MainScene* scene = MainScene::current(engine)) analytics = &scene->analytics();
  const auto* log = dynamic_cast<const reporting::ReportLog*>(analytics);
  if (!log) return nullptr;
  nlohmann::json reports = nlohmann::json::array();
  for (const reporting::Report& r : log->reports()) {
    nlohmann::json one = {{"kind", reporting::kindName(r.kind)}, {"status", r.status}};
    if (r.kind == reporting::Report::Kind::GridProgress) {
      one["time"] = r.time;
      one["timeInMainScene"] = r.timeInMainScene;
    }
    if (r.kind == reporting::Report::Kind::Misc) one["sendAll"] = r.sendAll;
    reports.push_back(one);
  }
  return reports;
}
