// The helps of the play screen as a player uses them, through the headless
// driver: the help zone and its highlights, the hint, the help menu's check,
// fix and clearing, the clean button, and the reset and quit questions.

#include <set>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "rules/connected.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;
using testing_support::undoSteps;

namespace {

constexpr const char* kLevel1Grid = "000-01-00002.grid";
constexpr const char* kLevel4Grid = "000-04-00001.grid";
constexpr const char* kOpen = "until playing 600\n";

std::string digitKey(int d) { return "press ButtonValue" + std::to_string(d) + "\n"; }
int wrongDigit(const json& c) { return c["solution"].get<int>() % 9 + 1; }

json messageBox(GameFixture& g) { return g.one("dump messagebox")["messagebox"]; }
json helpZone(GameFixture& g) { return board(g)["helpZone"]; }

std::vector<std::string> statuses(GameFixture& g) {
  std::vector<std::string> out;
  json reports = g.one("dump reports")["reports"];
  for (const auto& r : reports) out.push_back(r["status"]);
  return out;
}

bool reported(GameFixture& g, const std::string& status) {
  auto all = statuses(g);
  return std::find(all.begin(), all.end(), status) != all.end();
}

// Opens the help menu the way a player reaches it: the third answer of the
// reset question.
void openHelpMenu(GameFixture& g) {
  g.run(
      "press ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\nuntil widget PanelMenuDeroulantAidePayante "
      "60\n");
}

// A given and an empty cell to find in its row.
struct Cells {
  json given, empty;
};
Cells givenAndEmptyInARow(const json& b) {
  for (const auto& g : b["cells"]) {
    if (g["rang"] != 99 || g["type"] != 2) continue;
    for (const auto& e : emptyCells(b))
      if (e["y"] == g["y"]) return {g, e};
  }
  return {};
}

}  // namespace

TEST(HelpZone, HighlightsFollowTheSelectedDigitAndTheCandidatesFollowTheBoard) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  // Level 4: the zone starts closed.
  EXPECT_FALSE(helpZone(game)["PanelHelpActive"]);
  Cells cells = givenAndEmptyInARow(board(game));
  ASSERT_FALSE(cells.given.is_null());

  // A cell holding a digit lights its 20 connected cells, not itself.
  game.run(cellCommand(cells.given));
  json zone = helpZone(game);
  ASSERT_EQ(zone["highlighted"].size(), 20u);
  for (const auto& h : zone["highlighted"]) {
    EXPECT_NE(h, json::array({cells.given["x"], cells.given["y"]}));
    bool sameRow = h[1] == cells.given["y"], sameColumn = h[0] == cells.given["x"];
    bool sameBlock = h[0].get<int>() / 3 == cells.given["x"].get<int>() / 3 &&
                     h[1].get<int>() / 3 == cells.given["y"].get<int>() / 3;
    EXPECT_TRUE(sameRow || sameColumn || sameBlock) << h;
  }
  std::uint32_t givenBit = 1u << (cells.given["value"].get<int>() - 1);
  EXPECT_EQ(zone["indiceX"], possibilitiesText(givenBit));

  // An empty cell: no highlight; the text shows every digit its row, column
  // and block leave it, so never the given's digit in the same row.
  game.run(cellCommand(cells.empty));
  zone = helpZone(game);
  EXPECT_TRUE(zone["highlighted"].empty());
  EXPECT_EQ(zone["HelpX"], zone["indiceX"]);
  std::string text = zone["indiceX"];
  std::string givenDigit = std::to_string(cells.given["value"].get<int>());
  EXPECT_NE(text.find("<color=#7396b5ff>" + givenDigit + "</color>"), std::string::npos) << text;

  // A digit entered: the highlights come at once, and only that digit is bright.
  game.run(digitKey(cells.empty["solution"]));
  zone = helpZone(game);
  EXPECT_EQ(zone["highlighted"].size(), 20u);
  EXPECT_EQ(zone["indiceX"], possibilitiesText(1u << (cells.empty["solution"].get<int>() - 1)));

  // The help button opens the zone and switches its face; again, it closes.
  game.run("press ButtonHelp\nframes 20\n");
  EXPECT_TRUE(helpZone(game)["PanelHelpActive"]);
  EXPECT_TRUE(game.one("dump widget BoutonHelpQuit")["widget"]["active"]);
  EXPECT_FALSE(game.one("dump widget BoutonHelpNormal")["widget"]["active"]);
  game.run("press ButtonHelp\nframes 20\n");
  EXPECT_FALSE(helpZone(game)["PanelHelpActive"]);
  EXPECT_FALSE(game.one("dump widget BoutonHelpQuit")["widget"]["active"]);
  EXPECT_TRUE(game.one("dump widget BoutonHelpNormal")["widget"]["active"]);
}

