// The desktop window on a real (virtual) X display: it opens portrait and
// centred, or where the preference store says when that fits; it is resized
// down to its minimum and no further, hands each new size over, goes in and
// out of full screen back to its own size, and keeps its placement in the
// store; at a pixel ratio of 2 it draws, and draws its text, at twice the
// pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "../platform/engine_fixture.h"
#include "environment_variable.h"
#include "platform/log.h"
#include "platform/sdl/sdl_window.h"
#include "virtual_display.h"

namespace platform {
namespace {

using testing_support::EnvironmentVariable;
using testing_support::VirtualDisplay;
namespace Keys = WindowPrefKeys;

constexpr int kDisplayWidth = 1600, kDisplayHeight = 1200;

#define SKIP_WITHOUT_DISPLAY(display) \
  if (!(display).ready()) GTEST_SKIP() << "no virtual display: " << (display).why()

// Hands the window's events over until `done` says so, for at most two seconds.
bool pumpUntil(SdlWindow& window, std::vector<InputEvent>& events, const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    window.pollEvents(events);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Settles what the display has to say after a change, then the events since.
std::vector<InputEvent> settle(SdlWindow& window) {
  std::vector<InputEvent> events;
  for (int i = 0; i < 20; ++i) {
    window.pollEvents(events);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return events;
}

std::optional<InputEvent> lastResize(const std::vector<InputEvent>& events) {
  std::optional<InputEvent> last;
  for (const InputEvent& e : events)
    if (e.type == InputEvent::Type::Resize) last = e;
  return last;
}

WindowPlacement where(const SdlWindow& window) {
  WindowPlacement p;
  SDL_GetWindowPosition(window.sdl(), &p.x, &p.y);
  SDL_GetWindowSize(window.sdl(), &p.width, &p.height);
  p.fullScreen = window.fullScreen();
  return p;
}

void keep(PreferenceStore& prefs, const WindowPlacement& p) { writeWindowPlacement(prefs, p); }

const WindowPlacement kFirstRun{(kDisplayWidth - 540) / 2, (kDisplayHeight - 960) / 2, 540, 960, false};

class WindowOnADisplay : public ::testing::Test {
 protected:
  VirtualDisplay display{kDisplayWidth, kDisplayHeight};
  EnvironmentVariable ratio{SdlWindow::kPixelRatioVariable, std::nullopt};
};

TEST_F(WindowOnADisplay, OpensPortraitCentredAndHandsOverEveryNewSizeDownToItsMinimum) {
  SKIP_WITHOUT_DISPLAY(display);
  std::string why;
  auto window = SdlWindow::open("Wendrip", why);
  ASSERT_TRUE(window) << why;
  EXPECT_EQ(where(*window), kFirstRun);
  EXPECT_EQ(window->width(), 540);
  EXPECT_EQ(window->height(), 960);
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(window->sdl(), &minW, &minH);
  EXPECT_EQ(minW, kMinWindowSide);
  EXPECT_EQ(minH, kMinWindowSide);
  settle(*window);
  window->takeRedrawRequest();

  struct Case {
    int width, height;        // asked for
    int gotWidth, gotHeight;  // given
  };
  const Case cases[] = {{1280, 720, 1280, 720}, {720, 720, 720, 720}, {300, 900, 480, 900},
                        {900, 200, 900, 480},   {100, 100, 480, 480}, {540, 960, 540, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SDL_SetWindowSize(window->sdl(), c.width, c.height);
    std::vector<InputEvent> events;
    ASSERT_TRUE(pumpUntil(*window, events, [&] { return lastResize(events).has_value(); }));
    const std::vector<InputEvent> more = settle(*window);
    events.insert(events.end(), more.begin(), more.end());
    const auto resize = lastResize(events);
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->width, c.gotWidth);
    EXPECT_EQ(resize->height, c.gotHeight);
    EXPECT_EQ(window->width(), c.gotWidth);
    EXPECT_EQ(window->height(), c.gotHeight);
    // What it showed is spoiled: the next frame is drawn whatever the game's picture.
    EXPECT_TRUE(window->takeRedrawRequest());
  }
}

TEST_F(WindowOnADisplay, OpensWhereTheStoreSaysAndKeepsItsPlacementThereThroughFullScreen) {
  SKIP_WITHOUT_DISPLAY(display);
  MemoryPreferenceStore prefs;
  keep(prefs, {100, 50, 700, 900, false});
  std::string why;
  auto window = SdlWindow::open("Wendrip", why, &prefs);
  ASSERT_TRUE(window) << why;
  EXPECT_EQ(where(*window), (WindowPlacement{100, 50, 700, 900, false}));
  settle(*window);
  window->keepPlacement(0);

  // Moved and resized: written once it has held still.
  SDL_SetWindowPosition(window->sdl(), 200, 80);
  SDL_SetWindowSize(window->sdl(), 800, 600);
  settle(*window);
  window->keepPlacement(1);
  window->keepPlacement(1.2);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 700);
  window->keepPlacement(1.6);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 800);
  EXPECT_EQ(prefs.getInt(Keys::Height, 0), 600);
  EXPECT_EQ(prefs.getInt(Keys::X, 0), 200);
  EXPECT_EQ(prefs.getInt(Keys::Y, 0), 80);
  EXPECT_EQ(prefs.saveCount(), 1);

  // Full screen covers the display; the size to come back to stays kept.
  window->setFullScreen(true);
  std::vector<InputEvent> events;
  ASSERT_TRUE(pumpUntil(*window, events, [&] { return window->width() == kDisplayWidth; }));
  settle(*window);
  EXPECT_TRUE(window->fullScreen());
  EXPECT_EQ(window->height(), kDisplayHeight);
  EXPECT_EQ(window->placement(), (WindowPlacement{200, 80, 800, 600, true}));
  window->keepPlacement(2);
  window->keepPlacement(3);
  EXPECT_EQ(prefs.getInt(Keys::FullScreen, 0), 1);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 800);

