// The measure the themes' walks judge texts by: what lies under a run is
// what was drawn there before it, blended as the renderers blend, inside
// each fill's shape and clip; what is drawn over it veils both; a run an
// opaque fill covers, or the window's dimmer, is not seen.

#include <gtest/gtest.h>

#include "drawn_colours.h"
#include "platform/text_layout.h"

using platform::Color;
using platform::Rect;
using platform::Shape;
using testing_support::DrawnColours;

namespace {

constexpr Color kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kGrey{128, 128, 128, 255};

// A frame of 400 x 400 with the background black, then `draw`, then a run
// "ab" at (100, 100), 20 px, of `text`, then `after`.
struct Frame {
  platform::ApproximateTextMeasurer measurer;
  DrawnColours drawn{measurer};
  template <class Before, class After>
  const DrawnColours::Run& run(Color text, Before draw, After after) {
    drawn.beginFrame(400, 400, kBlack);
    draw(drawn);
    platform::TextStyle style;
    style.size = 20;
    drawn.text("ab", {100, 100}, style, text);
    after(drawn);
    drawn.endFrame();
    return drawn.runs().back();
  }
};
auto nothing = [](DrawnColours&) {};

}  // namespace

TEST(DrawnColours, ContrastIsTheGuidelinesRatio) {
  EXPECT_NEAR(testing_support::contrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(testing_support::contrastRatio(kWhite, kWhite), 1.0, 1e-9);
  EXPECT_NEAR(testing_support::contrastRatio({0x76, 0x76, 0x76, 255}, kWhite), 4.54, 0.01);
  EXPECT_NEAR(testing_support::hueDistance(kBlack, kGrey), 0.0, 1e-6);
  EXPECT_GT(testing_support::hueDistance({0x8C, 0xB6, 0xFF, 255}, {0xE6, 0xEA, 0xF2, 255}), 0.06);
}

TEST(DrawnColours, UnderARunLieTheFillsDrawnBeforeItInsideTheirShapeAndClip) {
  struct Case {
    const char* what;
    std::function<void(DrawnColours&)> before;
    Color under;
  };
  const Case cases[] = {
      {"the background", [](DrawnColours&) {}, kBlack},
      {"a white card",
       [](DrawnColours& d) {
         d.fill(Shape::Rect, {50, 50, 300, 300}, kWhite, 0);
       },
       kWhite},
      {"a card at half its opacity",
       [](DrawnColours& d) {
         d.fill(Shape::Rect, {50, 50, 300, 300}, {255, 255, 255, 128}, 0);
       },
       Color{128, 128, 128, 255}},
      {"a card elsewhere",
       [](DrawnColours& d) {
         d.fill(Shape::Rect, {200, 200, 100, 100}, kWhite, 0);
       },
       kBlack},
      {"a card clipped away",
       [](DrawnColours& d) {
         d.pushClip({0, 0, 50, 50});
         d.fill(Shape::Rect, {50, 50, 300, 300}, kWhite, 0);
         d.popClip();
       },
       kBlack},
      {"a circle around it",
       [](DrawnColours& d) {
         d.fill(Shape::Circle, {60, 60, 100, 100}, kWhite, 0);
       },
       kWhite},
      {"a rounded card whose corner only reaches it",
       [](DrawnColours& d) {
         d.fill(Shape::RoundedRect, {105, 105, 200, 200}, kWhite, 90);
       },
       kBlack},
      {"a grey card over a white one",
       [](DrawnColours& d) {
         d.fill(Shape::Rect, {0, 0, 400, 400}, kWhite, 0);
         d.fill(Shape::Rect, {50, 50, 300, 300}, kGrey, 0);
       },
       kGrey},
  };
  for (const Case& c : cases) {
    Frame f;
    const auto& run = f.run(kWhite, c.before, nothing);
    ASSERT_FALSE(f.drawn.underAVeil(run)) << c.what;
    const auto seen = f.drawn.seen(run);
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen[1].under, c.under) << c.what;
  }
}

TEST(DrawnColours, ARunsOwnOpacityAndWhatIsDrawnOverItCount) {
  {
    Frame f;
    const auto seen = f.drawn.seen(f.run({255, 255, 255, 128}, nothing, nothing));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, (Color{128, 128, 128, 255}));
  }
  {
    // A veil over part of the window: text and ground both behind it.
    Frame f;
    const auto seen = f.drawn.seen(f.run(kWhite, nothing, [](DrawnColours& d) {
      d.fill(Shape::Rect, {0, 0, 200, 200}, {0, 0, 0, 128}, 0);
    }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].text, (Color{127, 127, 127, 255}));
    EXPECT_EQ(seen[1].under, kBlack);
  }
  {
    // An opaque panel over it: not seen.
    Frame f;
    const auto& run = f.run(kWhite, nothing, [](DrawnColours& d) { d.fill(Shape::Rect, {0, 0, 300, 300}, kGrey, 0); });
    EXPECT_TRUE(f.drawn.seen(run).empty());
  }
  {
    // A box's dimmer over the whole window: the run is under a veil.
    Frame f;
    const auto& run = f.run(kWhite, nothing, [](DrawnColours& d) {
      d.fill(Shape::Rect, {0, 0, 400, 400}, {0, 0, 0, 160}, 0);
    });
    EXPECT_TRUE(f.drawn.underAVeil(run));
  }
  {
    // Clipped away, a run is not seen.
    Frame f;
    f.drawn.beginFrame(400, 400, kBlack);
    f.drawn.pushClip({0, 0, 50, 50});
    platform::TextStyle style;
    f.drawn.text("ab", {100, 100}, style, kWhite);
    f.drawn.popClip();
    EXPECT_TRUE(f.drawn.seen(f.drawn.runs().back()).empty());
  }
}
