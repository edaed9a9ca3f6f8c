// Playing by keyboard, through the headless driver: a whole grid by keys
// alone ends as the same moves by touch do; keys do nothing while a message
// box is up, while a panel covers the board or the keys, or while the
// tutorial holds the cursor.

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/engine.h"
#include "platform/message_box.h"
#include "platform/widget.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::emptyCells;
using testing_support::GameFixture;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";

// What a player sees of the board: digits and pencil marks, cell by cell.
json playerView(const json& b) {
  json view = json::array();
  for (const auto& c : b["cells"]) view.push_back({c["x"], c["y"], c["value"], c["suppositions"]});
  return view;
}

// Arrow keys from the selection to (x, y).
std::string arrowsTo(const json& b, int x, int y) {
  int sx = b["Selected"][0], sy = b["Selected"][1];
  std::string keys;
  for (; sx < x; ++sx) keys += "key right\n";
  for (; sx > x; --sx) keys += "key left\n";
  for (; sy < y; ++sy) keys += "key down\n";
  for (; sy > y; --sy) keys += "key up\n";
  return keys;
}

// The moves, by keys or by touch: every empty cell but the last filled, a
// pencil mark set and cleared on the last, a wrong digit erased, one undone.
void play(GameFixture& game, bool byKeys) {
  game.run("until playing 600\n");
  const auto todo = emptyCells(board(game));
  ASSERT_GT(todo.size(), 3u);
  auto go = [&](const json& c) {
    const int x = c["x"], y = c["y"];
    game.run(byKeys ? arrowsTo(board(game), x, y) : "cell " + std::to_string(x) + " " + std::to_string(y) + "\n");
  };
  auto digit = [&](int d) {
    game.run(byKeys ? "key " + std::to_string(d) + "\n" : "press ButtonValue" + std::to_string(d) + "\n");
  };
  for (std::size_t i = 0; i + 1 < todo.size(); ++i) {
    go(todo[i]);
    digit(todo[i]["solution"]);
  }
  const json& last = todo.back();
  go(last);
  const int wrong = last["solution"].get<int>() % 9 + 1;
  game.run(byKeys ? "key shift+3\nkey alt+4\nkey shift+3\n"
                  : "press ButtonSupp3\npress ButtonSupp4\npress ButtonSupp3\n");
  digit(wrong);
  game.run(byKeys ? "key backspace\n" : "press ButtonEraser\n");
  digit(wrong);
  game.run(byKeys ? "key ctrl+z\n" : "press ButtonUndo\n");
}

TEST(KeyboardE2E, AGridPlayedByKeysEndsAsTheSameMovesByTouch) {
  GameFixture keys(GameFixture::Setup{"EN", kGrid, {}});
  GameFixture touch(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(keys.started && touch.started);
  play(keys, true);
  play(touch, false);
  const json byKeys = board(keys), byTouch = board(touch);
  EXPECT_EQ(playerView(byKeys), playerView(byTouch));
  EXPECT_EQ(byKeys["Selected"], byTouch["Selected"]);
  EXPECT_EQ(keys.one("dump undo")["undo"], touch.one("dump undo")["undo"]);
  // One cell is left, holding the pencil mark 4; its digit by key finishes the grid.
  auto left = emptyCells(byKeys);
  ASSERT_EQ(left.size(), 1u);
  keys.run("key " + std::to_string(left[0]["solution"].get<int>()) + "\nuntil messagebox 60\n");
  EXPECT_TRUE(emptyCells(board(keys)).empty());
}

TEST(KeyboardE2E, ArrowsStopAtTheEdges) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\ncell 0 0\nkey left\nkey up\n");
  EXPECT_EQ(board(game)["Selected"], json::array({0, 0}));
  game.run("cell 8 8\nkey right\nkey down\n");
  EXPECT_EQ(board(game)["Selected"], json::array({8, 8}));
  game.run("key up\nkey left\n");
  EXPECT_EQ(board(game)["Selected"], json::array({7, 7}));
}

