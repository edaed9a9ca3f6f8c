// The keyboard's focus, through the headless driver, as a player with a
// keyboard and no pointer plays: the road from the title to a grid and back by
// Tab, Shift+Tab and Enter alone; a message box holding the focus; Shift+Tab
// walking each screen's order backwards; nothing hidden or covered ever in
// focus; the ring drawn in every shape of the window and in captures only
// once a Tab asks for it. The option is off unless a test turns it on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/engine.h"
#include "platform/message_box.h"
#include "platform/widget.h"
#include "progress/play_options.h"
#include "recording_renderer.h"
#include "screen_widgets.h"
#include "shell/grid_button.h"
#include "shell/level_picker.h"
#include "shell/start_script.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::emptyCells;
using testing_support::GameFixture;
using testing_support::onScreen;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";

// As the settings would: the option stored, and every script told.
void turnFocusOn(GameFixture& game, bool on = true) {
  ASSERT_TRUE(storeOption(game.app->prefs(), OptionId::KeyboardFocus, on ? 1 : 0));
  game.app->engine().announceOptionsChanged();
  ASSERT_EQ(game.app->engine().keyboardFocus(), on);
}

json focusDump(GameFixture& game) { return game.one("dump focus"); }

std::string focusedPath(GameFixture& game) {
  const json f = focusDump(game)["focus"];
  return f.is_null() ? std::string() : f["path"].get<std::string>();
}

