// The settings as a player uses them, through the headless driver: reached
// from the title's gear and left to the title, each option switched by touch,
// stored under its key and shown again after a restart; the same panel over
// the play screen, where the grid's clock stops and the board waits as it was;
// a stored value of the wrong kind shown as off, and logged.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/widget.h"
#include "progress/play_options.h"
#include "progress/settings_panel.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";
constexpr const char* kToSettings = "until scene IntroScene 600\npress ButtonSettings\nuntil scene Settings 120\n";

SettingsPanel* panelOf(GameFixture& game) {
  platform::Widget* w = game.app->engine().find("PanelSettings");
  return w && !w->destroyPending() ? w->script<SettingsPanel>() : nullptr;
}

// What each row shows, in the table's order.
std::vector<int> shown(GameFixture& game) {
  std::vector<int> out;
  SettingsPanel* panel = panelOf(game);
  if (!panel) return out;
  for (std::size_t i = 0; i < panel->rowCount(); ++i) out.push_back(panel->shownValue(i));
  return out;
}

// The value each option is switched to: on, and for the theme its last choice.
int onValue(const OptionInfo& info) { return info.choices - 1; }

std::vector<int> allOn() {
  std::vector<int> out;
  for (const OptionInfo& info : optionTable()) out.push_back(onValue(info));
  return out;
}

// A touch that switches row `i` to `value`: its switch, or that choice.
std::string touchFor(std::size_t i, const OptionInfo& info, int value) {
  const std::string row = "Option" + std::to_string(i);
  if (info.choices == 2) return "press " + row + "/Switch\n";
  return "press " + row + "/Choix/Choix" + std::to_string(value) + "\n";
}

json storedValue(GameFixture& game, std::string_view key) {
  const json values = game.one("dump prefs")["prefs"]["values"];
  auto at = values.find(std::string(key));
  return at == values.end() ? json() : *at;
}

// Hears every change of the options, as any script of the game would.
class OptionsListener : public platform::Script {
 public:
  void onOptionsChanged() override { ++heard; }
  int heard = 0;
};

// A listener kept across every screen of the game.
OptionsListener& listen(GameFixture& game) {
  platform::Engine& engine = game.app->engine();
  auto w = std::make_unique<platform::Widget>("OptionsListener");
  auto& listener = static_cast<OptionsListener&>(w->addScript(std::make_unique<OptionsListener>()));
  platform::Widget& added = engine.screenRoot()->addChild(std::move(w));
  engine.keepAcrossScreens(added);
  return listener;
}

}  // namespace

TEST(SettingsE2E, EachOptionSwitchedByTouchIsStoredHeardAtOnceAndShownAgainAfterARestart) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("wendrip-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  GameFixture::Setup setup;
  setup.dataDir = data;
  {
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kToSettings);
    ASSERT_NE(panelOf(game), nullptr);
    ASSERT_EQ(panelOf(game)->rowCount(), kOptionCount);
    EXPECT_EQ(shown(game), std::vector<int>(kOptionCount, 0));
    // Each row is named and explained by its option's texts, in the table's order.
    for (std::size_t i = 0; i < kOptionCount; ++i) {
      const OptionInfo& info = optionTable()[i];
      const std::string row = "Option" + std::to_string(i);
      EXPECT_EQ(game.one("dump widget " + row + "/Titre")["widget"]["text"],
                game.app->text().text(std::string(info.titleKey)));
      EXPECT_EQ(game.one("dump widget " + row + "/Texte")["widget"]["text"],
                game.app->text().text(std::string(info.detailKey)));
    }
    OptionsListener& listener = listen(game);
    std::vector<int> expected(kOptionCount, 0);
    for (std::size_t i = 0; i < kOptionCount; ++i) {
      const OptionInfo& info = optionTable()[i];
      SCOPED_TRACE(info.key);
      const json press = game.one(touchFor(i, info, onValue(info)));
      EXPECT_FALSE(press.value("blocked", false)) << press;
      expected[i] = onValue(info);
      // Stored at once under its key, told to every script, drawn on its row alone.
      EXPECT_EQ(storedValue(game, info.key), json({{"int", onValue(info)}}));
      EXPECT_EQ(listener.heard, static_cast<int>(i) + 1);
      EXPECT_EQ(shown(game), expected);
    }
    EXPECT_EQ(readPlayOptions(game.app->prefs()).value(OptionId::Theme), static_cast<int>(Theme::System));
    game.run("press ButtonBack\nuntil scene IntroScene 120\n");
  }
  {
    // A new game on the same data folder builds the panel from the store.
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kToSettings);
    EXPECT_EQ(shown(game), allOn());
    // A switch touched again is off again.
    game.run("press Option0/Switch\n");
    EXPECT_EQ(storedValue(game, optionTable()[0].key), json({{"int", 0}}));
    EXPECT_EQ(shown(game)[0], 0);
  }
  std::filesystem::remove_all(data);
}