TEST(HelpZone, OpensByItselfOnTheEasyLevelsOnly) {
  for (const char* grid : {kLevel1Grid, "000-02-00003.grid", "000-03-00001.grid", kLevel4Grid}) {
    SCOPED_TRACE(grid);
    GameFixture game(GameFixture::Setup{"EN", grid, {}});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    int level = grid[5] - '0';
    EXPECT_EQ(helpZone(game)["PanelHelpActive"], level <= 2);
    EXPECT_EQ(game.one("dump widget BoutonHelpQuit")["widget"]["active"], level <= 2);
  }
}

TEST(Hint, CountsTheWrongDigitsFirstAndOtherwiseRevealsTheLowestRankInGreen) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.app->prefs().setInt("Help-Cost-Check", 6);
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 3u);
  // One wrong digit: the box counts it and no cell changes.
  json wrong = todo[1];
  game.run(cellCommand(wrong) + digitKey(wrongDigit(wrong)));
  openHelpMenu(game);
  json before = board(game);
  std::size_t stepsBefore = undoSteps(game);
  game.run("press BoutonConseil\nuntil messagebox 60\n");
  json box = messageBox(game);
  EXPECT_EQ(box["title"], game.app->text().text("^HELP_ERROR"));
  EXPECT_EQ(box["text"], game.app->text().text("^CHECK_GRID_ERRORS_FOUND") + " 1");
  EXPECT_EQ(box["buttons"], json::array({game.app->text().text("^CONTINUE")}));
  EXPECT_EQ(board(game)["cells"], before["cells"]);
  EXPECT_EQ(undoSteps(game), stepsBefore);
  EXPECT_TRUE(reported(game, "Help-Hint-6"));
  // The blocker keeps touches off the board while the box is up.
  EXPECT_TRUE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
  game.run("answer ^CONTINUE\nframes 20\n");
  EXPECT_FALSE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);

  // A right board: the empty cell of lowest rank is selected and filled in green.
  game.run("press BoutonFermerMenu\npress ButtonEraser\n");
  openHelpMenu(game);
  json b = board(game);
  json lowest;
  for (const auto& c : emptyCells(b))
    if (c["rang"] != 0 && (lowest.is_null() || c["rang"] < lowest["rang"])) lowest = c;
  ASSERT_FALSE(lowest.is_null());
  stepsBefore = undoSteps(game);
  game.run("press BoutonConseil\nframes 2\n");
  EXPECT_TRUE(messageBox(game).is_null());
  b = board(game);
  json hinted = cellAt(b, lowest["x"], lowest["y"]);
  EXPECT_EQ(b["Selected"], json::array({lowest["x"], lowest["y"]}));
  EXPECT_EQ(hinted["value"], lowest["solution"]);
  EXPECT_EQ(hinted["couleur"], json::array({0, 185, 0, 255}));
  EXPECT_EQ(undoSteps(game), stepsBefore + 1);
  EXPECT_EQ(statuses(game).back(), "Help-Hint-0");
  // One undo empties it again, the selection on it.
  game.run("press BoutonFermerMenu\npress ButtonUndo\nframes 1\n");
  b = board(game);
  EXPECT_EQ(cellAt(b, lowest["x"], lowest["y"])["value"], 0);
  EXPECT_EQ(b["Selected"], json::array({lowest["x"], lowest["y"]}));
}

