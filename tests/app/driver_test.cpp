// The headless driver's own behaviour: its errors, `until`, which steps
// frames until a condition holds or its frame limit passes, and the addresses
// that name widgets.

#include <functional>
#include <set>

#include "app_fixture.h"
#include "platform/headless/widget_address.h"
#include "play/main_scene.h"
#include "screen_widgets.h"

using nlohmann::json;
using testing_support::GameFixture;
using testing_support::textOf;

namespace {

json last(const std::vector<json>& lines) { return lines.empty() ? json() : lines.back(); }

}  // namespace

TEST(Driver, ErrorsNameTheScriptLineAndStopTheRun) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"frames 2\nfly away\nframes 1\n", 2, "unknown command \"fly\""},
      {"frames 4\npress NoSuchWidget\n", 2, "no widget or button \"NoSuchWidget\""},
      {"# comment\n\nframes x\n", 3, "frames takes a count"},
      {"frames\n", 1, "usage: frames N"},
      {"tap 10\n", 1, "usage: tap X Y"},
      {"press   # nothing to press\n", 1, "usage: press TARGET"},
      {"scene now\n", 1, "usage: scene"},
      {"dump\n", 1, "usage: dump board|prefs"},
      {"dump prefs all\n", 1, "usage: dump prefs"},
      {"dump everything\n", 1, "unknown dump \"everything\""},
      {"answer ^YES\n", 1, "no message box is open"},
      {"dump board\n", 1, "nothing to dump as \"board\""},
      {"now 2026-13-01T00:00:00\n", 1, "now takes a local time"},
      {"key f12\n", 1, "key takes back, space, left"},
      {"app sleep\n", 1, "app takes pause, resume or quit"},
      {"until sunrise 10\n", 1,
       "unknown condition \"sunrise\"; the conditions are messagebox, playing, ready, scene, widget"},
      {"until scene IntroScene soon\n", 1, "until takes a frame limit from 0 to 10000000"},
      {"until ready -1\n", 1, "until takes a frame limit"},
      {"until ready 10000001\n", 1, "until takes a frame limit"},
      {"until scene 600\n", 1, "usage: until scene NAME MAXFRAMES"},
      {"until messagebox open 600\n", 1, "usage: until messagebox MAXFRAMES"},
      {"until ready\n", 1, "usage: until CONDITION [NAME] MAXFRAMES"},
      {"frames 1\nuntil scene GridPicker 30\nscene\n", 2,
       "\"scene GridPicker\" does not hold after 30 frames, on screen \"IntroScene\""},
      {"until ready 5\n", 1, "\"ready\" does not hold after 5 frames"},
      // Numbers that do not fit are refused, never cut down to one that does.
      {"cell 4294967296 0\n", 1, "cell takes a column and a row"},
      {"cell 0 -9223372036854775809\n", 1, "cell takes a column and a row"},
      {"frames 18446744073709551616\n", 1, "frames takes a count"},
      {"until scene IntroScene 4294967296\n", 1, "until takes a frame limit"},
      {"wait 1e400\n", 1, "wait takes seconds"},
      {"wait 1000000\n", 1, "wait 1000000 takes more than 10000000 frames"},
      {"resize 1080\n", 1, "usage: resize WIDTH HEIGHT"},
      {"resize 0 1920\n", 1, "resize takes a width and a height in pixels, each from 1 to 16384"},
      {"resize 1080 16385\n", 1, "resize takes a width and a height"},
      {"resize 1080.5 1920\n", 1, "resize takes a width and a height"},
      {"resize -1080 1920\n", 1, "resize takes a width and a height"},
      // Captures stay inside the capture folder.
      {"screenshot ../escape.png\n", 1, "may not climb out of the capture folder"},
      {"screenshot Shots/../../escape.png\n", 1, "may not climb out of the capture folder"},
      {"screenshot /escape.png\n", 1, "is outside the capture folder"},
      {"screenshot inside.png\n", 1, "screen capture is not available"},
  };
  for (const auto& c : cases) {
    int status = 0;
    auto out = game.run(c.script, &status);
    EXPECT_EQ(status, 1) << c.script;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(last(out)["line"], c.line) << c.script;
    std::string error = last(out).value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("test:" + std::to_string(c.line)), std::string::npos) << error;
  }
}