TEST(SettingsE2E, TheThemeTakesTheChoiceTouchedAndItsRowFillsThatOneOnly) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kToSettings);
  std::size_t themeRow = 0;
  while (optionTable()[themeRow].id != OptionId::Theme) ++themeRow;
  const std::string row = "Option" + std::to_string(themeRow);
  const char* captions[] = {"^THEME_LIGHT", "^THEME_DARK", "^THEME_SYSTEM"};
  for (int choice : {2, 0, 1, 1}) {
    SCOPED_TRACE(choice);
    game.run("press " + row + "/Choix/Choix" + std::to_string(choice) + "\n");
    EXPECT_EQ(storedValue(game, "Option-Theme"), json({{"int", choice}}));
    EXPECT_EQ(shown(game)[themeRow], choice);
    for (int k = 0; k < 3; ++k) {
      const json label = game.one("dump widget " + row + "/Choix/Choix" + std::to_string(k) + "/Label")["widget"];
      EXPECT_EQ(label["text"], game.app->text().text(captions[k]));
    }
  }
  // Every other row stays off.
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    if (i == themeRow) continue;
    EXPECT_EQ(shown(game)[i], 0) << i;
  }
}

TEST(SettingsE2E, TheWayBackAndTheBackKeyLeadToTheTitle) {
  for (const char* leave : {"press ButtonBack\n", "key back\n"}) {
    SCOPED_TRACE(leave);
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kToSettings);
    game.run(std::string(leave) + "until scene IntroScene 120\nwait 0.5\n");
    // The back key went back, and did not go on to quit from the title.
    EXPECT_FALSE(game.app->engine().quitRequested());
    EXPECT_EQ(game.one("scene")["scene"], "IntroScene");
  }
}

TEST(SettingsE2E, EverySwitchAndChoiceIsAButtonAndBothGearsSayButtonSettings) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\n");
  auto bindingsOf = [&game](const std::string& address) {
    const json widgets = game.one("dump tree full")["widgets"];
    for (const auto& w : widgets)
      if (w["address"].is_string() && w["address"].get<std::string>().ends_with(address) && w.contains("button"))
        return w["button"]["bindings"];
    return json();
  };
  EXPECT_EQ(bindingsOf("/ButtonSettings"), json::parse(R"j([{"op": "ButtonSettings", "arg": "(none)"}])j"));
  game.run("press ButtonSettings\nuntil scene Settings 120\n");
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const OptionInfo& info = optionTable()[i];
    const std::string row = "/Option" + std::to_string(i);
    if (info.choices == 2) {
      EXPECT_EQ(bindingsOf(row + "/Switch"), json({{{"op", "ButtonOption"}, {"arg", std::to_string(i)}}})) << i;
      continue;
    }
    for (int k = 0; k < info.choices; ++k)
      EXPECT_EQ(bindingsOf(row + "/Choix/Choix" + std::to_string(k)),
                json({{{"op", "ButtonOptionChoice"},
                       {"arg", "[" + std::to_string(i) + ", " + std::to_string(k) + "]"}}}))
          << i << " " << k;
  }
  EXPECT_EQ(bindingsOf("PanelSettings/Carte/Entete/ButtonBack"),
            json::parse(R"j([{"op": "CloseSettings", "arg": "(none)"}])j"));

  GameFixture play(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(play.started) << play.startError;
  play.run("until playing 600\n");
  const json widgets = play.one("dump tree full")["widgets"];
  bool found = false;
  for (const auto& w : widgets)
    if (w["address"] == "MainScene/Canvas/ZoneJeu/Entete/ButtonSettings") {
      found = true;
      EXPECT_EQ(w["button"]["bindings"], json::parse(R"j([{"op": "ButtonSettings", "arg": "(none)"}])j"));
      EXPECT_TRUE(w["visible"]);
    }
  EXPECT_TRUE(found);
}

