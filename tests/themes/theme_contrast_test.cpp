// The dark theme on every screen, box and menu, reached as a player reaches
// them, on the phone, the tablet and a landscape window, in English and
// Japanese: every colour drawn is one the theme maps, and every text stands
// out from what lies under it, 4.5:1 (3:1 for digits of 48 units and more,
// the units of the 1080-unit side). Measured over the colours the frame
// really draws: each text run against the fills drawn under it, blended as
// the renderers blend; a run under a box's dimmer is the box's to judge.
// The light theme's own contrast is measured the same way and reported,
// without failing on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "board/board.h"
#include "board_json.h"
#include "drawn_colours.h"
#include "platform/colour_theme.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/sdl/sdl_fonts.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "progress/play_options.h"
#include "rules/simplify.h"

using nlohmann::json;
using testing_support::DrawnColours;
using testing_support::GameFixture;

namespace {

constexpr double kTextContrast = 4.5;
constexpr double kLargeDigitContrast = 3.0;
constexpr float kLargeDigitUnits = 48;
// A text drawn at under 40 % of its opacity is fading in or out (the labels
// under the play screen's commands go after a few seconds): no text rests
// there, and one passing through is judged where it rests.
constexpr std::uint8_t kFading = 102;
// Entries and givens stand apart across the hues, not by their lightness alone.
constexpr double kEntryGivenHues = 0.06;

struct Window {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Window kWindows[] = {{1080, 1920}, {1536, 2048}, {1920, 1080}};
const char* const kLanguages[] = {"EN", "JP"};

platform::SdlFonts& fonts() {
  static platform::SdlFonts f;
  return f;
}

std::string hex(platform::Color c) { return platform::rgbText(platform::rgbOf(c)); }

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

bool onlyDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The label a run belongs to, for the report: the topmost shown label whose
// rectangle holds the run's centre and whose text holds the run.
std::string labelOf(platform::Engine& engine, const DrawnColours::Run& run) {
  std::string found;
  const platform::Vec2 centre{run.rect.x + run.rect.w / 2, run.rect.y + run.rect.h / 2};
  std::function<void(platform::Widget&, const std::string&)> visit = [&](platform::Widget& w, const std::string& path) {
    if (!w.activeSelf() || w.destroyPending()) return;
    const std::string here = path.empty() ? w.name() : path + "/" + w.name();
    if (w.label && w.label->text.find(run.text) != std::string::npos &&
        engine.canvasToScreen(w.worldRect()).contains(centre))
      found = here;
    for (std::size_t i = 0; i < w.childCount(); ++i) visit(*w.child(i), here);
  };
  for (const auto& k : engine.keptObjects()) visit(*k, "");
  if (engine.screenRoot()) visit(*engine.screenRoot(), "");
  visit(engine.overlay(), "");
  return found.empty() ? "?" : found;
}

// What one case found: contrast faults and colours the theme lacks, each once
// with the first place it showed in.
class Findings {
 public:
  void contrast(const std::string& where, const std::string& label, const std::string& text,
                const DrawnColours::Seen& s, double least) {
    const std::string key = label + " " + hex(s.text) + " on " + hex(s.under);
    if (contrastSeen_.count(key)) return;
    contrastSeen_.insert(key);
    contrast_.push_back(where + " " + label + " \"" + text.substr(0, 40) + "\": " + hex(s.text) + " on " +
                        hex(s.under) + " is " + number(s.contrast) + ":1, under " + number(least) + ":1");
  }
  void missing(const std::string& where, const platform::Engine::ColourThemeMiss& m) {
    const std::string key = std::string(platform::colourUseName(m.use)) + " " + platform::rgbText(m.rgb) + " (" +
                            (m.widget.empty() ? "background" : m.widget) + ")";
    if (missingSeen_.insert(key).second) missing_.push_back(key + " first in " + where);
  }
  void unreachable(const std::string& where, const std::string& why) { unreachable_.push_back(where + ": " + why); }
  // The colours an entered digit and a given one are drawn in, on one board.
  void entryAndGiven(platform::Color entry, platform::Color given) {
    if (!entryGiven_) entryGiven_ = {entry, given};
  }
  std::optional<std::pair<platform::Color, platform::Color>> entryAndGiven() const { return entryGiven_; }
  void measured() { ++measured_; }
  void fading() { ++fading_; }

