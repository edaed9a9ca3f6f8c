// Every screen of the game, in every language, in fifteen windows from a wide
// desktop to a tall phone, held to the layout rules (layout_rules.h); the
// title and the screens it leads to but the play screen also in two windows
// a little taller than wide, between the tablet and the square. Each
// state is reached as a player reaches it, in a game started at that size;
// the play screen also in a game started on the phone and resized. Text is
// measured with the fonts the game's captures and its window draw with.
//
// A fault prints as one line: the sizes and the languages it shows in, the
// state, the rule, the widget (an address the driver takes back) and the
// numbers of its first size and language; widgets of one pattern (a row of
// keys, the board's cells) with the same fault share a line. A case prints
// at most kLinesPerState lines a state (WENDRIP_LAYOUT_FAULTS=all prints
// every one), then a count of its faults by size and rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "board_json.h"
#include "layout_rules.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/sdl/sdl_fonts.h"
#include "play/run_state.h"
#include "progress/play_options.h"

using testing_support::Fault;
using testing_support::GameFixture;
using testing_support::Snapshot;

namespace {

struct WindowSize {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
  bool operator==(const WindowSize& o) const { return width == o.width && height == o.height; }
};

// Text may not be smaller for the window's shorter side than here.
constexpr WindowSize kPhone{1080, 1920};

const std::vector<WindowSize> kSizes = {{1920, 1080}, {1440, 900},  {1366, 768},  {1280, 800},  {2560, 1440},
                                        {1024, 768},  {1000, 1000}, {640, 480},   {2048, 1536}, {1536, 2048},
                                        {768, 1024},  {1080, 1920}, {1080, 2340}, {1170, 2532}, {720, 1280},
                                        {1000, 1064}, {1000, 1234}};

const std::vector<std::string> kLanguages = {"EN", "FR", "DE", "ES", "PT", "JP"};

// Each case looks at five of the sizes, so the cases run side by side.
struct SizeGroup {
  const char* name;
  std::vector<WindowSize> sizes;
};
// As the test's name shows it.
void PrintTo(const SizeGroup& group, std::ostream* out) {
  for (const auto& size : group.sizes) *out << (&size == &group.sizes.front() ? "" : " ") << size.name();
}

const SizeGroup kSizeGroups[] = {
    {"Desktops", {kSizes.begin(), kSizes.begin() + 5}},
    {"SmallSquareAndTablets", {kSizes.begin() + 5, kSizes.begin() + 10}},
    {"TabletsAndPhones", {kSizes.begin() + 10, kSizes.begin() + 15}},
};
const SizeGroup kUpright = {"Upright", {kSizes.begin() + 15, kSizes.end()}};

// Frames of 1/20 s: the animations end where they would at 60 a second, in
// fewer frames.
constexpr float kFrameSeconds = 0.05f;

// The fonts the captures and the window draw with (an approximation of them
// where none is installed); each label laid out once for all the states and
// languages that show it alike.
testing_support::TextLayouts& texts() {
  static platform::SdlFonts fonts;
  static testing_support::TextLayouts layouts(fonts);
  return layouts;
}

int sizeIndex(const WindowSize& size) {
  return static_cast<int>(std::find(kSizes.begin(), kSizes.end(), size) - kSizes.begin());
}

// Fault lines a case prints for each state, unless WENDRIP_LAYOUT_FAULTS=all.
constexpr std::size_t kLinesPerState = 3;

// A widget's path with its numbers left out, so rows of keys and the
// board's cells read as one.
std::string patternOf(const std::string& path) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const bool digit = path[i] >= '0' && path[i] <= '9';
    if (!digit)
      out += path[i];
    else if (out.empty() || out.back() != '*')
      out += '*';
  }
  return out;
}

// Every fault of a case: one line for a widget's fault under one rule in one
// state, whatever the sizes and languages it shows in.
class Findings {
 public:
  void add(const WindowSize& size, const std::string& language, const std::string& state,
           const std::vector<Fault>& faults) {
    const int at = sizeIndex(size);
    // States read in the order the walks reach them, faults or none.
    stateOrder(state);
    for (const Fault& f : faults) {
      Merged& m = merged_[Key{stateOrder(state), f.rule, f.path}];
      if (m.sizes.empty()) m.first = f.detail + " (at " + size.name() + " " + language + ")";
      if (std::find(m.sizes.begin(), m.sizes.end(), at) == m.sizes.end()) m.sizes.push_back(at);
      if (std::find(m.languages.begin(), m.languages.end(), language) == m.languages.end())
        m.languages.push_back(language);
      ++count_;
      ++bySize_[at][f.rule];
    }
  }

