// The assists that change what the board shows, through the real game and
// the headless driver, as a player meets them: a grid opened with them on
// tints the selection's area, marks the digit in focus, counts the digits
// left on the keys and holds the errors red and underlined; switched off
// while the grid is played, the board and the keys look as they always did.

#include <set>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/preferences.h"
#include "progress/play_options.h"
#include "recording_renderer.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";
constexpr const char* kOpen = "until playing 600\n";
constexpr OptionId kShown[] = {OptionId::HighlightArea, OptionId::SameDigit, OptionId::DigitsLeft,
                               OptionId::SteadyErrors};

using Cells = std::set<std::pair<int, int>>;

std::pair<int, int> at(const json& c) { return {c["x"].get<int>(), c["y"].get<int>()}; }

bool playable(const json& c) { return c["type"] == 2 && c["x"].get<int>() < 9 && c["y"].get<int>() < 9; }

// The playable cells whose drawn look has `field` true.
Cells cellsWith(const json& b, const char* field) {
  Cells out;
  for (const auto& c : b["cells"])
    if (playable(c) && c["look"][field] == true) out.insert(at(c));
  return out;
}

Cells areaOf(std::pair<int, int> s) {
  Cells out;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if ((x == s.first || y == s.second || (x / 3 == s.first / 3 && y / 3 == s.second / 3)) && std::pair{x, y} != s)
        out.insert({x, y});
  return out;
}

// The cells showing digit d, but `except`.
Cells copiesOf(const json& b, int d, std::pair<int, int> except) {
  Cells out;
  for (const auto& c : b["cells"])
    if (playable(c) && c["value"] == d && c["affichage"] == 0 && at(c) != except) out.insert(at(c));
  return out;
}

int placed(const json& b, int d) { return static_cast<int>(copiesOf(b, d, {-1, -1}).size()); }

void setAll(GameFixture& g, bool on) {
  for (OptionId id : kShown) ASSERT_TRUE(storeOption(g.app->prefs(), id, on ? 1 : 0));
  g.app->engine().announceOptionsChanged();
}

json widget(GameFixture& g, const std::string& address) { return g.one("dump widget " + address)["widget"]; }

// A data folder of a game played once to its title, whose stored options
// have the four assists on (or off).
struct PreparedFolder {
  std::filesystem::path dir;
  explicit PreparedFolder(bool on)
      : dir(std::filesystem::temp_directory_path() /
            ("wendrip-assists-" + std::to_string(::getpid()) + (on ? "-on" : "-off"))) {
    std::filesystem::remove_all(dir);
    GameFixture first(GameFixture::Setup{"EN", {}, dir});
    EXPECT_TRUE(first.started) << first.startError;
    first.run("until scene IntroScene 600\n");
    for (OptionId id : kShown) EXPECT_TRUE(storeOption(first.app->prefs(), id, on ? 1 : 0));
  }
  ~PreparedFolder() { std::filesystem::remove_all(dir); }
  PreparedFolder(const PreparedFolder&) = delete;
  PreparedFolder& operator=(const PreparedFolder&) = delete;
};

// A given and an empty cell of its row that no copy of the given's digit
// blocks otherwise, for a duplicate the player makes.
struct Duplicate {
  json given, empty;
};
Duplicate duplicateInARow(const json& b) {
  for (const auto& g : b["cells"]) {
    if (g["rang"] != 99 || !playable(g)) continue;
    for (const auto& e : emptyCells(b))
      if (e["y"] == g["y"] && playable(e)) return {g, e};
  }
  ADD_FAILURE() << "no given with an empty cell in its row";
  return {};
}

}  // namespace