TEST(SettingsE2E, AStoredValueOfTheWrongKindShowsItsRowOffAndIsLogged) {
  struct Case {
    const char* key;
    std::function<void(platform::PreferenceStore&)> store;
    const char* logged;
  };
  const Case cases[] = {
      {"Option-SameDigit", [](platform::PreferenceStore& p) { p.setString("Option-SameDigit", "1"); },
       "\"Option-SameDigit\" is stored as another type"},
      {"Option-DigitsLeft", [](platform::PreferenceStore& p) { p.setFloat("Option-DigitsLeft", 1.0f); },
       "\"Option-DigitsLeft\" is stored as another type"},
      {"Option-AutoMarks", [](platform::PreferenceStore& p) { p.setInt("Option-AutoMarks", 2); },
       "\"Option-AutoMarks\" holds 2"},
      {"Option-Theme", [](platform::PreferenceStore& p) { p.setInt("Option-Theme", -1); }, "\"Option-Theme\" holds -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until scene IntroScene 600\n");
    // A neighbour stored right stays on.
    game.app->prefs().setInt("Option-HighlightArea", 1);
    c.store(game.app->prefs());
    platform::LogCapture log;
    game.run("press ButtonSettings\nuntil scene Settings 120\n");
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    std::size_t row = 0;
    while (optionTable()[row].key != c.key) ++row;
    EXPECT_EQ(shown(game)[row], 0);
    EXPECT_EQ(shown(game)[0], 1);
    // A touch mends it: the store holds a whole number again.
    const OptionInfo& info = optionTable()[row];
    game.run(touchFor(row, info, onValue(info)));
    EXPECT_EQ(storedValue(game, c.key), json({{"int", onValue(info)}}));
    EXPECT_EQ(shown(game)[row], onValue(info));
  }
}