TEST(Driver, AWidgetsScreenRectangleIsWhereAPressLands) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  // A phone's screen is taller than the layout's canvas, so the two rectangles differ.
  game.app->engine().setScreenSize(1080, 2340);
  std::vector<json> lines = game.run("until scene IntroScene 600\ndump widget ButtonPlay\npress ButtonPlay\n");
  ASSERT_EQ(lines.size(), 3u);
  const json& widget = lines[1]["widget"];
  const json& at = lines[2]["at"];
  const json& r = widget["screenRect"];
  EXPECT_NEAR(r[0].get<float>() + r[2].get<float>() / 2, at[0].get<float>(), 0.01);
  EXPECT_NEAR(r[1].get<float>() + r[3].get<float>() / 2, at[1].get<float>(), 0.01);
  EXPECT_NE(widget["screenRect"], widget["rect"]);
}

TEST(Driver, ResizeLaysTheRunningScreenOutAgainForTheWindowsNewShape) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  platform::Engine& engine = game.app->engine();
  auto screenRect = [&engine](const platform::Widget& w) {
    engine.layout();
    return engine.canvasToScreen(w.worldRect());
  };
  MainScene* scene = MainScene::current(engine);
  ASSERT_NE(scene, nullptr);
  platform::Widget* panel = scene->widget().findDescendant("PanelGrille");
  ASSERT_NE(panel, nullptr);
  const platform::Rect before = screenRect(*panel);
  struct Case {
    int width, height;
    const char* shape;
  };
  for (const Case& c : {Case{1920, 1080, "wide"}, Case{1024, 768, "landscape"}, Case{1000, 1000, "square"},
                        Case{900, 1000, "upright"}, Case{1536, 2048, "tablet"}, Case{1170, 2532, "tall"},
                        Case{1080, 1920, "phone"}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const json out = game.one("resize " + std::to_string(c.width) + " " + std::to_string(c.height));
    EXPECT_EQ(out["screen"], json::array({c.width, c.height}));
    EXPECT_EQ(out["shape"], c.shape);
    EXPECT_EQ(engine.screenWidth(), c.width);
    EXPECT_EQ(engine.screenHeight(), c.height);
    EXPECT_EQ(std::string(platform::shapeName(engine.shape())), c.shape);
    // Laid out at once, before any frame: the board's first cell keeps the
    // panel's top-left corner and the last its bottom-right, wherever the
    // panel went.
    const platform::Rect p = screenRect(*panel);
    platform::Widget* topLeft = panel->findDescendant("Case_0_0");
    platform::Widget* bottomRight = panel->findDescendant("Case_8_8");
    ASSERT_TRUE(topLeft && bottomRight);
    const platform::Rect first = screenRect(*topLeft), last = screenRect(*bottomRight);
    EXPECT_NEAR(first.x, p.x, 1);
    EXPECT_NEAR(first.y, p.y, 1);
    EXPECT_NEAR(last.x + last.w, p.x + p.w, 1);
    EXPECT_NEAR(last.y + last.h, p.y + p.h, 1);
  }
  // Back at the size it started at, the board lies where it lay.
  const platform::Rect after = screenRect(*panel);
  EXPECT_EQ(after, before);
}

TEST(Driver, WaitStepsFramesOfTheLengthTheEngineStepsBy) {
  // A frame length outside the driver's range is brought into it, so `wait`
  // never divides by nothing and the engine's clock agrees with the count.
  struct Case {
    float frameSeconds;
    long frames;
  };
  for (const Case& c : {Case{1.0f / 60.0f, 60}, Case{0.0f, 10000}, Case{1e-30f, 10000}, Case{5.0f, 1}}) {
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    std::istringstream in("wait 1\n");
    std::ostringstream out;
    platform::ScriptDriver driver(game.app->engine(), c.frameSeconds, driverHooks(*game.app, nullptr), out);
    EXPECT_EQ(driver.run(in, "test"), 0) << out.str();
    EXPECT_EQ(game.app->engine().frameCount(), c.frames) << c.frameSeconds;
    EXPECT_NEAR(game.app->engine().time(), 1.0, 1e-3) << c.frameSeconds;
  }
}