TEST(BoardAssists, AGridOpenedWithThemOnShowsTheAreaTheDigitInFocusAndTheCounts) {
  PreparedFolder folder(true);
  GameFixture game(GameFixture::Setup{"EN", kGrid, folder.dir});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json b = board(game);
  EXPECT_EQ(b["assists"]["highlightArea"], true);
  EXPECT_EQ(b["assists"]["digitsLeft"], true);

  // An empty cell: its row, column and block tinted, nothing in focus.
  const json empty = emptyCells(b)[10];
  game.run(cellCommand(empty) + "frames 1\n");
  b = board(game);
  EXPECT_EQ(cellsWith(b, "areaTint"), areaOf(at(empty)));
  EXPECT_TRUE(cellsWith(b, "sameDigit").empty());
  EXPECT_EQ(b["assists"]["digitInFocus"], 0);

  // Its digit entered: every other copy marked, the key's count one less.
  const int d = empty["solution"];
  const int before = placed(b, d);
  EXPECT_EQ(widget(game, "Chiffre" + std::to_string(d) + "/Reste")["text"], std::to_string(9 - before));
  game.run("press ButtonValue" + std::to_string(d) + "\nframes 1\n");
  b = board(game);
  EXPECT_EQ(b["assists"]["digitInFocus"], d);
  EXPECT_EQ(cellsWith(b, "sameDigit"), copiesOf(b, d, at(empty)));
  EXPECT_FALSE(cellsWith(b, "sameDigit").empty());
  for (int k = 1; k <= 9; ++k) {
    json count = widget(game, "Chiffre" + std::to_string(k) + "/Reste");
    EXPECT_EQ(count["active"], true) << k;
    EXPECT_EQ(count["text"], std::to_string(9 - placed(b, k))) << k;
  }
  EXPECT_EQ(widget(game, "Chiffre" + std::to_string(d) + "/Reste")["text"], std::to_string(8 - before));

  // A pencil mark of another digit on another empty cell puts that digit in
  // focus: its copies and its marks, drawn bold.
  const int m = d % 9 + 1;
  json other;
  for (const auto& c : emptyCells(b))
    if (playable(c) && at(c) != at(empty)) other = c;
  json marked;
  for (const auto& c : emptyCells(b))
    if (playable(c) && at(c) != at(empty) && at(c) != at(other)) marked = c;
  game.run(cellCommand(marked) + "press ButtonSupp" + std::to_string(m) + "\n" + cellCommand(other) +
           "press ButtonSupp" + std::to_string(m) + "\nframes 1\n");
  b = board(game);
  EXPECT_EQ(b["assists"]["digitInFocus"], m);
  EXPECT_EQ(cellsWith(b, "sameDigit"), copiesOf(b, m, at(other)));
  const unsigned bit = 1u << (m - 1);
  for (const json& c : {marked, other}) {
    json look = cellAt(b, c["x"], c["y"])["look"];
    EXPECT_EQ(look["boldMarks"].get<unsigned>(), bit) << look;
    EXPECT_NE(look["marks"][m - 1].get<std::string>().find("<color="), std::string::npos) << look;
  }
  // Moving on forgets the key: an empty cell again has no digit in focus.
  game.run(cellCommand(marked) + "frames 1\n");
  b = board(game);
  EXPECT_EQ(b["assists"]["digitInFocus"], 0);
  EXPECT_TRUE(cellsWith(b, "sameDigit").empty());
  EXPECT_EQ(cellAt(b, other["x"], other["y"])["look"]["boldMarks"], 0u);
  // So does the eraser, though the selection stays.
  game.run("press ButtonSupp" + std::to_string(m) + "\nframes 1\n");
  ASSERT_EQ(board(game)["assists"]["digitInFocus"], m);
  game.run("press ButtonEraser\nframes 1\n");
  EXPECT_EQ(board(game)["assists"]["digitInFocus"], 0);
}

TEST(BoardAssists, SteadyErrorsHoldDuplicatesRedAndUnderlinedAndTheFixAndRedMarksUnderlined) {
  PreparedFolder folder(true);
  GameFixture game(GameFixture::Setup{"EN", kGrid, folder.dir});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  const json b0 = board(game);
  const Duplicate dup = duplicateInARow(b0);
  const int d = dup.given["value"];
  // A red pencil mark: the given's digit pencilled in an empty cell of its row.
  json pencilled;
  for (const auto& c : emptyCells(b0))
    if (playable(c) && c["y"] == dup.given["y"] && at(c) != at(dup.empty)) pencilled = c;
  ASSERT_FALSE(pencilled.is_null());
  game.run(cellCommand(pencilled) + "press ButtonSupp" + std::to_string(d) + "\n" + cellCommand(dup.empty) +
           "press ButtonValue" + std::to_string(d) + "\nframes 1\n");
  // Through a second of blinking, both copies keep their digit, red and underlined.
  for (int step = 0; step < 5; ++step) {
    const json b = board(game);
    for (const json& c : {dup.given, dup.empty}) {
      json look = cellAt(b, c["x"], c["y"])["look"];
      EXPECT_TRUE(cellAt(b, c["x"], c["y"])["erreur"]) << step;
      EXPECT_EQ(look["digit"], std::to_string(d)) << step;
      EXPECT_EQ(look["digitColour"], json::array({255, 0, 0, 255})) << step;
      EXPECT_EQ(look["digitUnderlined"], true) << step;
    }
    json mark = cellAt(b, pencilled["x"], pencilled["y"])["look"];
    EXPECT_EQ(mark["underlinedMarks"].get<unsigned>(), 1u << (d - 1)) << mark;
    EXPECT_EQ(mark["marks"][d - 1], "<color=red>" + std::to_string(d) + "</Color>");
    game.run("wait 0.25\n");
  }
  // The fix's wrong digits are underlined too: a wrong digit where no copy clashes.
  json wrongCell;
  int wrong = 0;
  const json b1 = board(game);
  for (const auto& c : emptyCells(b1)) {
    if (!playable(c)) continue;
    for (int v = 1; v <= 9 && !wrong; ++v)
      if (v != c["solution"] && placed(b1, v) < 9) {
        bool clash = false;
        for (const auto& o : b1["cells"])
          if (playable(o) && o["value"] == v &&
              (o["x"] == c["x"] || o["y"] == c["y"] ||
               (o["x"].get<int>() / 3 == c["x"].get<int>() / 3 && o["y"].get<int>() / 3 == c["y"].get<int>() / 3)))
            clash = true;
        if (!clash) wrong = v;
      }
    if (wrong) {
      wrongCell = c;
      break;
    }
  }
  ASSERT_NE(wrong, 0);
  game.run(cellCommand(wrongCell) + "press ButtonValue" + std::to_string(wrong) +
           "\npress ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\n"
           "until widget PanelMenuDeroulantAidePayante 60\npress BoutonCorriger\nuntil messagebox 60\n"
           "answer ^CONTINUE\nframes 2\n");
  json look = cellAt(board(game), wrongCell["x"], wrongCell["y"])["look"];
  EXPECT_EQ(look["digitColour"], json::array({255, 0, 0, 255})) << look;
  EXPECT_EQ(look["digitUnderlined"], true) << look;
}