TEST(KeyboardE2E, KeysDoNothingUnderAMessageBoxOrTheTutorialsLock) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  const json target = emptyCells(board(game)).front();
  game.run("cell " + std::to_string(target["x"].get<int>()) + " " + std::to_string(target["y"].get<int>()) +
           "\npress ButtonQuit\nuntil messagebox 60\n");
  const json before = board(game);
  game.run("key 5\nkey shift+5\nkey right\nkey backspace\nkey ctrl+z\n");
  EXPECT_EQ(playerView(board(game)), playerView(before));
  EXPECT_EQ(board(game)["Selected"], before["Selected"]);
  EXPECT_TRUE(game.app->engine().messageBox().isOpen());

  GameFixture tutorial(GameFixture::Setup{"EN", "00-99999.grid", {}});
  ASSERT_TRUE(tutorial.started) << tutorial.startError;
  tutorial.run("until playing 600\n");
  const json at = board(tutorial)["Selected"];
  tutorial.run("key right\nkey down\n");
  EXPECT_EQ(board(tutorial)["Selected"], at);
  // Without digit keys on its card, a digit, a mark, the eraser and undo find no control.
  const json still = playerView(board(tutorial));
  tutorial.run("key 5\nkey shift+5\nkey backspace\nkey ctrl+z\n");
  EXPECT_EQ(playerView(board(tutorial)), still);
  // The card that offers digit keys takes the keyboard's: the 1 step 4 asks for moves it on.
  std::string continues;
  for (int step = 0; step < 4; ++step) continues += "press ButtonDidactContinuer\n";
  tutorial.run(continues + "until widget PanelEtape050 10\nkey 7\nuntil messagebox 10\nanswer ^CONTINUE\n");
  // A wrong digit stays in its cell: the card has no eraser and no undo.
  EXPECT_EQ(cellAt(board(tutorial), 7, 6)["value"], 7);
  tutorial.run("key backspace\nkey delete\nkey ctrl+z\nkey shift+2\n");
  EXPECT_EQ(cellAt(board(tutorial), 7, 6)["value"], 7);
  EXPECT_EQ(cellAt(board(tutorial), 7, 6)["suppositions"], 0);
  tutorial.run("key 1\nuntil widget PanelEtape060 10\n");
  EXPECT_EQ(cellAt(board(tutorial), 7, 6)["value"], 1);
}

TEST(KeyboardE2E, TheKeysLeftForLaterDoNothingAndZWithCtrlStaysUndo) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  const json target = emptyCells(board(game)).front();
  const int x = target["x"], y = target["y"];
  game.run("cell " + std::to_string(x) + " " + std::to_string(y) + "\n");
  const json before = board(game);
  game.run("key tab\nkey shift+tab\nkey enter\nkey a\nkey z\nkey shift+z\nkey alt+z\nkey ctrl+q\nkey ctrl+f11\n");
  EXPECT_EQ(playerView(board(game)), playerView(before));
  EXPECT_EQ(board(game)["Selected"], before["Selected"]);
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  EXPECT_FALSE(game.app->device().fullScreen());
  const int wrong = target["solution"].get<int>() % 9 + 1;
  game.run("key " + std::to_string(wrong) + "\n");
  EXPECT_EQ(cellAt(board(game), x, y)["value"], wrong);
  game.run("key ctrl+z\n");
  EXPECT_EQ(cellAt(board(game), x, y)["value"], 0);
}

