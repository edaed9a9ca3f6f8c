// The whole game in a real window on a virtual X display: turned from
// portrait to landscape in the middle of a grid, it goes on with the same
// board, selection and running clock on the same screen, now drawn at the
// new size, and the window's new size is kept for the next run.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/log.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/sdl_window.h"
#include "virtual_display.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::EnvironmentVariable;
using testing_support::GameFixture;
using testing_support::VirtualDisplay;
namespace Keys = platform::WindowPrefKeys;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";

// The digits and marks of every cell, as a player sees them.
json digits(const json& b) {
  json out = json::array();
  for (const auto& c : b["cells"]) out.push_back({c["x"], c["y"], c["value"], c["suppositions"]});
  return out;
}

// Runs frames until `done` says so, for at most `most` frames.
bool runUntil(platform::FrameLoop& loop, const std::function<bool()>& done, int most) {
  for (int i = 0; i < most; ++i) {
    if (done()) return true;
    if (!loop.runFrame()) return done();
  }
  return done();
}

TEST(WindowE2E, TurnedToLandscapeMidGridTheGameGoesOnWhereItWas) {
  VirtualDisplay display(1600, 1200);
  if (!display.ready()) GTEST_SKIP() << "no virtual display: " << display.why();
  EnvironmentVariable ratio(platform::SdlWindow::kPixelRatioVariable, std::nullopt);
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  platform::Engine& engine = game.app->engine();

  std::string why;
  auto window = platform::SdlWindow::open("Wendrip", why, &game.app->prefs());
  ASSERT_TRUE(window) << why;
  ASSERT_EQ(window->width(), 540);
  ASSERT_EQ(window->height(), 960);
  engine.setScreenSize(window->width(), window->height());
  engine.setTextMeasurer(&window->renderer());

  // A grid under way: a digit in, another cell selected, the clock running.
  game.run("until playing 600\n");
  const auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 2u);
  game.run(cellCommand(todo[0]) + "key " + std::to_string(todo[0]["solution"].get<int>()) + "\n" +
           cellCommand(todo[1]) + "wait 2\n");
  platform::FrameLoop loop(engine, *window);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.runFrame());
  const json before = board(game);
  ASSERT_EQ(before["phase"], "playing");
  const platform::Widget* screen = engine.screenRoot();
  const std::string screenName = engine.screenName();
  const long presented = loop.presented();

  platform::LogCapture log;
  SDL_SetWindowSize(window->sdl(), 1280, 720);
  ASSERT_TRUE(runUntil(
      loop, [&] { return engine.screenWidth() == 1280; }, 300))
      << "no resize reached the game";
  const long presentedAtResize = loop.presented();
  // Half a second of the engine's time and more: the clock goes on.
  const double resizedAt = engine.time();
  ASSERT_TRUE(runUntil(
      loop, [&] { return engine.time() > resizedAt + 0.7; }, 300));

  EXPECT_EQ(engine.screenWidth(), 1280);
  EXPECT_EQ(engine.screenHeight(), 720);
  EXPECT_EQ(window->renderer().width(), 1280);
  EXPECT_EQ(window->renderer().height(), 720);
  EXPECT_GT(presentedAtResize, presented);  // drawn again at once at its new size
  // The same screen, never loaded again.
  EXPECT_EQ(engine.screenRoot(), screen);
  EXPECT_EQ(engine.screenName(), screenName);
  EXPECT_FALSE(log.contains("loaded")) << log.text();
  const json after = board(game);
  EXPECT_EQ(digits(after), digits(before));
  EXPECT_EQ(after["Selected"], before["Selected"]);
  EXPECT_EQ(after["phase"], "playing");
  EXPECT_FALSE(after["timerInPause"].get<bool>());
  EXPECT_GT(after["timeElapsedSinceStartOfTheGrid"].get<double>(),
            before["timeElapsedSinceStartOfTheGrid"].get<double>() + 0.5);
  // The new size is in the store once it has held still.
  EXPECT_EQ(game.app->prefs().getInt(Keys::Width, 0), 1280);
  EXPECT_EQ(game.app->prefs().getInt(Keys::Height, 0), 720);

  // Closed, the game saves as always and the store on disk has the window's placement.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ASSERT_TRUE(runUntil(
      loop, [&] { return engine.quitRequested(); }, 100));
  EXPECT_FALSE(loop.runFrame());
  platform::FilePreferenceStore saved((game.dataDir / GameApp::kPreferenceFile).string());
  EXPECT_EQ(saved.getInt(Keys::Width, 0), 1280);
  EXPECT_EQ(saved.getInt(Keys::Height, 0), 720);
  EXPECT_EQ(saved.getInt(Keys::FullScreen, -1), 0);
  engine.setTextMeasurer(nullptr);
}

}  // namespace