TEST(BoardAssists, SwitchedOffWhilePlayedTheBoardAndTheKeysLookAsIfNeverOn) {
  // The same moves in two games: one with the assists on, then off; one
  // that never had them. The same frame draws the same picture.
  PreparedFolder onFolder(true), plainFolder(false);
  GameFixture on(GameFixture::Setup{"EN", kGrid, onFolder.dir});
  GameFixture plain(GameFixture::Setup{"EN", kGrid, plainFolder.dir});
  ASSERT_TRUE(on.started && plain.started);
  on.run(kOpen);
  plain.run(kOpen);
  const json b = board(plain);
  const Duplicate dup = duplicateInARow(b);
  const int d = dup.given["value"];
  std::string moves = cellCommand(dup.empty) + "press ButtonSupp" + std::to_string(d) + "\npress ButtonSupp" +
                      std::to_string(d % 9 + 1) + "\n" + cellCommand(dup.given) + "frames 1\n";
  for (const auto& c : emptyCells(b))
    if (playable(c) && c["solution"] == d && c["y"] != dup.given["y"])
      moves += cellCommand(c) + "press ButtonValue" + std::to_string(d) + "\n";
  moves += cellCommand(dup.empty) + "press ButtonValue" + std::to_string(d) + "\nframes 1\n";
  on.run(moves);
  plain.run(moves);
  ASSERT_EQ(on.app->engine().frameCount(), plain.app->engine().frameCount());

  // On: the key of the digit placed nine times (and a tenth) is dimmed and counts none.
  json key = widget(on, "Chiffre" + std::to_string(d));
  EXPECT_FLOAT_EQ(key["opacity"].get<float>(), 0.4f);
  EXPECT_EQ(widget(on, "Chiffre" + std::to_string(d) + "/Reste")["text"], "0");
  EXPECT_FALSE(cellsWith(board(on), "areaTint").empty());
  // A dimmed key still enters its digit.
  json last = emptyCells(board(on)).back();
  on.run(cellCommand(last) + "press ButtonValue" + std::to_string(d) + "\n");
  plain.run(cellCommand(last) + "press ButtonValue" + std::to_string(d) + "\n");
  EXPECT_EQ(cellAt(board(on), last["x"], last["y"])["value"], d);

  // Off, and past the blink's next turn, which steady errors had held.
  setAll(on, false);
  on.run("wait 0.6\n");
  plain.run("wait 0.6\n");
  const json bo = board(on);
  for (const char* field : {"areaTint", "sameDigit", "digitUnderlined"}) EXPECT_TRUE(cellsWith(bo, field).empty());
  EXPECT_EQ(bo["assists"]["steadyErrors"], false);
  for (int k = 1; k <= 9; ++k) {
    const std::string name = "Chiffre" + std::to_string(k);
    EXPECT_EQ(widget(on, name + "/Reste")["active"], false) << k;
    EXPECT_EQ(widget(on, name)["opacity"], widget(plain, name)["opacity"]) << k;
    EXPECT_EQ(widget(on, name + "/Text")["rect"], widget(plain, name + "/Text")["rect"]) << k;
  }
  const json bp = board(plain);
  for (std::size_t i = 0; i < bp["cells"].size(); ++i) EXPECT_EQ(bo["cells"][i]["look"], bp["cells"][i]["look"]) << i;
  // Every fill and text of the frame, in order, where and in what colour.
  testing_support::RecordingRenderer a, p;
  on.app->engine().draw(a);
  plain.app->engine().draw(p);
  ASSERT_EQ(a.ops.size(), p.ops.size());
  for (std::size_t i = 0; i < a.ops.size(); ++i) {
    const auto &x = a.ops[i], &y = p.ops[i];
    ASSERT_TRUE(x.what == y.what && x.color == y.color && x.rect.x == y.rect.x && x.rect.y == y.rect.y &&
                x.rect.w == y.rect.w && x.rect.h == y.rect.h)
        << "draw " << i << ": \"" << x.what << "\" against \"" << y.what << "\"";
  }
}