TEST(Driver, UntilStepsToTheFirstFrameOnWhichTheConditionHolds) {
  // The title comes after a few frames; one frame fewer it is not there yet.
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  json came = game.one("until scene IntroScene 600");
  ASSERT_EQ(came["condition"], "scene IntroScene") << came;
  long frames = came["frames"];
  EXPECT_GT(frames, 0);
  EXPECT_EQ(came["frame"], game.app->engine().frameCount());
  GameFixture early;
  ASSERT_TRUE(early.started) << early.startError;
  EXPECT_EQ(early.one("frames " + std::to_string(frames - 1) + "\nscene")["scene"], "StartScene");

  // A condition that holds already takes no frame.
  long before = game.app->engine().frameCount();
  json held = game.one("until scene IntroScene 0");
  EXPECT_EQ(held["frames"], 0);
  EXPECT_EQ(game.app->engine().frameCount(), before);
  EXPECT_EQ(game.one("until widget Zone/Card/ButtonPlay 0")["frames"], 0);

  // One that never comes steps exactly its limit, then fails.
  int status = 0;
  game.run("until messagebox 25\n", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(game.app->engine().frameCount(), before + 25);
}

TEST(Driver, UntilReadyWaitsForThePlayScreensBoard) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  json ready = game.one("until ready 600");
  ASSERT_EQ(ready["condition"], "ready") << ready;
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->boardCreated());
  // Built, the board is still under its cover until it is revealed and the clock runs.
  EXPECT_TRUE(scene->timerInPause);
  json playing = game.one("until playing 600");
  EXPECT_GT(playing["frames"], 0);
  EXPECT_FALSE(scene->timerInPause);
  EXPECT_EQ(scene->widget().findDescendant("CoverBoard")->childCount(), 0u);
  // A hidden widget is not there for `until widget`.
  ASSERT_NE(scene->widget().findDescendant("ButtonClean"), nullptr);
  ASSERT_FALSE(scene->widget().findDescendant("ButtonClean")->activeSelf());
  int status = 0;
  game.run("until widget ButtonClean 3\n", &status);
  EXPECT_EQ(status, 1);
}