std::vector<std::string> orderPaths(GameFixture& game) {
  std::vector<std::string> paths;
  const json order = focusDump(game)["order"];
  for (const json& w : order) paths.push_back(w["path"]);
  return paths;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The control in focus is one a finger could press now: shown, taking a
// press, inside the window, and what a touch at its centre reaches; and,
// unless `quick`, shown in the driver's whole tree too.
void expectPressable(GameFixture& game, bool quick = false) {
  platform::Engine& engine = game.app->engine();
  platform::Widget* w = engine.focusedControl();
  ASSERT_NE(w, nullptr) << "nothing in focus on " << engine.screenName();
  EXPECT_TRUE(w->activeInHierarchy()) << w->path();
  ASSERT_TRUE(w->button.has_value()) << w->path();
  EXPECT_TRUE(w->button->interactable) << w->path();
  engine.layout();
  const platform::Rect r = engine.canvasToScreen(w->worldRect());
  const platform::Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  EXPECT_TRUE(middle.x >= 0 && middle.y >= 0 && middle.x < engine.screenWidth() && middle.y < engine.screenHeight())
      << w->path();
  EXPECT_TRUE(platform::isInside(engine.hitTest(middle), w)) << w->path() << " is covered";
  if (quick) return;
  // The driver's view of it agrees: shown in the whole tree.
  const json tree = game.one("dump tree full")["widgets"];
  const std::string address = focusDump(game)["focus"]["address"];
  const auto entry = std::find_if(tree.begin(), tree.end(), [&](const json& e) { return e["address"] == address; });
  ASSERT_NE(entry, tree.end()) << address;
  EXPECT_TRUE((*entry)["visible"].get<bool>()) << address;
}

// Tab (or Shift+Tab) until the control in focus has a path ending so, each
// stop one a finger could press; fails after a whole round.
void tabTo(GameFixture& game, const std::string& ending, bool backwards = false, bool quick = false) {
  const std::size_t round = focusDump(game)["order"].size();
  for (std::size_t i = 0; i <= round; ++i) {
    game.run(backwards ? "key shift+tab\n" : "key tab\n");
    expectPressable(game, quick);
    if (endsWith(focusedPath(game), ending)) return;
  }
  ADD_FAILURE() << "no Tab reaches \"" << ending << "\" on " << game.app->engine().screenName();
}

// The level panel sweeps in from below; a player presses what has arrived.
void untilTheLevelsHaveSweptIn(GameFixture& game) {
  for (int frame = 0; frame < 120; ++frame) {
    platform::Widget* zone = onScreen(game, "ZoneChoixBoutons");
    auto* sweep = zone ? zone->script<LevelPickerScrollRect>() : nullptr;
    if (sweep && sweep->ready) return;
    game.run("frames 1\n");
  }
  ADD_FAILURE() << "the level panel never settled";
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

TEST(KeyboardFocusE2E, FromTheTitleToAGridAndBackByKeyboardAlone) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\n");
  turnFocusOn(game);
  // Nothing is in focus before a Tab.
  EXPECT_TRUE(focusDump(game)["focus"].is_null());
  tabTo(game, "ButtonPlay");
  game.run("key enter\nuntil scene LevelPicker 120\n");
  untilTheLevelsHaveSweptIn(game);
  tabTo(game, "BoutonNiveau2/Button");
  game.run("key enter\nuntil scene GridPicker 120\nframes 1\n");
  ASSERT_NE(game.app->engine().findKept<StartScript>(), nullptr);
  EXPECT_EQ(game.app->engine().findKept<StartScript>()->DernierNiveauJoue, 2);
  tabTo(game, "BoutonGrille1/Button");
  game.run("key enter\nuntil scene MainScene 120\nuntil playing 600\n");

  // A digit by keys: the arrows move the selection, the digit goes in.
  const json start = board(game);
  const json target = emptyCells(start).front();
  const int x = target["x"], y = target["y"], solution = target["solution"];
  game.run(arrowsTo(start, x, y) + "key " + std::to_string(solution) + "\n");
  EXPECT_EQ(cellAt(board(game), x, y)["value"], solution);

  // Tab walks the play screen's buttons, not its cells; the quit question
  // holds the focus among its own buttons.
  for (const std::string& path : orderPaths(game)) EXPECT_EQ(path.find("UneCase"), std::string::npos) << path;
  tabTo(game, "ButtonQuit");
  game.run("key enter\nuntil messagebox 60\n");
  const json box = focusDump(game);
  EXPECT_TRUE(box["focus"].is_null());
  ASSERT_EQ(box["order"].size(), game.app->engine().messageBox().captions().size());
  for (const json& w : box["order"]) EXPECT_EQ(w["path"].get<std::string>().rfind("Overlay/MessageBox/", 0), 0u);
  tabTo(game, "Buttons/Button1");
  EXPECT_EQ(game.app->engine().messageBox().buttonFor(game.app->text().text("^YES")),
            game.app->engine().focusedControl());
  game.run("key enter\nuntil scene GridPicker 600\nframes 1\n");
  GridButton* first = onScreen(game, "BoutonGrille1")->script<GridButton>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ButtonStatus, 1);  // in progress: the digit was kept

  // And back: the grid picker's way back, the level picker's, to the title.
  tabTo(game, "Entete/ButtonBack", true);
  game.run("key enter\nuntil scene LevelPicker 120\n");
  untilTheLevelsHaveSweptIn(game);
  tabTo(game, "Entete/ButtonBack");
  game.run("key enter\nuntil scene IntroScene 120\n");
  EXPECT_FALSE(game.app->engine().quitRequested());
}