  // A state the walk could not reach: the states after it are not looked at.
  void unreachable(const WindowSize& size, const std::string& language, const std::string& state,
                   const std::string& why) {
    add(size, language, state, {Fault{0, "-", "cannot be reached: " + why}});
  }

  int count() const { return count_; }

  // At most `perState` lines for each state, taking each rule's first line
  // before any rule's second.
  std::string report(std::size_t perState) const {
    // Widgets of one pattern (Chiffre1 … Chiffre9, the board's cells) with
    // the same fault in the same places make one line.
    struct Line {
      int state, rule;
      std::string pattern, where, languages, detail;
      std::vector<std::string> paths;
    };
    std::vector<Line> lines;
    for (const auto& [key, m] : merged_) {
      std::vector<int> sizes = m.sizes;
      std::sort(sizes.begin(), sizes.end());
      std::string where, languages;
      for (int size : sizes) where += (where.empty() ? "" : ",") + kSizes[static_cast<std::size_t>(size)].name();
      for (const auto& l : kLanguages)
        if (std::find(m.languages.begin(), m.languages.end(), l) != m.languages.end())
          languages += (languages.empty() ? "" : ",") + l;
      const std::string pattern = patternOf(key.path);
      auto same = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.state == key.state && l.rule == key.rule && l.pattern == pattern && l.where == where &&
               l.languages == languages && l.detail == m.first;
      });
      if (same != lines.end())
        same->paths.push_back(key.path);
      else
        lines.push_back({key.state, key.rule, pattern, where, languages, m.first, {key.path}});
    }
    std::ostringstream out;
    for (int state = 0; state < static_cast<int>(states_.size()); ++state) {
      std::map<int, std::vector<const Line*>> byRule;
      std::size_t total = 0;
      for (const Line& l : lines)
        if (l.state == state) {
          byRule[l.rule].push_back(&l);
          ++total;
        }
      std::size_t shown = 0;
      for (std::size_t round = 0; shown < std::min(perState, total); ++round)
        for (const auto& [rule, those] : byRule) {
          if (round >= those.size() || shown == perState) continue;
          const Line& l = *those[round];
          const std::string widget = l.paths.size() == 1
                                         ? l.paths.front()
                                         : l.pattern + " (" + std::to_string(l.paths.size()) + " widgets)";
          out << l.where << " " << l.languages << " " << states_[static_cast<std::size_t>(state)] << " "
              << (rule == 0 ? "unreachable" : "rule" + std::to_string(rule)) << " " << widget << " " << l.detail
              << "\n";
          ++shown;
        }
      if (total > shown)
        out << "  … and " << total - shown << " more lines in " << states_[static_cast<std::size_t>(state)]
            << " (WENDRIP_LAYOUT_FAULTS=all prints them)\n";
    }
    out << "By size:\n";
    for (const auto& [size, rules] : bySize_) {
      int total = 0;
      std::string parts;
      for (const auto& [rule, n] : rules) {
        total += n;
        parts += std::string(parts.empty() ? "" : ", ") + (rule == 0 ? "unreachable" : "rule" + std::to_string(rule)) +
                 " " + std::to_string(n);
      }
      out << "  " << kSizes[static_cast<std::size_t>(size)].name() << ": " << total << " (" << parts << ")\n";
    }
    return out.str();
  }

  // Fails the test with the count, and prints the report and `more`.
  void fail(const char* what, const std::string& more) const {
    if (count_ == 0) return;
    const char* all = std::getenv("WENDRIP_LAYOUT_FAULTS");
    const bool every = all && std::string(all) == "all";
    ADD_FAILURE() << count_ << " layout faults in " << what << ":\n"
                  << report(every ? merged_.size() : kLinesPerState) << more;
  }

 private:
  struct Key {
    int state, rule;
    std::string path;
    bool operator<(const Key& o) const { return std::tie(state, rule, path) < std::tie(o.state, o.rule, o.path); }
  };
  struct Merged {
    std::vector<int> sizes;
    std::vector<std::string> languages;
    std::string first;  // the numbers of the first size and language
  };
  int stateOrder(const std::string& state) {
    auto at = std::find(states_.begin(), states_.end(), state);
    if (at != states_.end()) return static_cast<int>(at - states_.begin());
    states_.push_back(state);
    return static_cast<int>(states_.size() - 1);
  }

  std::map<Key, Merged> merged_;
  std::vector<std::string> states_;
  std::map<int, std::map<int, int>> bySize_;
  int count_ = 0;
};