TEST(Driver, AGridThatCannotBeOpenedIsNeverReady) {
  GameFixture game(GameFixture::Setup{"EN", "000-00-99999.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  int status = 0;
  auto out = game.run("until messagebox 600\nuntil ready 120\n", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(last(out)["line"], 2);
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->gridOpenFailed());
  // Whatever the board's own flag says, a grid that failed to open is not ready.
  scene->boardView.markBuilt();
  game.run("until ready 0\n", &status);
  EXPECT_EQ(status, 1);
}

namespace {

// The title's play button leads a new player to the level picker, whose rows
// of level buttons share one name, as their buttons' children do.
constexpr const char* kTitleToLevelPicker =
    "until scene IntroScene 600\npress ButtonPlay\nuntil scene LevelPicker 120\n";

std::string endOf(const std::string& path, std::size_t steps) {
  std::size_t at = path.size();
  for (std::size_t k = 0; k < steps && at != std::string::npos && at > 0; ++k) at = path.rfind('/', at - 1);
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

TEST(DriverAddresses, ReachTheLevelButtonsByAChildPathAndByAnIndexAmongRows) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kTitleToLevelPicker);
  struct Case {
    const char* address;
    const char* pathEnd;     // the last two steps of the widget's path
    const char* firstChild;  // its first child, which tells one row from another
  };
  const Case cases[] = {
      // A name, then the child path below it.
      {"BoutonNiveau2/Button", "BoutonNiveau2/Button", "Barre"},
      {"BoutonNiveau7/Button/LevelText", "Button/LevelText", ""},
      // An index among the siblings of one name, counted from 0.
      {"PrefabPanelLevelButtonsLine[1]/BoutonNiveau2", "PrefabPanelLevelButtonsLine/BoutonNiveau2", "Button"},
      {"PrefabPanelLevelButtonsLine[0]", "PanelQuiScrolle/PrefabPanelLevelButtonsLine", "BoutonNiveau0"},
      {"PrefabPanelLevelButtonsLine[2]", "PanelQuiScrolle/PrefabPanelLevelButtonsLine", "BoutonNiveau4"},
      {"PanelQuiScrolle/PrefabPanelLevelButtonsLine[3]/BoutonNiveau7/Button", "BoutonNiveau7/Button", "Barre"},
      {"Zone/ZoneChoixBoutons/PanelQuiScrolle/PrefabPanelLevelButtonsLine[5]/BoutonNiveau10",
       "PrefabPanelLevelButtonsLine/BoutonNiveau10", "Button"},
      {"LevelPicker/Zone/ZoneChoixBoutons/PanelQuiScrolle/PrefabPanelLevelButtonsLine[4]",
       "PanelQuiScrolle/PrefabPanelLevelButtonsLine", "BoutonNiveau8"},
      // A full child path without an index goes through the row that holds the rest.
      {"Zone/ZoneChoixBoutons/PanelQuiScrolle/PrefabPanelLevelButtonsLine/BoutonNiveau3",
       "PrefabPanelLevelButtonsLine/BoutonNiveau3", "Button"},
      // The forms of before keep their meaning.
      {"BoutonNiveau3", "PrefabPanelLevelButtonsLine/BoutonNiveau3", "Button"},
      {"PrefabPanelLevelButtonsLine", "PanelQuiScrolle/PrefabPanelLevelButtonsLine", "BoutonNiveau0"},
      {"Zone/Entete/ButtonBack", "Entete/ButtonBack", "Fleche"},
  };
  for (const Case& c : cases) {
    json widget = game.one(std::string("dump widget ") + c.address)["widget"];
    ASSERT_TRUE(widget.is_object()) << c.address;
    EXPECT_EQ(endOf(widget["path"], 2), c.pathEnd) << c.address;
    std::string first = widget["children"].empty() ? "" : widget["children"][0];
    EXPECT_EQ(first, c.firstChild) << c.address;
    EXPECT_EQ(game.one(std::string("until widget ") + c.address + " 0")["frames"], 0) << c.address;
  }

  // A press through either form opens that level's grids.
  auto& texts = game.app->text();
  game.run("wait 2\npress PrefabPanelLevelButtonsLine[2]/BoutonNiveau5\nuntil scene GridPicker 120\nframes 1\n");
  EXPECT_EQ(textOf(game, "TextAffichageNiveau"), texts.text("^Level05"));
  game.run(
      "press ButtonBack\nuntil scene LevelPicker 600\nwait 2\ndown BoutonNiveau2/Button\nup BoutonNiveau2/Button\n"
      "until scene GridPicker 120\nframes 1\n");
  EXPECT_EQ(textOf(game, "TextAffichageNiveau"), texts.text("^Level02"));
}

TEST(DriverAddresses, AnAddressThatNamesNoWidgetIsAnErrorAtItsLine) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kTitleToLevelPicker);
  std::string deep;
  for (std::size_t k = 0; k <= platform::kMaxAddressSteps; ++k) deep += k ? "/Zone" : "Zone";
  const std::string notAnIndex = "is not NAME[INDEX] with an index from 0 to 99999";
  struct Case {
    std::string command;
    std::string message;
  };
  const Case cases[] = {
      {"dump widget PrefabPanelLevelButtonsLine[x]", notAnIndex},
      {"press PrefabPanelLevelButtonsLine[-1]/BoutonNiveau2", notAnIndex},
      {"down PrefabPanelLevelButtonsLine[99999999999999]", notAnIndex},
      {"up PrefabPanelLevelButtonsLine[]", notAnIndex},
      {"dump widget PrefabPanelLevelButtonsLine[1", notAnIndex},
      {"dump widget PrefabPanelLevelButtonsLine[ 1]", notAnIndex},
      {"dump widget [1]/BoutonNiveau2", notAnIndex},
      {"dump widget BoutonNiveau2//Button", "a step of the path has no name"},
      {"dump widget BoutonNiveau2/", "a step of the path has no name"},
      {"dump widget " + deep, "a path has at most 64 steps"},
      // A malformed address never holds, so `until` refuses it before stepping a frame.
      {"until widget PrefabPanelLevelButtonsLine[x]/BoutonNiveau2 600", "names no widget: the step"},
      // One past the count, first as a name found anywhere, then as a step of a path.
      {"dump widget PrefabPanelLevelButtonsLine[6]",
       "no widget \"PrefabPanelLevelButtonsLine[6]\" on screen \"LevelPicker\": index 6 is past the 6 widgets named "
       "\"PrefabPanelLevelButtonsLine\" in \"LevelPicker/Zone/ZoneChoixBoutons/PanelQuiScrolle\""},
      {"press BoutonNiveau2/Button[1]", "index 1 is past the 1 widget named \"Button\""},
      {"press Zone/ZoneChoixBoutons/PanelQuiScrolle/PrefabPanelLevelButtonsLine[6]/BoutonNiveau2",
       "index 6 is past the 6 widgets"},
      // A row that is there, without the level asked for.
      {"press PrefabPanelLevelButtonsLine[1]/BoutonNiveau4",
       "no widget or button \"PrefabPanelLevelButtonsLine[1]/BoutonNiveau4\" on screen \"LevelPicker\""},
      {"dump widget BoutonNiveau2/Barre", "no widget \"BoutonNiveau2/Barre\" on screen \"LevelPicker\""},
  };
  for (const Case& c : cases) {
    long before = game.app->engine().frameCount();
    int status = 0;
    auto out = game.run("frames 0\n" + c.command + "\nframes 1\n", &status);
    EXPECT_EQ(status, 1) << c.command;
    ASSERT_FALSE(out.empty());
    std::string error = last(out).value("error", "");
    EXPECT_NE(error.find("test:2: "), std::string::npos) << c.command << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.command << ": " << error;
    EXPECT_EQ(game.app->engine().frameCount(), before) << c.command;
  }
}