TEST(KeyboardFocusE2E, AMessageBoxHoldsTheFocusAndGivesItBackWhenItCloses) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  turnFocusOn(game);
  tabTo(game, "ButtonQuit");
  const std::string quit = focusedPath(game);
  game.run("key enter\nuntil messagebox 60\n");
  const json before = board(game);
  // Round and round, in both directions: never out of the box.
  const std::size_t n = game.app->engine().messageBox().captions().size();
  std::vector<std::string> forward, backward;
  for (std::size_t i = 0; i < 2 * n; ++i) {
    game.run("key tab\n");
    expectPressable(game);
    forward.push_back(focusedPath(game));
  }
  for (std::size_t i = 0; i < 2 * n; ++i) {
    game.run("key shift+tab\n");
    backward.push_back(focusedPath(game));
  }
  for (const std::string& path : forward) EXPECT_EQ(path.rfind("Overlay/MessageBox/", 0), 0u) << path;
  EXPECT_EQ(forward[0], forward[n]);
  EXPECT_NE(forward[0], forward[1]);
  // Backwards the same stops come the other way round.
  for (std::size_t i = 0; i + 1 < 2 * n; ++i) EXPECT_EQ(backward[i], forward[2 * n - 2 - i]) << i;
  // The board's keys reach nothing under the box.
  game.run("key 5\nkey right\n");
  EXPECT_EQ(board(game)["Selected"], before["Selected"]);
  // "No": the box closes, the focus is back on the quit button and the grid goes on.
  tabTo(game, "Buttons/Button2");
  EXPECT_EQ(game.app->engine().messageBox().buttonFor(game.app->text().text("^NO")),
            game.app->engine().focusedControl());
  game.run("key enter\nframes 30\n");
  EXPECT_FALSE(game.app->engine().messageBox().isOpen());
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  EXPECT_EQ(focusedPath(game), quit);
  game.run("key tab\n");
  EXPECT_TRUE(endsWith(focusedPath(game), "Chiffre1")) << focusedPath(game);
  // A touch puts the ring away; Enter then presses nothing.
  const json cellsBefore = board(game)["cells"];
  game.run("tap 2 2\n");
  EXPECT_TRUE(focusDump(game)["focus"].is_null());
  game.run("key enter\n");
  EXPECT_EQ(board(game)["cells"], cellsBefore);
}

// Every screen's order, walked forwards and backwards; every stop pressable.
TEST(KeyboardFocusE2E, ShiftTabWalksEachScreensOrderBackwardsAndNothingHiddenIsFocused) {
  struct Screen {
    const char* name;
    std::string reach;  // driver lines from the title
    std::size_t least;  // controls at the least
  };
  const Screen screens[] = {
      {"the title", "", 3},
      {"the level picker", "press ButtonPlay\nuntil scene LevelPicker 120\nwait 2\n", 13},
      {"the grid picker",
       "press ButtonPlay\nuntil scene LevelPicker 120\nwait 2\npress BoutonNiveau3\nuntil scene GridPicker 120\n"
       "wait 1\n",
       17},
      {"the credits", "press ButtonCredits\nuntil scene Credits 120\nwait 2\n", 3},
      {"the play screen",
       "press ButtonPlay\nuntil scene LevelPicker 120\nwait 2\npress BoutonNiveau3\nuntil scene GridPicker 120\n"
       "wait 1\npress BoutonGrille2\nuntil scene MainScene 120\nuntil playing 600\n",
       24},
      {"the tutorial", "press Didact\nuntil scene MainScene 120\nuntil playing 600\n", 2},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until scene IntroScene 600\n" + s.reach);
    turnFocusOn(game);
    const std::vector<std::string> order = orderPaths(game);
    EXPECT_GE(order.size(), s.least);
    std::vector<std::string> forward, backward;
    for (std::size_t i = 0; i < order.size(); ++i) {
      game.run("key tab\n");
      expectPressable(game);
      forward.push_back(focusedPath(game));
    }
    EXPECT_EQ(forward, order);
    // One more wraps round to the first; Shift+Tab from there goes to the last.
    game.run("key tab\n");
    EXPECT_EQ(focusedPath(game), order.front());
    for (std::size_t i = 0; i < order.size(); ++i) {
      game.run("key shift+tab\n");
      expectPressable(game);
      backward.push_back(focusedPath(game));
    }
    std::vector<std::string> reversed(order.rbegin(), order.rend());
    EXPECT_EQ(backward, reversed);
  }
}