  // Out of it, the window comes back to its size and place.
  window->setFullScreen(false);
  events.clear();
  ASSERT_TRUE(pumpUntil(*window, events, [&] { return window->width() == 800; }));
  settle(*window);
  EXPECT_EQ(where(*window), (WindowPlacement{200, 80, 800, 600, false}));
  window->setFullScreen(true);
  settle(*window);
  // The end writes at once, whatever the time.
  window->keepPlacementNow();
  EXPECT_EQ(prefs.getInt(Keys::FullScreen, 0), 1);
  window.reset();

  // The next run opens full screen, and comes out of it to the kept size.
  window = SdlWindow::open("Wendrip", why, &prefs);
  ASSERT_TRUE(window) << why;
  settle(*window);
  EXPECT_TRUE(window->fullScreen());
  EXPECT_EQ(window->width(), kDisplayWidth);
  window->setFullScreen(false);
  events.clear();
  ASSERT_TRUE(pumpUntil(*window, events, [&] { return window->width() == 800; }));
  settle(*window);
  EXPECT_EQ(where(*window), (WindowPlacement{200, 80, 800, 600, false}));
}

TEST_F(WindowOnADisplay, APlacementThatFitsNoDisplayOpensTheFirstRunsWindowAndSaysWhy) {
  SKIP_WITHOUT_DISPLAY(display);
  struct Case {
    const char* what;
    std::function<void(PreferenceStore&)> store;
    const char* said;
  };
  const Case cases[] = {
      {"off the display",
       [](PreferenceStore& p) {
         keep(p, {5000, 100, 700, 900, false});
       },
       "off every display"},
      {"larger than it",
       [](PreferenceStore& p) {
         keep(p, {0, 0, 1700, 900, false});
       },
       "larger than its display"},
      {"below the minimum",
       [](PreferenceStore& p) {
         keep(p, {0, 0, 300, 900, false});
       },
       "not between"},
      {"a text",
       [](PreferenceStore& p) {
         keep(p, {0, 0, 700, 900, false}), p.setString(Keys::Y, "0");
       },
       "holds a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPreferenceStore prefs;
    c.store(prefs);
    LogCapture log;
    std::string why;
    auto window = SdlWindow::open("Wendrip", why, &prefs);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(where(*window), kFirstRun);
    EXPECT_TRUE(log.contains("opens as on a first run")) << log.text();
    EXPECT_TRUE(log.contains(c.said)) << log.text();
    // Its own placement replaces what could not be used.
    window->keepPlacementNow();
    std::string problem;
    EXPECT_EQ(readWindowPlacement(prefs, {{0, 0, kDisplayWidth, kDisplayHeight}}, problem), kFirstRun) << problem;
  }
}

// The label's text, its ink's height in pixels as the window's drawing target holds it.
int inkHeight(SdlWindow& window) {
  const int w = window.width(), h = window.height();
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(window.renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
    return -1;
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF) != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return bottom < top ? 0 : bottom - top + 1;
}

TEST_F(WindowOnADisplay, AtAPixelRatioOfTwoItDrawsAndPointsAtTwiceThePixels) {
  SKIP_WITHOUT_DISPLAY(display);
  std::map<int, int> ink;
  for (const char* asked : {"1", "2"}) {
    SCOPED_TRACE(std::string("ratio ") + asked);
    ratio.set(asked);
    const int r = asked[0] - '0';
    std::string why;
    auto window = SdlWindow::open("Wendrip", why);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(window->pointWidth(), 540);
    EXPECT_EQ(window->width(), 540 * r);
    EXPECT_EQ(window->height(), 960 * r);
    settle(*window);

    // A click in points reaches the engine in drawing pixels.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(window->sdl());
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 100;
    click.button.y = 200;
    SDL_PushEvent(&click);
    std::vector<InputEvent> events;
    window->pollEvents(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(events.back().position.x, 100.0f * r);
    EXPECT_FLOAT_EQ(events.back().position.y, 200.0f * r);

    // A label laid out for the phone's 1080 units across: half a pixel a unit
    // in a 540-pixel window, a whole pixel at twice the pixels.
    testing_support::EngineFixture f;
    f.engine.setScreenSize(window->width(), window->height());
    f.engine.setTextMeasurer(&window->renderer());
    f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Title", "size": [1000, 300], "label": {"text": "Hj", "size": 160, "color": "#FFFFFF"}}]})");
    f.engine.draw(window->renderer());
    ink[r] = inkHeight(*window);
    window->present();

    // Resized, the target follows at the same ratio.
    SDL_SetWindowSize(window->sdl(), 720, 600);
    events.clear();
    ASSERT_TRUE(pumpUntil(*window, events, [&] { return lastResize(events).has_value(); }));
    EXPECT_EQ(lastResize(events)->width, 720 * r);
    EXPECT_EQ(window->width(), 720 * r);
    EXPECT_EQ(window->height(), 600 * r);
  }
  ASSERT_GT(ink[1], 20);
  // Rendered at the size it is drawn at, the text's ink is twice as tall, to a pixel or two of hinting.
  EXPECT_NEAR(ink[2], 2 * ink[1], 3);
}

TEST_F(WindowOnADisplay, APixelRatioThatIsNoWholeNumberUpToFourIsOneAndSaid) {
  SKIP_WITHOUT_DISPLAY(display);
  for (const char* asked : {"0", "5", "1.5", "two", "-2"}) {
    SCOPED_TRACE(asked);
    ratio.set(asked);
    LogCapture log;
    std::string why;
    auto window = SdlWindow::open("Wendrip", why);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(window->width(), window->pointWidth());
    EXPECT_TRUE(log.contains(SdlWindow::kPixelRatioVariable)) << log.text();
  }
  ratio.set("4");
  std::string why;
  auto window = SdlWindow::open("Wendrip", why);
  ASSERT_TRUE(window) << why;
  EXPECT_EQ(window->width(), 4 * window->pointWidth());
}

}  // namespace
}  // namespace platform