TEST(SettingsE2E, AnOperationForARowOrAChoiceThatIsNotThereIsLoggedAndChangesNothing) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kToSettings);
  platform::Widget* panel = game.app->engine().find("PanelSettings");
  ASSERT_NE(panel, nullptr);
  const json before = game.one("dump prefs")["prefs"]["values"];
  const std::string pastTheEnd = "row " + std::to_string(kOptionCount) + ", which there is not";
  const std::int32_t theme = static_cast<std::int32_t>(OptionId::Theme);
  struct Case {
    const char* op;
    platform::Arg arg;
    const char* logged;
  };
  const Case cases[] = {
      {"ButtonOption", static_cast<std::int32_t>(kOptionCount), pastTheEnd.c_str()},
      {"ButtonOption", std::int32_t{-1}, "row -1, which there is not"},
      {"ButtonOptionChoice", platform::IntPair{theme, 3}, "\"Option-Theme\" has no choice 3"},
      {"ButtonOptionChoice", platform::IntPair{0, -1}, "\"Option-HighlightArea\" has no choice -1"},
      {"ButtonOptionChoice", platform::IntPair{40, 0}, "row 40, which there is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    platform::LogCapture log;
    game.app->engine().sendUpwards(*panel, c.op, c.arg);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
  EXPECT_EQ(game.one("dump prefs")["prefs"]["values"], before);
  EXPECT_EQ(shown(game), std::vector<int>(kOptionCount, 0));
}

// The player's view of the board: digits and pencil marks, cell by cell.
json playerView(const json& b) {
  json view = json::array();
  for (const auto& c : b["cells"]) view.push_back({c["x"], c["y"], c["value"], c["suppositions"]});
  return view;
}

TEST(SettingsE2E, OverTheGridTheClockStopsNothingUnderTheirPanelIsReachedAndClosingFindsTheGridAsItWas) {
  struct Case {
    int width, height;  // in a wide window the keypad lies beside the panel's card
    const char* close;
  };
  for (const Case& c : {Case{1080, 1920, "press ButtonBack\n"}, Case{1080, 1920, "key back\n"},
                        Case{1920, 1080, "press ButtonBack\n"}}) {
    const char* close = c.close;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + close);
    GameFixture::Setup setup{"EN", kGrid, {}};
    setup.width = c.width;
    setup.height = c.height;
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until playing 600\n");
    // Mid-grid: a digit, a pencil mark elsewhere, the selection left on it.
    const auto todo = emptyCells(board(game));
    ASSERT_GE(todo.size(), 2u);
    game.run(cellCommand(todo[0]) + "press ButtonValue" + std::to_string(todo[0]["solution"].get<int>()) + "\n" +
             cellCommand(todo[1]) + "press ButtonSupp3\nwait 1\n");
    const json before = board(game);
    const json undo = game.one("dump undo")["undo"];
    ASSERT_EQ(undo["UndoList"].size(), 2u);
    const float clock = before["timeElapsedSinceStartOfTheGrid"];
    ASSERT_GT(clock, 0.9f);

    game.run("press ButtonSettings\nuntil widget PanelSettings 10\n");
    const json opened = board(game);
    EXPECT_TRUE(opened["timerInPause"]);
    const float atOpen = opened["timeElapsedSinceStartOfTheGrid"];
    EXPECT_NEAR(atOpen, clock, 0.05f);
    // The panel's dimmer takes the touches and the keys meant for the grid.
    const json blocked = game.one("press Supposition9");
    EXPECT_TRUE(blocked.value("blocked", false)) << blocked;
    game.run("key 7\nkey left\nkey ctrl+z\nwait 2\n");
    const json under = board(game);
    EXPECT_EQ(under["timeElapsedSinceStartOfTheGrid"].get<float>(), atOpen);
    EXPECT_EQ(playerView(under), playerView(before));
    // An option switched over the grid is stored as on the settings screen.
    game.run("press Option1/Switch\n");
    EXPECT_EQ(storedValue(game, "Option-SameDigit"), json({{"int", 1}}));

    game.run(std::string(close) + "frames 1\n");
    EXPECT_EQ(panelOf(game), nullptr);
    // The back key closed the panel and asked nothing more.
    EXPECT_TRUE(game.one("dump messagebox")["messagebox"].is_null());
    const json after = board(game);
    EXPECT_FALSE(after["timerInPause"]);
    EXPECT_EQ(playerView(after), playerView(before));
    EXPECT_EQ(after["Selected"], before["Selected"]);
    EXPECT_EQ(game.one("dump undo")["undo"], undo);
    EXPECT_NEAR(after["timeElapsedSinceStartOfTheGrid"].get<float>(), atOpen, 0.05f);
    game.run("wait 1\n");
    EXPECT_NEAR(board(game)["timeElapsedSinceStartOfTheGrid"].get<float>(), atOpen + 1, 0.05f);
    EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  }
}

TEST(SettingsE2E, OpenedWhileTheBoardIsRevealedTheClockWaitsForThemToClose) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until ready 600\npress ButtonSettings\nuntil widget PanelSettings 10\nwait 3\n");
  json b = board(game);
  ASSERT_EQ(b["phase"], "playing");
  EXPECT_TRUE(b["timerInPause"]);
  EXPECT_EQ(b["timeElapsedSinceStartOfTheGrid"], 0.0f);
  game.run("press ButtonBack\nuntil playing 1\nwait 1\n");
  EXPECT_GT(board(game)["timeElapsedSinceStartOfTheGrid"].get<float>(), 0.9f);
}

TEST(SettingsE2E, ThePanelOverTheGridOpensOnceAndGoesWithThePlayScreen) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\npress ButtonSettings\nuntil widget PanelSettings 10\n");
  // The gear's operation again, as a key on it might send it, opens no second panel.
  platform::Engine& engine = game.app->engine();
  engine.sendUpwards(*engine.screenRoot(), "ButtonSettings");
  game.run("frames 1\n");
  int panels = 0;
  for (const auto& w : engine.overlay().children()) panels += w->name() == "PanelSettings" && !w->destroyPending();
  EXPECT_EQ(panels, 1);
  engine.loadScreen("IntroScene");
  game.run("until scene IntroScene 10\nframes 1\n");
  EXPECT_EQ(game.app->engine().find("PanelSettings"), nullptr);
  // The title takes touches again.
  const json press = game.one("press ButtonPlay");
  EXPECT_FALSE(press.value("blocked", false)) << press;
}