TEST(KeyboardFocusE2E, APanelOverTheKeysTakesThemOutOfTheOrder) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  turnFocusOn(game);
  auto holds = [](const std::vector<std::string>& paths, const char* part) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
  };
  ASSERT_TRUE(holds(orderPaths(game), "LigneChiffres/Chiffre5"));
  // The reset question's help answer opens the help menu over the board and the keys.
  tabTo(game, "ButtonReset");
  game.run("key enter\nuntil messagebox 60\n");
  tabTo(game, "Buttons/Button3");
  game.run("key enter\nframes 30\n");
  const std::vector<std::string> menu = orderPaths(game);
  EXPECT_TRUE(holds(menu, "BoutonFermerMenu"));
  EXPECT_FALSE(holds(menu, "LigneChiffres"));
  EXPECT_FALSE(holds(menu, "LigneCommandes"));
  EXPECT_FALSE(holds(menu, "Pieces"));
  for (std::size_t i = 0; i < menu.size(); ++i) {
    game.run("key tab\n");
    expectPressable(game);
  }
  // Closed by keyboard, the keys come back.
  tabTo(game, "BoutonFermerMenu");
  game.run("key enter\nframes 30\n");
  EXPECT_TRUE(holds(orderPaths(game), "LigneChiffres/Chiffre5"));
}

// In a square window the level picker's rows scroll: the focus brings each
// level into sight, and Enter opens the one it is on.
TEST(KeyboardFocusE2E, TheLevelsOutOfSightScrollIntoItWithTheFocus) {
  GameFixture game(GameFixture::Setup{"EN", "", {}, 1200, 1000});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\n");
  turnFocusOn(game);
  tabTo(game, "ButtonPlay");
  game.run("key enter\nuntil scene LevelPicker 120\n");
  untilTheLevelsHaveSweptIn(game);
  platform::Engine& engine = game.app->engine();
  platform::Widget* zone = onScreen(game, "ZoneChoixBoutons");
  platform::Widget* last = onScreen(game, "BoutonNiveau10");
  ASSERT_TRUE(zone && last);
  engine.layout();
  const platform::Rect view = zone->worldRect();
  ASSERT_LT(last->worldRect().y + last->worldRect().h / 2, view.y) << "the last level shows already";
  // Shift+Tab from nothing: the last control, the last level.
  game.run("key shift+tab\n");
  expectPressable(game);
  ASSERT_TRUE(endsWith(focusedPath(game), "BoutonNiveau10/Button")) << focusedPath(game);
  engine.layout();
  const platform::Rect shown = engine.focusedControl()->worldRect();
  EXPECT_GE(shown.y, view.y);
  EXPECT_LE(shown.y + shown.h, view.y + view.h);
  // Back up the rows to the first, each in sight as it comes.
  for (int level = 9; level >= 0; --level) {
    game.run("key shift+tab\n");
    expectPressable(game, true);
    ASSERT_TRUE(endsWith(focusedPath(game), "BoutonNiveau" + std::to_string(level) + "/Button")) << focusedPath(game);
    engine.layout();
    const platform::Rect r = engine.focusedControl()->worldRect();
    EXPECT_GE(r.y, view.y) << level;
    EXPECT_LE(r.y + r.h, view.y + view.h) << level;
  }
  // Down again to the ninth, and in.
  tabTo(game, "BoutonNiveau8/Button");
  game.run("key enter\nuntil scene GridPicker 120\n");
  ASSERT_NE(engine.findKept<StartScript>(), nullptr);
  EXPECT_EQ(engine.findKept<StartScript>()->DernierNiveauJoue, 8);
}