TEST(HelpMenu, CheckCountsFixColoursAndTheMenuShowsFreePrices) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 4u);
  json a = todo[0], c = todo[3];
  game.run(cellCommand(a) + digitKey(wrongDigit(a)) + cellCommand(c) + digitKey(wrongDigit(c)) + "frames 2\n");
  openHelpMenu(game);
  const auto& texts = game.app->text();
  std::string prefix = texts.text("^HELP_ZONE_CREDITS");
  EXPECT_EQ(game.one("dump widget TextCoins")["widget"]["text"], prefix + "∞");
  for (const char* label : {"TextCoinsVerifier", "TextCoinsCorriger", "TextCoinsIndice", "TextCoinsClearAnnotations"})
    EXPECT_EQ(game.one(std::string("dump widget ") + label)["widget"]["text"], prefix + " 0") << label;

  // Check: the count, and no colour changes.
  json before = board(game);
  game.run("press BoutonVerifier\nuntil messagebox 60\n");
  json box = messageBox(game);
  EXPECT_EQ(box["title"], texts.text("^CHECK_GRID_TITLE"));
  EXPECT_EQ(box["text"], texts.text("^CHECK_GRID_ERRORS_FOUND") + " 2");
  EXPECT_EQ(board(game)["cells"], before["cells"]);
  EXPECT_TRUE(game.one("dump widget PanelMessage")["widget"]["active"]);
  game.run("answer ^CONTINUE\nframes 20\n");

  // Fix: the same count, and the two digits turn red.
  game.run("press BoutonCorriger\nuntil messagebox 60\n");
  EXPECT_EQ(messageBox(game)["text"], texts.text("^CHECK_GRID_ERRORS_FOUND") + " 2");
  game.run("answer ^CONTINUE\nframes 20\n");
  json b = board(game);
  for (const json& w : {a, c}) EXPECT_EQ(cellAt(b, w["x"], w["y"])["couleur"], json::array({255, 0, 0, 255}));
  EXPECT_TRUE(reported(game, "Help-Check-0"));
  EXPECT_TRUE(reported(game, "Help-Fix-0"));
  EXPECT_TRUE(reported(game, "Help-Open"));

  // Right digits: the no-errors text.
  game.run("press BoutonFermerMenu\n" + cellCommand(a) + digitKey(a["solution"]) + cellCommand(c) +
           digitKey(c["solution"]));
  openHelpMenu(game);
  game.run("press BoutonVerifier\nuntil messagebox 60\n");
  EXPECT_EQ(messageBox(game)["text"], texts.text("^CHECK_GRID_NO_ERRORS"));
  game.run("answer ^CONTINUE\nframes 20\npress BoutonFermerMenu\nframes 2\n");
  EXPECT_FALSE(game.one("dump widget PanelOptionsPayantes")["widget"]["active"]);
  EXPECT_EQ(statuses(game).back(), "Help-Close");
}

TEST(HelpMenu, ClearingPencilMarksInFiveCellsIsOneUndoStep) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 5u);
  std::string script;
  for (int i = 0; i < 5; ++i) script += cellCommand(todo[i]) + "press ButtonSupp" + std::to_string(i + 1) + "\n";
  game.run(script);
  // Nothing to clear first: no step, the event all the same.
  openHelpMenu(game);
  std::size_t steps = undoSteps(game);
  game.run("press BoutonClearAnnotations\nframes 2\n");
  EXPECT_EQ(undoSteps(game), steps + 1);
  json b = board(game);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cellAt(b, todo[i]["x"], todo[i]["y"])["suppositions"], 0);
  EXPECT_EQ(statuses(game).back(), "Help-Clean");
  game.run("press BoutonClearAnnotations\nframes 1\n");
  EXPECT_EQ(undoSteps(game), steps + 1);
  EXPECT_EQ(statuses(game).back(), "Help-Clean");
  game.run("press BoutonFermerMenu\npress ButtonUndo\nframes 2\n");
  b = board(game);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(cellAt(b, todo[i]["x"], todo[i]["y"])["suppositions"], 1 << i) << cellCommand(todo[i]);
}