TEST(DriverAddresses, TheFullTreeGivesEveryWidgetAnAddressTheDriverTakesBack) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  json full = game.one("until playing 600\ndump tree full");
  ASSERT_EQ(full["scene"], "MainScene") << full;
  const json& widgets = full["widgets"];

  // Every widget of the screen, the overlay and the kept objects, once each.
  platform::Engine& engine = game.app->engine();
  std::size_t count = 0;
  std::function<void(const platform::Widget&)> countIn = [&](const platform::Widget& w) {
    if (w.destroyPending()) return;
    ++count;
    for (const auto& c : w.children()) countIn(*c);
  };
  countIn(*engine.screenRoot());
  countIn(engine.overlay());
  for (const auto& k : engine.keptObjects()) countIn(*k);
  ASSERT_EQ(widgets.size(), count);

  // Each address leads `dump widget` back to a widget in the same place: the
  // board's cells share names, so a wrong index would land on another cell.
  std::string script;
  for (const json& w : widgets) {
    ASSERT_TRUE(w["address"].is_string()) << w;
    script += "dump widget " + w["address"].get<std::string>() + "\n";
  }
  std::vector<json> back = game.run(script);
  ASSERT_EQ(back.size(), widgets.size());
  std::set<std::string> addresses;
  for (std::size_t k = 0; k < widgets.size(); ++k) {
    EXPECT_EQ(back[k]["widget"]["screenRect"], widgets[k]["screenRect"]) << widgets[k];
    EXPECT_EQ(back[k]["widget"]["visible"], widgets[k]["visible"]) << widgets[k];
    EXPECT_EQ(back[k]["widget"]["touch"], widgets[k]["touch"]) << widgets[k];
    EXPECT_EQ(back[k]["widget"].value("button", json()), widgets[k].value("button", json())) << widgets[k];
    EXPECT_EQ(back[k]["widget"]["address"], widgets[k]["address"]) << widgets[k];
    addresses.insert(widgets[k]["address"].get<std::string>());
  }
  EXPECT_EQ(addresses.size(), widgets.size());

  // The digit keys, each a shown touch target bound to its digit (the tutorial's
  // keyboards carry the same bindings, hidden).
  for (int digit = 1; digit <= 9; ++digit) {
    const std::string op = "ButtonValue" + std::to_string(digit);
    std::vector<std::string> shown;
    for (const json& w : widgets) {
      if (!w.contains("button")) continue;
      for (const json& b : w["button"]["bindings"])
        if (b["op"] == op && w["visible"] == true && w["touch"] == true) shown.push_back(w["address"]);
    }
    ASSERT_EQ(shown.size(), 1u) << op;
    EXPECT_EQ(game.one("press " + op)["target"], game.one("dump widget " + shown[0])["widget"]["path"]) << op;
  }
}