#ifdef WENDRIP_BINARY
// The captures the game's own binary writes: the option off, a Tab changes
// nothing; on, the picture is the same until a Tab, and again after a touch.
TEST(KeyboardFocusE2E, TheRingShowsInCapturesOnlyOnceATabAsksForIt) {
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("wendrip-focus-shots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::filesystem::path script = root / "shots.txt";
  std::filesystem::create_directories(root);
  std::ofstream(script) << "until scene IntroScene 600\nwait 1\nscreenshot before.png\nkey tab\n"
                           "screenshot tab.png\ntap 2 2\nscreenshot touched.png\n";
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    const std::filesystem::path data = root / (on ? "on" : "off");
    {
      // A first run leaves the store as a player's second start finds it, the option set or not.
      GameFixture first(GameFixture::Setup{"EN", "", data});
      ASSERT_TRUE(first.started) << first.startError;
      first.run("until scene IntroScene 600\n");
      turnFocusOn(first, on);
    }
    const std::string command = std::string(WENDRIP_BINARY) + " --headless --script '" + script.string() +
                                "' --data-dir '" + data.string() + "' --asset-dir '" + WENDRIP_ASSET_DIR +
                                "' --lang EN --screen 1080x1920 --seed 7 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_FALSE(bytes(data / "before.png").empty());
    EXPECT_EQ(bytes(data / "before.png"), bytes(data / "touched.png"));
    if (on)
      EXPECT_NE(bytes(data / "before.png"), bytes(data / "tab.png"));
    else
      EXPECT_EQ(bytes(data / "before.png"), bytes(data / "tab.png"));
  }
  // Before a Tab the option draws nothing of its own.
  EXPECT_EQ(bytes(root / "off" / "before.png"), bytes(root / "on" / "before.png"));
  std::filesystem::remove_all(root);
}
#endif

// In every shape of the window the ring lies around the control in focus,
// close to it and inside the window.
TEST(KeyboardFocusE2E, TheRingIsDrawnAroundTheControlInEveryShapeOfTheWindow) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1080, 2400}, {1080, 1920}, {720, 1280},  {1536, 2048},
                        {1800, 2000}, {1200, 1200}, {1600, 1200}, {1920, 1080}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    GameFixture game(GameFixture::Setup{"EN", kGrid, {}, size.w, size.h});
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until playing 600\n");
    turnFocusOn(game);
    for (const char* control : {"Chiffre5", "ButtonQuit", "Pieces"}) {
      SCOPED_TRACE(control);
      tabTo(game, control, false, true);
      platform::Engine& engine = game.app->engine();
      platform::Widget* w = engine.focusedControl();
      ASSERT_NE(w, nullptr);
      const platform::Rect r = engine.canvasToScreen(w->worldRect());
      testing_support::RecordingRenderer frame;
      engine.draw(frame);
      // The ring's bright core: its fills enclose the control, a few units out.
      float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
      int fills = 0;
      for (const auto& op : frame.ops)
        if (op.what == "fill" && op.color == platform::Color{255, 176, 0, 255}) {
          ++fills;
          left = std::min(left, op.rect.x);
          top = std::min(top, op.rect.y);
          right = std::max(right, op.rect.x + op.rect.w);
          bottom = std::max(bottom, op.rect.y + op.rect.h);
        }
      ASSERT_GT(fills, 4);
      const float unit = engine.canvasScale();
      EXPECT_GT(r.x - left, 2 * unit);
      EXPECT_LT(r.x - left, 14 * unit);
      EXPECT_GT(r.y - top, 2 * unit);
      EXPECT_LT(r.y - top, 14 * unit);
      EXPECT_GT(right - (r.x + r.w), 2 * unit);
      EXPECT_LT(right - (r.x + r.w), 14 * unit);
      EXPECT_GT(bottom - (r.y + r.h), 2 * unit);
      EXPECT_LT(bottom - (r.y + r.h), 14 * unit);
    }
  }
}

TEST(KeyboardFocusE2E, TheOptionStoredBeforeAStartHoldsFromTheStart) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("wendrip-focus-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    GameFixture first(GameFixture::Setup{"EN", "", data});
    ASSERT_TRUE(first.started) << first.startError;
    first.run("until scene IntroScene 600\n");
    EXPECT_FALSE(first.app->engine().keyboardFocus());
    turnFocusOn(first);
    first.run("app quit\n");
  }
  {
    GameFixture again(GameFixture::Setup{"EN", "", data});
    ASSERT_TRUE(again.started) << again.startError;
    again.run("until scene IntroScene 600\n");
    EXPECT_TRUE(again.app->engine().keyboardFocus());
    again.run("key tab\n");
    EXPECT_TRUE(endsWith(focusedPath(again), "ButtonPlay"));
  }
  std::filesystem::remove_all(data);
}

}  // namespace
