// The desktop window, on SDL's display-less drivers: whether a real display
// is there is told in one line, and the window itself works off screen.

#include <gtest/gtest.h>

#include <cstdlib>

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
    if (old_.empty()) ::unsetenv("SDL_VIDEODRIVER");
    else ::setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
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
  EXPECT_GT(window->height(), window->width());
  EXPECT_NEAR(static_cast<double>(window->width()) / window->height(), 9.0 / 16.0, 0.01);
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

}  // namespace
}  // namespace platform