// Every play key under every panel that keeps a touch from the board: the
// help menu, the little menu, the blocker a box leaves up, and the help menu
// as the reset question opens it. Each key acts once the panel goes.
TEST(KeyboardE2E, NoPlayKeyReachesTheBoardUnderAPanelThatCoversIt) {
  struct Panel {
    const char* what;
    std::string open;    // driver lines, or empty
    const char* widget;  // shown (and made a touch target) by the test, or null
    std::string close;
  };
  const Panel panels[] = {
      {"the help menu, from the little menu", "press BoutonMenuAide\n", "PanelMenu", "press BoutonFermerMenu\n"},
      {"the help menu, from the reset question", "press ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\n",
       nullptr, "press BoutonFermerMenu\n"},
      {"the little menu", "", "PanelMenu", ""},
      {"the blocker a box leaves up", "", "PanelHideInteractions", ""},
  };
  const char* keys[] = {"5", "shift+5", "right", "delete", "ctrl+z"};
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  const auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 2u);
  const std::string select = "cell " + std::to_string(todo[0]["x"].get<int>()) + " " +
                             std::to_string(todo[0]["y"].get<int>()) + "\n";
  // One step to undo, so that undo has something to take back.
  game.run("cell " + std::to_string(todo[1]["x"].get<int>()) + " " + std::to_string(todo[1]["y"].get<int>()) +
           "\nkey 4\n" + select);
  platform::Widget* root = game.app->engine().screenRoot();
  ASSERT_NE(root, nullptr);
  for (const Panel& panel : panels) {
    for (const char* key : keys) {
      SCOPED_TRACE(std::string(panel.what) + ", key " + key);
      platform::Widget* cover = panel.widget ? root->findDescendant(panel.widget) : nullptr;
      if (panel.widget) {
        ASSERT_NE(cover, nullptr);
        cover->setActive(true);
        cover->setTouchTarget(true);
      }
      game.run(panel.open + "frames 1\n");
      const json before = board(game);
      const json undo = game.one("dump undo")["undo"];
      game.run(std::string("key ") + key + "\nframes 1\n");
      EXPECT_EQ(playerView(board(game)), playerView(before));
      EXPECT_EQ(board(game)["Selected"], before["Selected"]);
      EXPECT_EQ(game.one("dump undo")["undo"], undo);
      // The blocker stays in place, no longer taking touches; the menu goes.
      if (cover && std::string(panel.widget) == "PanelHideInteractions") cover->setTouchTarget(false);
      if (cover && std::string(panel.widget) == "PanelMenu") cover->setActive(false);
      game.run(panel.close + "frames 1\n");
    }
  }
  // With nothing over the board the same keys act.
  const json before = board(game);
  game.run("key 5\nframes 1\n");
  EXPECT_NE(playerView(board(game)), playerView(before));
}

// F11 is the window's: it goes in and out of full screen mid-grid, under a
// message box as well, and touches nothing of the game. Escape first takes
// the window out of full screen and only then means back, on the play screen
// and on the title, where back ends the game.
TEST(KeyboardE2E, F11TogglesFullScreenAndEscapeLeavesItBeforeMeaningBack) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  const platform::DesktopDevice& device = game.app->device();
  game.run("until playing 600\n");
  const json target = emptyCells(board(game)).front();
  game.run("cell " + std::to_string(target["x"].get<int>()) + " " + std::to_string(target["y"].get<int>()) + "\n");
  const json before = board(game);

  const std::pair<const char*, bool> presses[] = {{"f11", true}, {"f11", false}, {"f11", true}, {"back", false}};
  for (const auto& [key, fullScreen] : presses) {
    SCOPED_TRACE(key);
    game.run(std::string("key ") + key + "\nframes 2\n");
    EXPECT_EQ(device.fullScreen(), fullScreen);
    EXPECT_FALSE(game.app->engine().messageBox().isOpen());
    EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  }
  EXPECT_EQ(playerView(board(game)), playerView(before));
  EXPECT_EQ(board(game)["Selected"], before["Selected"]);

  // Out of full screen, Escape is back again: the question to leave the grid.
  game.run("key back\nuntil messagebox 60\n");
  game.run("key f11\nframes 2\n");
  EXPECT_TRUE(device.fullScreen());
  game.run("key back\nframes 2\n");
  EXPECT_FALSE(device.fullScreen());
  EXPECT_TRUE(game.app->engine().messageBox().isOpen());
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");

  GameFixture title;
  ASSERT_TRUE(title.started) << title.startError;
  title.run("until scene IntroScene 600\nkey f11\nkey back\nwait 1\n");
  EXPECT_FALSE(title.app->device().fullScreen());
  EXPECT_FALSE(title.app->engine().quitRequested());
  int status = 0;
  title.run("key back\nwait 1\n", &status);
  EXPECT_TRUE(title.app->engine().quitRequested());
}

}  // namespace