  const std::vector<std::string>& contrastFaults() const { return contrast_; }
  const std::vector<std::string>& missingColours() const { return missing_; }
  const std::vector<std::string>& unreachableStates() const { return unreachable_; }
  int measuredRuns() const { return measured_; }
  int fadingRuns() const { return fading_; }

 private:
  std::set<std::string> contrastSeen_, missingSeen_;
  std::vector<std::string> contrast_, missing_, unreachable_;
  int measured_ = 0, fading_ = 0;
  std::optional<std::pair<platform::Color, platform::Color>> entryGiven_;
};

std::string lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += "  " + i + "\n";
  return out;
}

// Looks at the frame as it stands: every text run's contrast, every colour
// the theme lacked so far.
void look(GameFixture& game, const std::string& where, Findings& findings) {
  platform::Engine& engine = game.app->engine();
  DrawnColours drawn(fonts());
  engine.draw(drawn);
  for (const auto& run : drawn.runs()) {
    if (drawn.underAVeil(run)) continue;
    if (run.color.a < kFading) {
      findings.fading();
      continue;
    }
    const bool largeDigits = onlyDigits(run.text) && run.pixels / engine.canvasScale() >= kLargeDigitUnits - 0.01f;
    const double least = largeDigits ? kLargeDigitContrast : kTextContrast;
    for (const auto& s : drawn.seen(run)) {
      findings.measured();
      if (s.contrast < least) {
        findings.contrast(where, labelOf(engine, run), run.text, s, least);
        break;
      }
    }
  }
  for (const auto& m : engine.colourThemeMisses()) findings.missing(where, m);
}

// The colour the digit of cell (x, y) is drawn in now; nullopt when none is.
std::optional<platform::Color> digitColour(GameFixture& game, int x, int y) {
  platform::Engine& engine = game.app->engine();
  MainScene* scene = MainScene::current(engine);
  const CellView* view = scene ? scene->boardView.cell(x, y) : nullptr;
  if (!view || !view->CaseVide_Value) return std::nullopt;
  const platform::Rect cell = engine.canvasToScreen(view->CaseVide_Value->worldRect());
  DrawnColours drawn(fonts());
  engine.draw(drawn);
  for (const auto& run : drawn.runs())
    if (onlyDigits(run.text) && run.text.size() == 1 &&
        cell.contains({run.rect.x + run.rect.w / 2, run.rect.y + run.rect.h / 2}))
      return run.color;
  return std::nullopt;
}

// One game's way through its states, looking at each.
class Walk {
 public:
  Walk(GameFixture& game, Findings& findings, std::string prefix)
      : game_(game), findings_(findings), prefix_(std::move(prefix)) {}

  bool go(const std::string& state, const std::string& script) {
    if (stopped_) return false;
    int status = 0;
    const std::vector<json> out = game_.run(script, &status);
    if (status == 0) return true;
    findings_.unreachable(prefix_ + " " + state, out.empty() ? "no output" : out.back().dump());
    stopped_ = true;
    return false;
  }
  bool at(const std::string& state, const std::string& script) {
    if (!go(state, script)) return false;
    look(state);
    return true;
  }
  void look(const std::string& state) { ::look(game_, prefix_ + " " + state, findings_); }
  bool shown(const std::string& name) const {
    platform::Widget* w = game_.app->engine().find(name);
    return w && w->activeInHierarchy() && !w->destroyPending();
  }
  GameFixture& game() { return game_; }
  Findings& findings() { return findings_; }
  // A state the walk cannot set up: the states after it are not looked at.
  void cannot(const std::string& state, const std::string& why) {
    findings_.unreachable(prefix_ + " " + state, why);
    stopped_ = true;
  }