TEST(HelpZone, TheCleanButtonTakesTheRedMarksAndLeavesTheOthers) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  Cells cells = givenAndEmptyInARow(board(game));
  ASSERT_FALSE(cells.given.is_null());
  int blocked = cells.given["value"];
  int free = 0;
  for (int d = 1; d <= 9 && !free; ++d)
    if (!(cellAt(board(game), cells.empty["x"], cells.empty["y"])["suppositionsRED"].get<unsigned>() & (1u << (d - 1))))
      free = d;
  ASSERT_NE(free, 0);
  game.run(cellCommand(cells.empty) + "press ButtonSupp" + std::to_string(blocked) + "\npress ButtonSupp" +
           std::to_string(free) + "\nframes 2\n");
  // A red mark shows the clean button.
  ASSERT_TRUE(game.one("dump widget ButtonClean")["widget"]["active"]);
  std::size_t steps = undoSteps(game);
  game.run("press ButtonClean\nframes 2\n");
  json c = cellAt(board(game), cells.empty["x"], cells.empty["y"]);
  EXPECT_EQ(c["suppositions"], 1 << (free - 1));
  EXPECT_FALSE(game.one("dump widget ButtonClean")["widget"]["active"]);
  EXPECT_EQ(undoSteps(game), steps + 1);
  game.run("press ButtonUndo\nframes 1\n");
  c = cellAt(board(game), cells.empty["x"], cells.empty["y"]);
  EXPECT_EQ(c["suppositions"], (1 << (free - 1)) | (1 << (blocked - 1)));
}

TEST(GridCommands, ResetAnsweredYesNoAndHelp) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  json a = todo[0], c = todo[1];
  game.run(cellCommand(a) + digitKey(wrongDigit(a)) + cellCommand(c) + "press ButtonSupp4\nwait 2\n");
  json before = board(game);

  // No: nothing on the board changes, though the screen time was zeroed.
  game.run("press ButtonReset\nuntil messagebox 60\n");
  const auto& texts = game.app->text();
  json box = messageBox(game);
  EXPECT_EQ(box["title"], texts.text("^ResetGrid"));
  EXPECT_EQ(box["text"], texts.text("^ResetGridSubTitle"));
  EXPECT_EQ(box["buttons"], json::array({texts.text("^YES"), texts.text("^NO"), texts.text("^HELP_ZONE_TITLE")}));
  // A touch on the board while the question is up is taken by the blocker.
  json touched = game.one(cellCommand(todo[2]));
  EXPECT_TRUE(touched.value("blocked", false)) << touched;
  game.run("answer ^NO\nframes 20\n");
  EXPECT_EQ(board(game)["cells"], before["cells"]);
  EXPECT_GT(undoSteps(game), 0u);

  // Help: the help menu opens instead.
  game.run("press ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\nframes 20\n");
  EXPECT_TRUE(game.one("dump widget PanelOptionsPayantes")["widget"]["active"]);
  EXPECT_EQ(board(game)["cells"], before["cells"]);
  game.run("press BoutonFermerMenu\n");

  // Yes: only the givens stay, the history is empty, the clock is untouched.
  float clock = board(game)["timeElapsedSinceStartOfTheGrid"];
  game.run("press ButtonReset\nuntil messagebox 60\nanswer ^YES\nframes 2\n");
  json b = board(game);
  for (const auto& cell : b["cells"]) {
    if (cell["type"] != 2) continue;
    EXPECT_EQ(cell["value"], cell["rang"] == 99 ? cell["solution"] : json(0));
    EXPECT_EQ(cell["suppositions"], 0);
    EXPECT_FALSE(cell["erreur"]);
  }
  EXPECT_EQ(undoSteps(game), 0u);
  EXPECT_GE(b["timeElapsedSinceStartOfTheGrid"].get<float>(), clock);
  EXPECT_TRUE(reported(game, "ResetGrid"));
}

