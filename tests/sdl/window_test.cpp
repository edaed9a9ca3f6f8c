// The desktop window, on SDL's display-less drivers: whether a real display
// is there is told in one line, the window itself works off screen, and its
// frame loop presents only the frames that change while keeping time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "../platform/engine_fixture.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/sdl_window.h"

namespace platform {
namespace {

// Sets SDL_VIDEODRIVER for one test and puts back what was there.
class VideoDriver {
 public:
  explicit VideoDriver(const char* name) {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_ = old;
    ::setenv("SDL_VIDEODRIVER", name, 1);
  }
  ~VideoDriver() {
    if (old_.empty())
      ::unsetenv("SDL_VIDEODRIVER");
    else
      ::setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(SdlWindowTest, DisplayLessDriversAreNoDisplay) {
  for (const char* driver : {"dummy", "offscreen"}) {
    VideoDriver only(driver);
    std::string why;
    EXPECT_FALSE(SdlWindow::displayAvailable(why)) << driver;
    EXPECT_NE(why.find(driver), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
}

TEST(SdlWindowTest, OpensInPortraitDrawsAndCloses) {
  VideoDriver only("offscreen");
  std::string why;
  auto window = SdlWindow::open("Wendrip", why);
  if (!window) GTEST_SKIP() << "no off-screen window here: " << why;
  // Portrait, 9:16 unless the display is too small for that above the
  // minimum width (SDL's off-screen display is 1024 x 768).
  EXPECT_GT(window->height(), window->width());
  EXPECT_GE(window->pointWidth(), kMinWindowSide);
  if (window->pointWidth() > kMinWindowSide) {
    EXPECT_NEAR(static_cast<double>(window->width()) / window->height(), 9.0 / 16.0, 0.01);
  }
  SdlRenderer& r = window->renderer();
  r.beginFrame(window->width(), window->height(), {10, 10, 10, 255});
  r.fill(Shape::RoundedRect, {10, 10, 100, 50}, {200, 50, 50, 255}, 12);
  r.text("Jouer", {20, 20}, TextStyle{24, FontFace::Regular, ""}, {255, 255, 255, 255});
  r.endFrame();
  window->present();
  std::vector<InputEvent> events;
  window->pollEvents(events);
  window->setScreenSaverEnabled(false);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  window->setScreenSaverEnabled(true);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void pushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

TEST(SdlWindowTest, WaitsForTheTimeGivenOrUntilInputComes) {
  VideoDriver only("offscreen");
  std::string why;
  auto window = SdlWindow::open("Wendrip", why);
  if (!window) GTEST_SKIP() << "no off-screen window here: " << why;
  EXPECT_GT(window->refreshPeriod(), 1.0 / 500);
  EXPECT_LT(window->refreshPeriod(), 1.0 / 20);
  // A new window has nothing on it yet.
  EXPECT_TRUE(window->takeRedrawRequest());
  EXPECT_FALSE(window->takeRedrawRequest());

  std::vector<InputEvent> events;
  window->pollEvents(events);
  events.clear();
  auto start = std::chrono::steady_clock::now();
  window->waitEvents(events, 0.05);
  if (events.empty()) {
    EXPECT_GE(secondsSince(start), 0.045);
  }

  pushQuit();
  start = std::chrono::steady_clock::now();
  window->waitEvents(events, 5.0);
  EXPECT_LT(secondsSince(start), 2.5);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, InputEvent::Type::Quit);
}

// An engine drawn in an off-screen window, as the desktop game runs it.
class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window = SdlWindow::open("Wendrip", why);
    if (!window) GTEST_SKIP() << "no off-screen window here: " << why;
    f.engine.setScreenSize(window->width(), window->height());
    f.engine.setTextMeasurer(&window->renderer());
  }

  VideoDriver only{"offscreen"};
  std::unique_ptr<SdlWindow> window;
  testing_support::EngineFixture f;
};

TEST_F(FrameLoopTest, PresentsOnlyTheFramesThatChangeAndKeepsTimeBetweenThem) {
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
    {"name": "Title", "size": [600, 100], "label": {"text": "Jouer"}},
    {"name": "Badge", "pos": [0, -300], "size": [100, 100], "image": {},
     "animations": {"clips": {"grow": {"scale": [[0, 0.5, 0.5], [0.2, 1, 1]]}}}}]})");
  FrameLoop loop(f.engine, *window);

  // Still: the first frame is drawn, the others only wait for their turn, a
  // refresh apart, with or without vsync.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.runFrame());
  EXPECT_EQ(loop.frames(), 10);
  EXPECT_EQ(loop.presented(), 1);
  EXPECT_GE(secondsSince(start), 8 * window->refreshPeriod() * 0.9);

  // Moving: every frame of the animation is presented, and the one after it is not.
  Widget& badge = *f.engine.find("Badge");
  ASSERT_TRUE(badge.play("grow"));
  long framesBefore = loop.frames(), presentedBefore = loop.presented();
  for (int i = 0; i < 100 && badge.animator->playing(); ++i) ASSERT_TRUE(loop.runFrame());
  EXPECT_FALSE(badge.animator->playing());
  EXPECT_GE(loop.frames() - framesBefore, 2);
  EXPECT_EQ(loop.presented() - presentedBefore, loop.frames() - framesBefore);
  ASSERT_TRUE(loop.runFrame());
  EXPECT_EQ(loop.presented() - presentedBefore, loop.frames() - framesBefore - 1);

  // Closing the window ends the loop before another frame runs.
  long frames = loop.frames();
  pushQuit();
  EXPECT_FALSE(loop.runFrame());
  EXPECT_EQ(loop.frames(), frames);
  EXPECT_TRUE(f.engine.quitRequested());
}

TEST_F(FrameLoopTest, AStopRequestQuitsTheGameAsClosingTheWindowDoes) {
  f.show("S", R"({"name": "Root", "anchor": "stretch", "scripts": ["Recorder"]})");
  bool stop = false;
  FrameLoop loop(f.engine, *window, [&stop] { return stop; });
  ASSERT_TRUE(loop.runFrame());
  ASSERT_TRUE(loop.runFrame());

  // A signal's flag, once up, ends the loop before another frame, and every script hears of the quit.
  long frames = loop.frames();
  stop = true;
  EXPECT_FALSE(loop.runFrame());
  EXPECT_EQ(loop.frames(), frames);
  EXPECT_TRUE(f.engine.quitRequested());
  const auto& heard = testing_support::journal();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Root:quit"), 1);
}

}  // namespace
}  // namespace platform