namespace {

platform::Rect screenRectOf(GameFixture& game, const std::string& address) {
  const json r = game.one("dump widget " + address)["widget"]["screenRect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool liesWithin(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
         inner.y + inner.h <= outer.y + outer.h + 1;
}

// A finger put down at `from` and drawn `by` pixels, a little at a frame, then lifted.
void drag(GameFixture& game, platform::Vec2 from, platform::Vec2 by) {
  platform::Engine& engine = game.app->engine();
  constexpr int kSteps = 20;
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::PointerDown;
  e.position = from;
  engine.handle(e);
  for (int i = 1; i <= kSteps; ++i) {
    e.type = platform::InputEvent::Type::PointerMove;
    e.position = from + by * (static_cast<float>(i) / kSteps);
    engine.handle(e);
    game.run("frames 1\n");
  }
  e.type = platform::InputEvent::Type::PointerUp;
  engine.handle(e);
  game.run("wait 1\n");
}

}  // namespace

TEST(SettingsE2E, InALowWindowTheRowsScrollTheLastIntoViewUnderAFinger) {
  GameFixture::Setup setup;
  setup.width = 1920;
  setup.height = 1080;
  GameFixture game(setup);
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kToSettings);
  const platform::Rect list = screenRectOf(game, "Liste");
  // The theme's row, far down the list, with its three choices.
  const std::size_t theme = static_cast<std::size_t>(OptionId::Theme);
  const std::string first = "Option0", last = "Option" + std::to_string(theme);
  EXPECT_TRUE(liesWithin(screenRectOf(game, first), list));
  ASSERT_FALSE(liesWithin(screenRectOf(game, last), list));
  // Drawn up past the end, the list stops with its last row in view.
  drag(game, {list.x + list.w / 2, list.y + list.h * 0.9f}, {0, -list.h * 2});
  EXPECT_TRUE(liesWithin(screenRectOf(game, last), list));
  EXPECT_FALSE(liesWithin(screenRectOf(game, first), list));
  // Its choices take a touch there.
  const json press = game.one("press " + last + "/Choix/Choix1");
  EXPECT_FALSE(press.value("blocked", false)) << press;
  EXPECT_EQ(storedValue(game, optionTable()[theme].key), json({{"int", 1}}));
  // And back down, the first row shows again.
  drag(game, {list.x + list.w / 2, list.y + list.h * 0.1f}, {0, list.h * 2});
  EXPECT_TRUE(liesWithin(screenRectOf(game, first), list));
}

// A player with a keyboard: the focus switched on by touch, then every other
// switch reached by Tab and flipped by Enter, each stored at once, and the way
// back to the title by Tab and Enter too.
TEST(SettingsE2E, WithTheKeyboardsFocusOnTabAndEnterSwitchEachOptionAndLeadBack) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kToSettings);
  const std::size_t focusRow = static_cast<std::size_t>(OptionId::KeyboardFocus);
  game.run(touchFor(focusRow, optionInfo(OptionId::KeyboardFocus), 1) + "frames 2\n");
  ASSERT_TRUE(game.app->engine().keyboardFocus());
  // Tab until the ring is on a control, up to a round of the whole screen.
  auto tabTo = [&](const std::string& end) {
    for (int i = 0; i < 40; ++i) {
      game.run("key tab\nframes 1\n");
      const json f = game.one("dump focus")["focus"];
      const std::string path = f.is_null() ? "" : f["path"].get<std::string>();
      if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const OptionInfo& info = optionTable()[i];
    if (info.id == OptionId::KeyboardFocus) continue;
    SCOPED_TRACE(std::string(info.key));
    const std::string control = "Option" + std::to_string(i) + (info.choices == 2 ? "/Switch" : "/Choix/Choix1");
    ASSERT_TRUE(tabTo(control));
    game.run("key enter\nframes 2\n");
    EXPECT_EQ(storedValue(game, info.key), json({{"int", 1}}));
    EXPECT_EQ(shown(game)[i], 1);
  }
  // The switch again by Enter: off.
  ASSERT_TRUE(tabTo("Option0/Switch"));
  game.run("key enter\nframes 2\n");
  EXPECT_EQ(storedValue(game, optionTable()[0].key), json({{"int", 0}}));
  ASSERT_TRUE(tabTo("ButtonBack"));
  game.run("key enter\nuntil scene IntroScene 120\n");
  EXPECT_EQ(game.app->engine().screenName(), "IntroScene");
}