 private:
  GameFixture& game_;
  Findings& findings_;
  std::string prefix_;
  bool stopped_ = false;
};

constexpr const char* kSettle = "wait 0.4\n";
std::string settled(const std::string& script) { return script + kSettle; }
const std::string kLevelSweep = "frames 30\nwait 0.8\n";

std::string digit(int d) { return "press ButtonValue" + std::to_string(d) + "\n"; }

void titleAndPickers(Walk& walk) {
  if (!walk.go("start", "frames 1\n")) return;
  if (walk.game().app->engine().screenName() == "StartScene") walk.look("start");
  if (!walk.go("title", "until scene IntroScene 600\n")) return;
  if (walk.shown("PanelPrivacy")) walk.look("title-consent");
  walk.at("title", kSettle);
  walk.at("credits", settled("press ButtonCredits\nuntil scene Credits 120\n"));
  walk.at("level-picker", settled("press ButtonBack\nuntil scene IntroScene 120\npress ButtonPlay\n"
                                  "until scene LevelPicker 120\n" +
                                  kLevelSweep));
  walk.at("level-picker-next-season", settled("press ButtonSaisonUp\n" + kLevelSweep));
  walk.at("grid-picker",
          settled("press ButtonSaisonDown\n" + kLevelSweep + "press BoutonNiveau4\nuntil scene GridPicker 120\n"));
  walk.at("grid-picker-next-page", settled("press ButtonUp\nframes 2\n"));
}

void creditsInFull(Walk& walk) {
  if (!walk.go("credits-in-full", "until scene IntroScene 600\n")) return;
  walk.game().app->prefs().setInt("NombreDePartiesGagneesTotal", 12000);
  walk.at("credits-in-full", settled("press ButtonCredits\nuntil scene Credits 120\nuntil widget ButtonJaime 10\n"));
}

// Continue pressed until the step's panel shows.
bool continueTo(Walk& walk, const std::string& panel) {
  for (int i = 0; i < 11 && !walk.shown(panel); ++i)
    if (!walk.go(panel, "press ButtonDidactContinuer\nwait 0.3\n")) return false;
  return walk.go(panel, "until widget " + panel + " 10\n");
}

// Every step of the tutorial, its boxes, and the board it hands over to its end.
void tutorial(Walk& walk) {
  if (!walk.at("tutorial-010", settled("until scene IntroScene 600\npress ButtonDidact\nuntil scene MainScene 120\n"
                                       "until playing 900\n")))
    return;
  walk.at("box-tutorial-stop", settled("press ButtonDidactPasser\nuntil messagebox 60\n"));
  if (!walk.go("tutorial-020", "answer ^NO\nwait 0.3\n")) return;
  for (const char* panel : {"PanelEtape020", "PanelEtape030", "PanelEtape040", "PanelEtape050"}) {
    if (!continueTo(walk, panel)) return;
    walk.look("tutorial-" + std::string(panel).substr(10));
  }
  walk.at("box-tutorial-mistake", settled("press ButtonValue7\nuntil messagebox 60\n"));
  if (!walk.go("tutorial-050", "answer ^CONTINUE\nwait 0.3\n")) return;
  const struct {
    int digit;
    const char* next;
  } typed[] = {
      {1, "PanelEtape060"}, {3, "PanelEtape070"}, {2, "PanelEtape080"}, {1, "PanelEtape090"}, {4, "PanelEtape100"}};
  for (const auto& t : typed)
    if (!walk.at("tutorial-" + std::string(t.next).substr(10),
                 settled(digit(t.digit) + "until widget " + std::string(t.next) + " 10\n")))
      return;
  walk.at("tutorial-handed-over", settled("wait 2\npress ButtonDidactContinuer\nuntil widget PanelCommandBas 10\n"));
  walk.at("box-tutorial-quit", settled("press ButtonQuit\nuntil messagebox 60\n"));
  if (!walk.go("box-tutorial-won", "answer ^NO\nwait 0.3\n")) return;
  std::string solve;
  for (const auto& c : testing_support::emptyCells(testing_support::board(walk.game())))
    solve += testing_support::cellCommand(c) + digit(c["solution"].get<int>());
  walk.at("box-tutorial-won", settled(solve + "until messagebox 30\n"));
}

void gridUnavailable(Walk& walk) { walk.at("box-grid-unavailable", settled("until messagebox 600\n")); }

// An easy grid opens its help zone by itself.
void easyGrid(Walk& walk) { walk.at("play-easy", settled("until playing 600\nwait 1\n")); }

void openMenuCard(GameFixture& game) {
  platform::Engine& engine = game.app->engine();
  if (engine.screenRoot()) engine.sendUpwards(*engine.screenRoot(), "Aide");
}

// A given and an empty cell of one row.
struct RowCells {
  json given, empty;
};
RowCells givenAndEmptyInARow(const json& b) {
  for (const auto& g : b["cells"]) {
    if (g["type"] != 2 || g["value"] == 0) continue;
    for (const auto& e : testing_support::emptyCells(b))
      if (e["y"] == g["y"] && e["rang"] != 0) return {g, e};
  }
  return {};
}

// The play screen with everything its cells show, its menus and boxes, to
// the end of the grid and back to the grid picker.
void play(Walk& walk) {
  GameFixture& game = walk.game();
  game.app->prefs().setInt("EtatFeedback", 0);
  if (!walk.at("play", settled("until playing 600\n"))) return;
  json b = testing_support::board(game);
  auto todo = testing_support::emptyCells(b);
  const RowCells row = givenAndEmptyInARow(b);
  if (todo.size() < 6 || row.given.is_null()) return walk.cannot("play-cells", "the grid has no row to play in");
  // A right digit, a digit that repeats a given of its row, pencil marks (one
  // that a given of the row already holds, which shows red), the selection
  // on the right digit.
  json right = todo[0];
  for (const auto& c : todo)
    if (c["x"] != row.empty["x"] || c["y"] != row.empty["y"]) {
      right = c;
      break;
    }
  std::string marks;
  for (const auto& c : todo)
    if (c["y"] == row.given["y"] && (c["x"] != row.empty["x"])) {
      marks = testing_support::cellCommand(c) + "press ButtonSupp" + std::to_string(row.given["value"].get<int>()) +
              "\npress ButtonSupp" + std::to_string(c["solution"].get<int>()) + "\n";
      break;
    }
  walk.at("play-cells", settled(marks + testing_support::cellCommand(row.empty) + digit(row.given["value"].get<int>()) +
                                testing_support::cellCommand(right) + digit(right["solution"].get<int>())));
  // A given away from the repeated digit, which blinks with its repeat.
  json steady;
  for (const auto& c : b["cells"])
    if (c["rang"] == kRangDonne && c["y"] != row.given["y"] && c["value"] != row.given["value"]) steady = c;
  const auto entry = digitColour(game, right["x"], right["y"]), given = digitColour(game, steady["x"], steady["y"]);
  if (!entry || !given) return walk.cannot("play-cells", "the entered and the given digits are not drawn");
  walk.findings().entryAndGiven(*entry, *given);
  walk.at("play-cells-blink", "wait 0.25\n");
  walk.at("play-given-selected", settled(testing_support::cellCommand(row.given)));
  walk.at("play-help-open", settled("press ButtonHelp\n"));
  walk.at("box-quit", settled("press ButtonQuit\nuntil messagebox 60\n"));
  walk.at("box-reset", settled("answer ^NO\nwait 0.3\npress ButtonReset\nuntil messagebox 60\n"));
  walk.at("play-help-menu", settled("answer ^HELP_ZONE_TITLE\nuntil widget PanelMenuDeroulantAidePayante 60\n"));
  walk.at("box-check", settled("press BoutonVerifier\nuntil messagebox 60\n"));
  walk.at("box-fix", settled("answer ^CONTINUE\nwait 0.3\npress BoutonCorriger\nuntil messagebox 60\n"));
  walk.at("play-fixed", settled("answer ^CONTINUE\nwait 0.3\n"));
  walk.at("box-hint-errors", settled("press BoutonConseil\nuntil messagebox 60\n"));
  if (!walk.go("play-hinted", "answer ^CONTINUE\nwait 0.3\npress BoutonFermerMenu\n" +
                                  testing_support::cellCommand(row.empty) + "press ButtonEraser\nframes 2\n"))
    return;
  walk.at("play-hinted", settled("press ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\n"
                                 "until widget PanelMenuDeroulantAidePayante 60\npress BoutonConseil\nframes 2\n"
                                 "press BoutonFermerMenu\n"));
  walk.at("play-clean", settled("press ButtonClean\nframes 2\n"));
  openMenuCard(game);
  walk.at("play-menu-card", kSettle);
  walk.at("box-bonus", settled("press BoutonFermer\nframes 2\nnow 2026-03-01T20:00:00\npress Pieces\nframes 2\n"
                               "now 2026-03-02T08:00:00\npress Pieces\nuntil messagebox 60\n"));
  walk.at("coins", "answer ^CONTINUE\nwait 0.3\n");
  for (int i = 0; i < 10 && walk.shown("PanelDisplayCoins"); ++i)
    if (!walk.go("box-congratulation", "wait 0.5\n")) return;
  if (RunState* run = game.app->engine().findKept<RunState>()) {
    run->NombreDeJoursDeJeuAvantReview = 0;
    run->NombreDeLancementsAvantReview = 0;
    run->NombreDeGrillesFiniesAvantReview = 1;
  }
  std::string solve;
  const json left = testing_support::board(game);
  for (const auto& c : left["cells"])
    if (c["type"] == 2 && c["value"] != c["solution"])
      solve += testing_support::cellCommand(c) + digit(c["solution"].get<int>());
  walk.at("box-congratulation", settled(solve + "until messagebox 60\n"));
  walk.at("box-rating", settled("answer ^CONTINUE\nuntil messagebox 60\n"));
  walk.at("grid-picker-after-a-win", settled("answer ^RATE_ANSWER_NO\nuntil scene GridPicker 600\n"));
}

struct Start {
  std::string grid;
  void (*steps)(Walk&);
  std::vector<std::string> settings = {};
};
const std::vector<std::string> kEveryLink = {"contact_mail=hello@example.org",
                                             "social_page=https://example.org/wendrip"};
const Start kStarts[] = {
    {"", titleAndPickers},
    {"", creditsInFull, kEveryLink},
    {"", tutorial},
    {"000-00-99999.grid", gridUnavailable},
    {"000-01-00002.grid", easyGrid},
    {"000-04-00001.grid", play},
};

// Every start in a fresh game, in the theme given, at each window and language.
Findings walkEverything(Theme theme) {
  Findings findings;
  platform::LogCapture quiet;
  for (const Window& window : kWindows)
    for (const char* language : kLanguages)
      for (const Start& start : kStarts) {
        GameFixture::Setup setup{language, start.grid, {}};
        setup.width = window.width;
        setup.height = window.height;
        setup.frameSeconds = 0.05f;
        GameFixture game(setup, {}, start.settings);
        if (!game.started) {
          findings.unreachable(window.name() + " " + language, game.startError);
          continue;
        }
        game.app->engine().setTextMeasurer(&fonts());
        storeOption(game.app->prefs(), OptionId::Theme, static_cast<std::int32_t>(theme));
        game.app->engine().announceOptionsChanged();
        Walk walk(game, findings, window.name() + " " + language);
        start.steps(walk);
      }
  return findings;
}

}  // namespace