TEST(BoardAssists, SwitchedOnWhilePlayedTheyShowAtTheNextFrame) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  const json empty = emptyCells(board(game))[3];
  game.run(cellCommand(empty) + "frames 1\n");
  EXPECT_TRUE(cellsWith(board(game), "areaTint").empty());
  // The keys as laid out: no count yet.
  EXPECT_EQ(widget(game, "Chiffre1")["children"], json::array({"Text"}));
  setAll(game, true);
  game.run("frames 1\n");
  EXPECT_EQ(cellsWith(board(game), "areaTint"), areaOf(at(empty)));
  EXPECT_EQ(widget(game, "Chiffre1/Reste")["active"], true);
  // One option alone: the area only.
  setAll(game, false);
  ASSERT_TRUE(storeOption(game.app->prefs(), OptionId::HighlightArea, 1));
  game.app->engine().announceOptionsChanged();
  game.run("frames 1\n");
  EXPECT_EQ(cellsWith(board(game), "areaTint"), areaOf(at(empty)));
  EXPECT_EQ(widget(game, "Chiffre1/Reste")["active"], false);
  // A duplicate caught by the blink in its hidden half shows again as soon as
  // the errors turn steady.
  setAll(game, false);
  const json b = board(game);
  const Duplicate dup = duplicateInARow(b);
  game.run(cellCommand(dup.empty) + "press ButtonValue" + std::to_string(dup.given["value"].get<int>()) + "\n");
  for (int i = 0; i < 90 && cellAt(board(game), dup.given["x"], dup.given["y"])["look"]["digit"] != ""; ++i)
    game.run("frames 1\n");
  ASSERT_EQ(cellAt(board(game), dup.given["x"], dup.given["y"])["look"]["digit"], "");
  ASSERT_TRUE(storeOption(game.app->prefs(), OptionId::SteadyErrors, 1));
  game.app->engine().announceOptionsChanged();
  EXPECT_EQ(cellAt(board(game), dup.given["x"], dup.given["y"])["look"]["digit"], dup.given["value"].dump());
}

TEST(BoardAssists, TheTutorialsKeysCountTheDigitsLeftToo) {
  PreparedFolder folder(true);
  GameFixture game(GameFixture::Setup{"EN", {}, folder.dir});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\npress ButtonDidact\nuntil scene MainScene 120\nuntil playing 900\n");
  for (int i = 0; i < 8 && game.one("dump widget PanelEtape050")["widget"]["visible"] != true; ++i)
    game.run("press ButtonDidactContinuer\nwait 0.3\n");
  ASSERT_EQ(game.one("dump widget PanelEtape050")["widget"]["visible"], true);
  const json b = board(game);
  for (int k = 1; k <= 9; ++k) {
    json count = widget(game, "PanelEtape050/Clavier/Chiffre" + std::to_string(k) + "/Reste");
    EXPECT_EQ(count["visible"], true) << k;
    EXPECT_EQ(count["text"], std::to_string(9 - placed(b, k))) << k;
  }
}

TEST(BoardAssists, ACompletedGridStillBlinksUnderItsCongratulationWithSteadyErrors) {
  PreparedFolder folder(true);
  GameFixture game(GameFixture::Setup{"EN", kGrid, folder.dir});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  std::string solve;
  for (const auto& c : emptyCells(board(game)))
    solve += cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
  game.run(solve + "until messagebox 60\n");
  ASSERT_EQ(board(game)["phase"], "finishing");
  // Over a second, the digits go and come back, and none turns red.
  bool hidden = false, shown = false;
  for (int step = 0; step < 8; ++step) {
    game.run("wait 0.15\n");
    const json b = board(game);
    const json look = cellAt(b, 0, 0)["look"];
    hidden = hidden || look["digit"] == "";
    shown = shown || look["digit"] == std::to_string(cellAt(b, 0, 0)["value"].get<int>());
    for (const auto& c : b["cells"])
      if (playable(c)) {
        EXPECT_EQ(c["look"]["digitUnderlined"], false) << at(c).first << "," << at(c).second;
        EXPECT_NE(c["look"]["digitColour"], json::array({255, 0, 0, 255})) << at(c).first << "," << at(c).second;
      }
  }
  EXPECT_TRUE(hidden && shown);
}
