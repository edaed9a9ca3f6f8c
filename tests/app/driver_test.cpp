// The headless driver's own behaviour: its errors, and `until`, which steps
// frames until a condition holds or its frame limit passes.

#include "app_fixture.h"
#include "play/main_scene.h"

using nlohmann::json;
using testing_support::GameFixture;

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