TEST(DarkTheme, EveryScreenDrawsOnlyColoursTheThemeMapsAndEveryTextStandsOut) {
  const Findings found = walkEverything(Theme::Dark);
  EXPECT_TRUE(found.unreachableStates().empty()) << "states not reached:\n" << lines(found.unreachableStates());
  EXPECT_TRUE(found.missingColours().empty()) << "colours the dark theme lacks:\n" << lines(found.missingColours());
  EXPECT_TRUE(found.contrastFaults().empty()) << found.contrastFaults().size() << " texts stand out too little:\n"
                                              << lines(found.contrastFaults());
  EXPECT_GT(found.measuredRuns(), 10000) << "the walks measured too little to mean anything";
  ASSERT_TRUE(found.entryAndGiven());
  const auto [entry, given] = *found.entryAndGiven();
  EXPECT_GE(testing_support::hueDistance(entry, given), kEntryGivenHues)
      << "an entered digit " << hex(entry) << " and a given one " << hex(given) << " differ by their shade alone";
}

TEST(LightTheme, TheShippedColoursContrastIsReportedWithoutFailing) {
  const Findings found = walkEverything(Theme::Light);
  EXPECT_TRUE(found.unreachableStates().empty()) << "states not reached:\n" << lines(found.unreachableStates());
  EXPECT_TRUE(found.missingColours().empty()) << "no theme, nothing can lack";
  ASSERT_TRUE(found.entryAndGiven());
  const auto [entry, given] = *found.entryAndGiven();
  std::cout << "The light theme: " << found.contrastFaults().size() << " texts under their contrast, of "
            << found.measuredRuns() << " points measured; entered digits " << hex(entry) << " and givens " << hex(given)
            << " lie " << number(testing_support::hueDistance(entry, given)) << " apart across the hues\n"
            << lines(found.contrastFaults());
}
