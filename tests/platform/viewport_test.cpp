// A page's drawing size from the canvas's CSS box and the device pixel ratio:
// phones and desktops as they are, and whatever a browser (or a page that
// meddles with it) may hand over, bounded.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/log.h"
#include "platform/viewport.h"

namespace {

using platform::fitViewport;
using platform::kMaxViewportPixels;
using platform::LogCapture;
using platform::PageViewport;
using platform::Vec2;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Viewport, DrawsAtTheDevicePixelRatioWithinBounds) {
  struct Case {
    const char* what;
    double cssWidth, cssHeight, pixelRatio;
    int width, height;
    double ratio;
    bool bounded;
  };
  const Case cases[] = {
      {"a phone held upright", 540, 960, 1, 540, 960, 1, false},
      {"a phone's screen at 3x", 360, 780, 3, 1080, 2340, 3, false},
      {"a phone turned, at 2x", 1280, 720, 2, 2560, 1440, 2, false},
      {"a zoomed-out desktop", 2000, 1000, 0.5, 1000, 500, 0.5, false},
      {"a fraction of a CSS pixel rounds", 360.4, 780.2, 2.75, 991, 2146, 2.75, false},
      {"the largest side that fits", 4096, 2048, 2, 8192, 4096, 2, false},
      {"a ratio of no number", 540, 960, kNaN, 540, 960, 1, true},
      {"a ratio of 0", 540, 960, 0, 540, 960, 1, true},
      {"a ratio below 0", 540, 960, -2, 540, 960, 1, true},
      {"an infinite ratio", 540, 960, kInfinity, 540, 960, 1, true},
      {"a ratio beyond any screen", 100, 200, 100, 800, 1600, 8, true},
      {"a ratio too small to see", 1000, 2000, 0.01, 250, 500, 0.25, true},
      // A side too long lowers the ratio of both: the shape stays.
      {"a side one pixel beyond the limit", 8193, 100, 1, 8192, 100, 8192.0 / 8193, true},
      {"a side beyond the limit at 2x", 5000, 2000, 2, 8192, 3277, 8192.0 / 5000, true},
      {"a huge canvas", 1e9, 1e9, 1, 8192, 8192, 8192 / 1e9, true},
      {"the largest finite side", std::numeric_limits<double>::max(), 500, 1, 8192, 1, 0, true},
      {"a canvas of no size", 0, 0, 2, 1, 1, 2, true},
      {"a width of no number", kNaN, 960, 1, 1, 960, 1, true},
      {"an infinite height", 540, kInfinity, 1, 540, 1, 1, true},
      {"a side below 0", -540, 960, 1, 1, 960, 1, true},
      {"a side of less than a pixel", 0.2, 960, 1, 1, 960, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = fitViewport(c.cssWidth, c.cssHeight, c.pixelRatio);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    if (c.ratio > 0) {
      EXPECT_NEAR(v.ratio, c.ratio, c.ratio * 1e-9);
    }
    EXPECT_TRUE(std::isfinite(v.ratio) && v.ratio > 0) << v.ratio;
    EXPECT_GE(v.width, 1);
    EXPECT_LE(v.width, kMaxViewportPixels);
    EXPECT_GE(v.height, 1);
    EXPECT_LE(v.height, kMaxViewportPixels);
    EXPECT_EQ(!v.bounded.empty(), c.bounded) << v.bounded;
  }
}

TEST(Viewport, SaysWhatWasOutOfBoundsAndWhatIsDrawn) {
  auto v = fitViewport(5000, 2000, kNaN);
  EXPECT_NE(v.bounded.find("5000 x 2000 CSS pixels"), std::string::npos) << v.bounded;
  EXPECT_NE(v.bounded.find("nan"), std::string::npos) << v.bounded;
  EXPECT_NE(v.bounded.find("drawn at 5000 x 2000 pixels"), std::string::npos) << v.bounded;
}

// A page that keeps sending the same measure out of bounds (one each frame while a
// window is dragged) is heard once; another one, or the same after a good one, again.
TEST(Viewport, ThePageLogsEachNewMeasureOutOfBoundsOnce) {
  LogCapture log;
  PageViewport viewport;
  struct Step {
    double cssWidth, cssHeight, pixelRatio;
    int lines;  // in the log after the step
  };
  const Step steps[] = {
      {540, 960, 1, 0},   {540, 960, kNaN, 1}, {540, 960, kNaN, 1}, {540, 960, 100, 2},
      {540, 960, 100, 2}, {540, 960, 2, 2},    {540, 960, 100, 3},  {0, 0, 1, 4},
  };
  for (const Step& step : steps) {
    viewport.measure(step.cssWidth, step.cssHeight, step.pixelRatio);
    EXPECT_EQ(log.lines(), step.lines) << step.cssWidth << " x " << step.cssHeight << " at " << step.pixelRatio << ":\n"
                                       << log.text();
  }
  EXPECT_TRUE(log.contains("drawn at 4320 x 7680 pixels")) << log.text();
}

// Pointer positions are read at the ratio the screen was laid out at: the bounded one.
TEST(Viewport, ThePointerIsReadAtTheScreensRatio) {
  LogCapture log;
  PageViewport viewport;
  Vec2 at;
  ASSERT_TRUE(viewport.toPixels(10, 20.5, at));
  EXPECT_FLOAT_EQ(at.x, 10);
  EXPECT_FLOAT_EQ(at.y, 20.5);
  struct Case {
    double pixelRatio;
    float scale;
  };
  for (const Case c : {Case{2, 2}, Case{3, 3}, Case{100, 8}, Case{kNaN, 1}}) {
    viewport.measure(360, 640, c.pixelRatio);
    ASSERT_TRUE(viewport.toPixels(10, 20.5, at)) << c.pixelRatio;
    EXPECT_FLOAT_EQ(at.x, 10 * c.scale) << c.pixelRatio;
    EXPECT_FLOAT_EQ(at.y, 20.5f * c.scale) << c.pixelRatio;
  }
  // A side too long lowers the ratio of both.
  viewport.measure(10000, 100, 1);
  ASSERT_TRUE(viewport.toPixels(5000, 50, at));
  EXPECT_FLOAT_EQ(at.x, 4096);
  EXPECT_NEAR(at.y, 40.96f, 1e-3);

  int before = log.lines();
  for (auto [x, y] : {std::pair{kNaN, 1.0}, std::pair{1.0, kInfinity}, std::pair{-kInfinity, kNaN}}) {
    at = {-1, -1};
    EXPECT_FALSE(viewport.toPixels(x, y, at));
    EXPECT_FLOAT_EQ(at.x, -1);
  }
  EXPECT_EQ(log.lines(), before + 3);
  EXPECT_TRUE(log.contains("a pointer at no place")) << log.text();
}

}  // namespace