// Hundreds of games log their every start; a case keeps their warnings and
// errors, each once, for its report.
class QuietLog {
 public:
  QuietLog()
      : previous_(platform::Log::setSink([this](platform::LogLevel level, std::string_view line) {
          if (level != platform::LogLevel::Info) kept_.insert(std::string(line));
        })) {}
  ~QuietLog() { platform::Log::setSink(previous_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

  std::string report() const {
    std::string out;
    for (const auto& line : kept_) out += "  " + line + "\n";
    return out.empty() ? out : "The games' warnings and errors:\n" + out;
  }

 private:
  platform::Log::Sink previous_;
  std::set<std::string> kept_;
};

// The labels' text scales on the phone, by state, for rule 6.
using PhoneScales = std::map<std::string, std::map<std::string, float>>;

// Looks at one state of the screen: rules 1 to 5, and rule 6 against the
// phone, whose own scales it records when the window is the phone.
class Looker {
 public:
  // A looker for the phone's own run in a case that does not check the
  // phone (`recordFaults` false) only records its scales, and the states it
  // could not reach, whose text then goes unchecked.
  Looker(Findings& findings, PhoneScales& phone, const std::string& language, bool recordFaults = true)
      : findings_(findings), phone_(phone), language_(language), recordFaults_(recordFaults) {}

  // `phoneState` names the state whose scales on the phone the text keeps
  // up with, when it is not `state` itself.
  void look(platform::Engine& engine, const std::string& state, const std::string& phoneState = {}) {
    const WindowSize size{engine.screenWidth(), engine.screenHeight()};
    const Snapshot shot = testing_support::takeSnapshot(engine, texts());
    std::vector<Fault> faults = testing_support::checkLayout(shot);
    if (size == kPhone && phoneState.empty()) {
      phone_[state] = testing_support::textScales(shot);
    } else if (auto found = phone_.find(phoneState.empty() ? state : phoneState); found != phone_.end()) {
      for (Fault& f : testing_support::checkTextScale(shot, found->second)) faults.push_back(std::move(f));
    }
    if (recordFaults_) findings_.add(size, language_, state, faults);
  }

  void unreachable(platform::Engine& engine, const std::string& state, const std::string& why) {
    findings_.unreachable({engine.screenWidth(), engine.screenHeight()}, language_, state, why);
  }

 private:
  Findings& findings_;
  PhoneScales& phone_;
  std::string language_;
  bool recordFaults_;
};

// One game's way through its states.
class Walk {
 public:
  Walk(GameFixture& game, Looker& looker) : game_(game), looker_(looker) {}

  // Runs driver lines on the way to `state`; false (noted) when they fail.
  bool go(const std::string& state, const std::string& script) {
    if (stopped_) return false;
    int status = 0;
    const std::vector<nlohmann::json> out = game_.run(script, &status);
    if (status == 0) return true;
    std::string why = out.empty() ? "no output" : out.back().value("error", out.back().dump());
    // A press that something on top took explains most of them.
    for (const auto& line : out)
      if (line.value("blocked", false))
        why += "; the press on " + line.value("target", "?") + " went to " +
               (line["hit"].is_string() ? line["hit"].get<std::string>() : std::string("nothing"));
    looker_.unreachable(game_.app->engine(), state, why);
    stopped_ = true;
    return false;
  }

  // Reaches `state` with `script`, then looks at it.
  bool at(const std::string& state, const std::string& script) {
    if (!go(state, script)) return false;
    look(state);
    return true;
  }

  void look(const std::string& state) { looker_.look(game_.app->engine(), state); }

  bool shown(const std::string& name) const {
    platform::Widget* w = game_.app->engine().find(name);
    return w && w->activeInHierarchy() && !w->destroyPending();
  }

  GameFixture& game() { return game_; }

 private:
  GameFixture& game_;
  Looker& looker_;
  bool stopped_ = false;
};

// Time enough for a box's pop, a menu's entrance and the help zone's zoom.
constexpr const char* kSettle = "wait 0.3\n";

std::string settled(const std::string& script) { return script + kSettle; }

// The level panel's sweep takes its frames, then springs back into place.
const std::string kLevelSweep = "frames 30\nwait 0.5\n";

// The settings' list scrolled to its end, as a finger would take it there,
// so its last rows are seen where the window is too low for all of them.
void scrollSettingsToTheEnd(GameFixture& game) {
  platform::Widget* panel = game.app->engine().find("PanelSettings");
  if (platform::Widget* list = panel ? panel->findChild("Carte/Liste") : nullptr)
    list->setNormalizedScrollPosition({0, 0});
}

// The settings, at the top of their list and at its end.
void settingsPanel(Walk& walk, const std::string& state) {
  walk.look(state);
  scrollSettingsToTheEnd(walk.game());
  walk.at(state + "-end", "frames 2\n");
}

// The title and the screens it leads to but the play screen: the consent
// panel (should it stay on a first start), the credits, the level picker on
// two seasons and the grid picker on two pages.
void titleCreditsAndPickers(Walk& walk) {
  if (!walk.go("title", "until scene IntroScene 600\n")) return;
  if (walk.shown("PanelPrivacy")) walk.look("title-consent");
  walk.at("title", kSettle);
  if (!walk.go("settings", settled("press ButtonSettings\nuntil scene Settings 120\n"))) return;
  settingsPanel(walk, "settings");
  walk.at("credits",
          settled("press ButtonBack\nuntil scene IntroScene 120\npress ButtonCredits\nuntil scene Credits 120\n"));
  walk.at("level-picker",
          settled("press ButtonBack\nuntil scene IntroScene 120\npress ButtonPlay\nuntil scene LevelPicker 120\n" +
                  kLevelSweep));
  // The next season shows both of the season's steps, the next page both page buttons.
  walk.at("level-picker-next-season", settled("press ButtonSaisonUp\n" + kLevelSweep));
  walk.at("grid-picker",
          settled("press ButtonSaisonDown\n" + kLevelSweep + "press BoutonNiveau4\nuntil scene GridPicker 120\n"));
  walk.at("grid-picker-next-page", settled("press ButtonUp\nframes 2\n"));
}

// The same, then the tutorial with its boxes.
void titleAndItsScreens(Walk& walk) {
  titleCreditsAndPickers(walk);
  walk.at("tutorial-step1", settled("press ButtonBack\nuntil scene LevelPicker 120\npress ButtonBack\n"
                                    "until scene IntroScene 120\npress ButtonDidact\nuntil scene MainScene 120\n"
                                    "until playing 900\n"));
  walk.at("box-tutorial-stop", settled("press ButtonDidactPasser\nuntil messagebox 60\n"));
  if (!walk.go("tutorial-keypad", "answer ^NO\nwait 0.3\n")) return;
  for (int i = 0; i < 6 && !walk.shown("PanelEtape050"); ++i)
    if (!walk.go("tutorial-keypad", "press ButtonDidactContinuer\nwait 0.3\n")) return;
  walk.at("tutorial-keypad", settled("until widget PanelEtape050 10\n"));
  // A wrong digit on the keypad's step.
  walk.at("box-tutorial-mistake", settled("press ButtonValue7\nuntil messagebox 60\n"));
}

void gridUnavailable(Walk& walk) { walk.at("box-grid-unavailable", settled("until messagebox 600\n")); }

// A build whose settings name every link, and a player past the wins that
// bring the badge: the credits at their fullest.
const std::vector<std::string> kEveryLink = {"contact_mail=hello@example.org",
                                             "social_page=https://example.org/wendrip"};

void creditsInFull(Walk& walk) {
  if (!walk.go("credits-in-full", "until scene IntroScene 600\n")) return;
  walk.game().app->prefs().setInt("NombreDePartiesGagneesTotal", 12000);
  walk.at("credits-in-full", settled("press ButtonCredits\nuntil scene Credits 120\nuntil widget ButtonJaime 10\n"));
}

// The play screen's boxes, menus and help zone on a fresh grid of level 4,
// whose help zone starts closed, then the grid solved.
constexpr const char* kPlayGrid = "000-04-00001.grid";

void openMenuCard(GameFixture& game) {
  // No control of the screen opens the small menu card; its operation does.
  platform::Engine& engine = game.app->engine();
  if (engine.screenRoot()) engine.sendUpwards(*engine.screenRoot(), "Aide");
}

// The input assists switched as the settings switch them: the command bar
// with its fill button, the board filled with pencil marks and a digit key
// locked.
void inputAssists(GameFixture& game, bool on) {
  storeOption(game.app->prefs(), OptionId::AutoMarks, on ? 1 : 0);
  storeOption(game.app->prefs(), OptionId::DigitFirst, on ? 1 : 0);
  game.app->engine().announceOptionsChanged();
}
constexpr const char* kAssistsAtWork = "press ButtonFillMarks\ndown Chiffre5\nwait 0.6\nup Chiffre5\n";
// The fill undone and the options off again: the board as it was.
constexpr const char* kAssistsUndone = "press ButtonUndo\nframes 2\n";

void play(Walk& walk) {
  GameFixture& game = walk.game();
  game.app->prefs().setInt("EtatFeedback", 0);
  walk.at("play", settled("until playing 600\n"));
  inputAssists(game, true);
  walk.at("play-input-assists", settled(kAssistsAtWork));
  if (!walk.go("play-input-assists", kAssistsUndone)) return;
  inputAssists(game, false);
  if (!walk.go("play-settings", settled("press ButtonSettings\nuntil widget PanelSettings 10\n"))) return;
  settingsPanel(walk, "play-settings");
  if (!walk.go("play-help-open", "press ButtonBack\nframes 2\n")) return;
  walk.at("play-help-open", settled("press ButtonHelp\n"));
  walk.at("box-quit", settled("press ButtonQuit\nuntil messagebox 60\n"));
  walk.at("box-reset", settled("answer ^NO\nwait 0.3\npress ButtonReset\nuntil messagebox 60\n"));
  walk.at("play-help-menu", settled("answer ^HELP_ZONE_TITLE\nuntil widget PanelMenuDeroulantAidePayante 60\n"));
  walk.at("box-check", settled("press BoutonVerifier\nuntil messagebox 60\n"));
  if (!walk.go("play-menu-card", "answer ^CONTINUE\nwait 0.3\n")) return;
  if (walk.shown("BoutonFermerMenu") && !walk.go("play-menu-card", "press BoutonFermerMenu\nframes 2\n")) return;
  openMenuCard(game);
  walk.at("play-menu-card", kSettle);
  // The daily bonus: the first look at the coins stores the day, the next
  // day's brings the box.
  walk.at("box-bonus", settled("press BoutonFermer\nframes 2\nnow 2026-03-01T20:00:00\npress Pieces\nframes 2\n"
                               "now 2026-03-02T08:00:00\npress Pieces\nuntil messagebox 60\n"));
  if (!walk.go("box-congratulation", "answer ^CONTINUE\nwait 0.3\n")) return;
  // The bonus's coin panel goes before the grid is solved, so the boxes to
  // come are seen alone.
  for (int i = 0; i < 10 && walk.shown("PanelDisplayCoins"); ++i)
    if (!walk.go("box-congratulation", "wait 0.5\n")) return;
  // The rating request follows the first win.
  if (RunState* run = game.app->engine().findKept<RunState>()) {
    run->NombreDeJoursDeJeuAvantReview = 0;
    run->NombreDeLancementsAvantReview = 0;
    run->NombreDeGrillesFiniesAvantReview = 1;
  }
  std::string solve;
  for (const auto& c : testing_support::emptyCells(testing_support::board(game)))
    solve += testing_support::cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
  walk.at("box-congratulation", settled(solve + "until messagebox 60\n"));
  walk.at("box-rating", settled("answer ^CONTINUE\nuntil messagebox 60\n"));
}

// The play screen with the assists that change what the board shows: the
// area tinted, a digit in focus, a duplicate held red and underlined, red
// pencil marks underlined, and each digit key counting what is left.
void switchTheBoardAssistsOn(GameFixture& game) {
  for (OptionId id : {OptionId::HighlightArea, OptionId::SameDigit, OptionId::DigitsLeft, OptionId::SteadyErrors})
    storeOption(game.app->prefs(), id, 1);
  game.app->engine().announceOptionsChanged();
}

// The digits a cell of the dumped board may still take, with `placed` on it
// too: pencil marks of them stay grey.
std::vector<int> candidates(const nlohmann::json& b, const nlohmann::json& cell,
                            const std::vector<std::pair<nlohmann::json, int>>& placed) {
  const int x = cell["x"], y = cell["y"];
  std::set<int> taken;
  auto take = [&](int cx, int cy, int v) {
    if (cx == x || cy == y || (cx / 3 == x / 3 && cy / 3 == y / 3)) taken.insert(v);
  };
  for (const auto& c : b["cells"])
    if (c["type"] == 2 && c["value"] != 0) take(c["x"], c["y"], c["value"]);
  for (const auto& [c, v] : placed) take(c["x"], c["y"], v);
  std::vector<int> out;
  for (int v = 1; v <= 9; ++v)
    if (!taken.count(v)) out.push_back(v);
  return out;
}

void playWithTheBoardAssists(Walk& walk) {
  GameFixture& game = walk.game();
  if (!walk.go("play-assists", "until playing 600\n")) return;
  switchTheBoardAssistsOn(game);
  const nlohmann::json b = testing_support::board(game);
  const std::vector<nlohmann::json> empty = testing_support::emptyCells(b);
  // A right digit and a duplicate of a given in its row.
  std::vector<std::pair<nlohmann::json, int>> placed = {{empty[1], empty[1]["solution"].get<int>()}};
  for (const auto& given : b["cells"]) {
    if (given["rang"] != 99 || given["type"] != 2 || placed.size() > 1) continue;
    for (const auto& e : empty)
      if (e["y"] == given["y"] && e != empty[1]) {
        placed.push_back({e, given["value"].get<int>()});
        break;
      }
  }
  std::string moves;
  for (const auto& [c, v] : placed)
    moves += testing_support::cellCommand(c) + "press ButtonValue" + std::to_string(v) + "\n";
  // Pencil marks a digit in focus makes bold, none of them red: a red mark
  // brings the clean button, which the walk of the plain play screen leaves out.
  std::vector<nlohmann::json> marked;
  for (const auto& c : empty)
    if (marked.size() < 2 && c != empty[1] && c != placed.back().first) marked.push_back(c);
  const std::vector<int> first = candidates(b, marked[0], placed), second = candidates(b, marked[1], placed);
  for (std::size_t i = 0; i < first.size() && i < 3; ++i)
    moves += testing_support::cellCommand(marked[0]) + "press ButtonSupp" + std::to_string(first[i]) + "\n";
  moves += testing_support::cellCommand(marked[1]) + "press ButtonSupp" + std::to_string(second.front()) + "\n";
  walk.at("play-assists", settled(moves));
}

// The tutorial's keypad counting the digits left, reached as the plain walk reaches it.
void tutorialWithTheBoardAssists(Walk& walk) {
  if (!walk.go("tutorial-keypad-assists", "until scene IntroScene 600\n")) return;
  switchTheBoardAssistsOn(walk.game());
  if (!walk.go("tutorial-keypad-assists",
               "press ButtonPlay\nuntil scene LevelPicker 120\n" + kLevelSweep +
                   "press BoutonNiveau4\nuntil scene GridPicker 120\npress ButtonBack\nuntil scene LevelPicker 120\n"
                   "press ButtonBack\nuntil scene IntroScene 120\npress ButtonDidact\nuntil scene MainScene 120\n"
                   "until playing 900\nwait 0.3\n"))
    return;
  for (int i = 0; i < 6 && !walk.shown("PanelEtape050"); ++i)
    if (!walk.go("tutorial-keypad-assists", "press ButtonDidactContinuer\nwait 0.3\n")) return;
  walk.at("tutorial-keypad-assists", settled("until widget PanelEtape050 10\n"));
}

struct Start {
  std::string grid;  // straight to the play screen on this grid, or the title
  void (*steps)(Walk&);
  std::vector<std::string> settings = {};  // as --setting KEY=VALUE gives them
};

// Each start in a fresh game at each size and in each language; the phone
// first in each language, for rule 6.
void runFresh(const std::vector<Start>& starts, const SizeGroup& group) {
  QuietLog log;
  Findings findings;
  std::vector<WindowSize> sizes = group.sizes;
  sizes.erase(std::remove(sizes.begin(), sizes.end(), kPhone), sizes.end());
  sizes.insert(sizes.begin(), kPhone);
  const bool checkPhone = std::find(group.sizes.begin(), group.sizes.end(), kPhone) != group.sizes.end();
  for (const std::string& language : kLanguages) {
    PhoneScales phone;
    for (const WindowSize& size : sizes) {
      Looker looker(findings, phone, language, size == kPhone ? checkPhone : true);
      for (const Start& start : starts) {
        GameFixture::Setup setup{language, start.grid, {}};
        setup.width = size.width;
        setup.height = size.height;
        setup.frameSeconds = kFrameSeconds;
        GameFixture game(setup, {}, start.settings);
        ASSERT_TRUE(game.started) << game.startError;
        ASSERT_EQ(WindowSize({game.app->engine().screenWidth(), game.app->engine().screenHeight()}).name(),
                  size.name());
        Walk walk(game, looker);
        start.steps(walk);
      }
    }
  }
  findings.fail(group.name, log.report());
}

// The play screen of a game started on the phone, resized to each size in
// each of its states, and back.
void runResized(const SizeGroup& group) {
  QuietLog log;
  Findings findings;
  for (const std::string& language : kLanguages) {
    PhoneScales phone;
    GameFixture::Setup setup{language, kPlayGrid, {}};
    setup.width = kPhone.width;
    setup.height = kPhone.height;
    setup.frameSeconds = kFrameSeconds;
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    // The phone's faults are the fresh games' to find.
    Looker phoneLooker(findings, phone, language, false), looker(findings, phone, language);
    Walk walk(game, phoneLooker);
    auto everySize = [&](const std::string& state) {
      walk.look(state);
      for (const WindowSize& size : group.sizes) {
        if (size == kPhone) continue;
        const nlohmann::json resized = game.one("resize " + std::to_string(size.width) + " " +
                                                std::to_string(size.height));
        ASSERT_EQ(resized["screen"], nlohmann::json::array({size.width, size.height})) << resized;
        game.run("frames 2\n");
        looker.look(game.app->engine(), state + " (resized from 1080x1920)", state);
        game.run("resize 1080 1920\nframes 2\n");
      }
    };
    auto resizedLooks = [&](const std::string& state, const std::string& script) {
      if (!walk.go(state, script)) return false;
      everySize(state);
      return true;
    };
    if (!resizedLooks("play", settled("until playing 600\n"))) continue;
    inputAssists(game, true);
    if (!resizedLooks("play-input-assists", settled(kAssistsAtWork))) continue;
    if (!walk.go("play-input-assists", kAssistsUndone)) continue;
    inputAssists(game, false);
    if (!resizedLooks("play-settings", settled("press ButtonSettings\nuntil widget PanelSettings 10\n"))) continue;
    scrollSettingsToTheEnd(game);
    if (!resizedLooks("play-settings-end", "frames 2\n")) continue;
    if (!walk.go("play-help-open", "press ButtonBack\nframes 2\n")) continue;
    if (!resizedLooks("play-help-open", settled("press ButtonHelp\n"))) continue;
    if (!resizedLooks("box-quit", settled("press ButtonQuit\nuntil messagebox 60\n"))) continue;
    if (!resizedLooks("play-help-menu",
                      settled("answer ^HELP_ZONE_TITLE\nuntil widget PanelMenuDeroulantAidePayante 60\n")))
      continue;
    if (!walk.go("play-menu-card", "press BoutonFermerMenu\nframes 2\n")) continue;
    openMenuCard(game);
    resizedLooks("play-menu-card", kSettle);
  }
  findings.fail(group.name, log.report());
}

class WindowShapes : public testing::TestWithParam<SizeGroup> {};

TEST_P(WindowShapes, TitleCreditsPickersTutorialAndAGridThatCannotOpen) {
  runFresh({{"", titleAndItsScreens}, {"000-00-99999.grid", gridUnavailable}, {"", creditsInFull, kEveryLink}},
           GetParam());
}
TEST(UprightWindows, TitleCreditsPickersAndTheCreditsInFull) {
  runFresh({{"", titleCreditsAndPickers}, {"", creditsInFull, kEveryLink}}, kUpright);
}
TEST_P(WindowShapes, PlayScreenItsMenusAndBoxesToTheEndOfTheGrid) { runFresh({{kPlayGrid, play}}, GetParam()); }
TEST_P(WindowShapes, PlayScreenResizedFromThePhone) { runResized(GetParam()); }
TEST_P(WindowShapes, PlayScreenAndTheTutorialsKeypadWithTheBoardAssistsOn) {
  runFresh({{kPlayGrid, playWithTheBoardAssists}, {"", tutorialWithTheBoardAssists}}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowShapes, testing::ValuesIn(kSizeGroups),
                         [](const testing::TestParamInfo<SizeGroup>& info) { return std::string(info.param.name); });

}  // namespace