TEST(GridCommands, QuitSavesAndLeavesAndTheBackKeyAsksTheSame) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("wendrip-quit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  json expected;
  {
    GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    json a = emptyCells(board(game))[0];
    game.run(cellCommand(a) + digitKey(a["solution"]) + "wait 1\n");
    // The back key opens the quit question; a second back key while it is up does nothing more.
    game.run("key back\nuntil messagebox 60\nkey back\nframes 2\n");
    const auto& texts = game.app->text();
    json box = messageBox(game);
    EXPECT_EQ(box["title"], texts.text("^QuitGrid"));
    EXPECT_EQ(box["buttons"].size(), 3u);
    game.run("answer ^NO\nframes 20\nframes 2\n");
    EXPECT_TRUE(messageBox(game).is_null());
    EXPECT_EQ(game.one("scene")["scene"], "MainScene");
    EXPECT_FALSE(std::filesystem::exists(data / kLevel4Grid));

    // The quit button, answered yes: saved, then the grid picker asked for.
    game.run("press ButtonQuit\nuntil messagebox 60\n");
    expected = board(game);
    game.run("answer ^YES\n");
    EXPECT_TRUE(std::filesystem::exists(data / kLevel4Grid));
    EXPECT_TRUE(reported(game, "QuitGrid"));
    game.run("until scene GridPicker 60\n");
    EXPECT_EQ(game.one("scene")["scene"], "GridPicker");
  }
  GameFixture again(GameFixture::Setup{"EN", kLevel4Grid, data});
  ASSERT_TRUE(again.started) << again.startError;
  again.run(kOpen);
  json b = board(again);
  for (const auto& c : expected["cells"]) EXPECT_EQ(cellAt(b, c["x"], c["y"])["value"], c["value"]);
  EXPECT_GE(b["timeElapsedSinceStartOfTheGrid"].get<float>(), expected["timeElapsedSinceStartOfTheGrid"].get<float>());
  std::filesystem::remove_all(data);
}

namespace {

// What the help zone must show for the board as dumped: the candidates of the
// selected cell (its own digit alone when it holds one), and the 20 connected
// cells lit when it holds a digit, none otherwise.
void expectHelpZoneFollows(const json& b) {
  const int sx = b["Selected"][0], sy = b["Selected"][1];
  const json& selected = cellAt(b, sx, sy);
  std::uint32_t mask = 0;
  std::set<std::pair<int, int>> connected;
  if (selected["value"] != 0) {
    mask = 1u << (selected["value"].get<int>() - 1);
  } else {
    std::uint32_t taken = 0;
    for (const auto& c : b["cells"]) {
      const int x = c["x"], y = c["y"], v = c["value"];
      if (x > 8 || y > 8 || (x == sx && y == sy)) continue;
      if ((x == sx || y == sy || (x / 3 == sx / 3 && y / 3 == sy / 3)) && v >= 1 && v <= 9) taken |= 1u << (v - 1);
    }
    mask = taken ^ 0x1FFu;
  }
  EXPECT_EQ(b["helpZone"]["indiceX"], possibilitiesText(mask)) << "selected " << sx << "," << sy;
  EXPECT_EQ(b["helpZone"]["highlighted"].size(), selected["value"] != 0 ? 20u : 0u) << "selected " << sx << "," << sy;
}

}  // namespace

// After every change of the board (a hint, a reset, a clearing of the pencil
// marks, an undo), the help zone shows the selected cell as the board now is.
TEST(HelpZone, EveryChangeOfTheBoardRefreshesIt) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 3u);

  // A hint: the selection jumps to the hinted cell, which now holds a digit.
  game.run(cellCommand(todo[1]));
  openHelpMenu(game);
  game.run("press BoutonConseil\nframes 2\n");
  SCOPED_TRACE("after a hint");
  expectHelpZoneFollows(board(game));
  game.run("press BoutonFermerMenu\nframes 2\n");

  // Undo: the hinted cell is empty again, and selected.
  game.run("press ButtonUndo\nframes 2\n");
  SCOPED_TRACE("after an undo");
  expectHelpZoneFollows(board(game));

  // A digit and a pencil mark elsewhere, then the marks cleared.
  game.run(cellCommand(todo[2]) + "press ButtonSupp3\n" + cellCommand(todo[0]) + digitKey(todo[0]["solution"]) +
           cellCommand(todo[2]));
  openHelpMenu(game);
  game.run("press BoutonClearAnnotations\nframes 2\n");
  SCOPED_TRACE("after the marks are cleared");
  expectHelpZoneFollows(board(game));
  game.run("press BoutonFermerMenu\nframes 2\n");

  // A reset, with the selection on the digit entered: the cell is empty again.
  game.run(cellCommand(todo[0]) + "press ButtonReset\nuntil messagebox 60\nanswer ^YES\nframes 2\n");
  SCOPED_TRACE("after a reset");
  expectHelpZoneFollows(board(game));
}
