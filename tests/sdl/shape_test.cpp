// Filled shapes: exact pixels on whole-pixel edges, coverage on fractional
// ones, the right area for every shape, no seams between the pieces a
// shape is drawn in, blending and clipping.

#include <cmath>

#include "image_fixture.h"

namespace platform {
namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr float kPi = 3.14159265f;

using ShapeTest = ImageTest;

TEST_F(ShapeTest, WholePixelRectFillsExactlyItsPixels) {
  for (Rect rect : {Rect{10, 20, 30, 15}, Rect{0, 0, 1, 1}, Rect{95, 0, 1, 96}, Rect{-5, -5, 10, 10}}) {
    begin();
    r().fill(Shape::Rect, rect, kRed);
    int wrong = count([&](int x, int y, Color c) {
      bool inside = rect.contains({x + 0.5f, y + 0.5f});
      return c != (inside ? kRed : kBlack);
    });
    EXPECT_EQ(wrong, 0) << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
  }
}

TEST_F(ShapeTest, FractionalEdgesCoverTheirShare) {
  begin();
  r().fill(Shape::Rect, {10.5f, 10.25f, 10, 20}, kRed);
  r().endFrame();
  EXPECT_NEAR(image->pixel(10, 20).r, 128, 1);  // half of column 10
  EXPECT_NEAR(image->pixel(20, 20).r, 128, 1);
  EXPECT_NEAR(image->pixel(15, 10).r, 191, 1);  // three quarters of row 10
  EXPECT_NEAR(image->pixel(15, 30).r, 64, 1);
  EXPECT_NEAR(image->pixel(10, 10).r, 96, 1);  // a corner: both shares
  EXPECT_EQ(image->pixel(15, 20), kRed);
  EXPECT_EQ(image->pixel(9, 20), kBlack);
  EXPECT_EQ(image->pixel(21, 20), kBlack);
}

TEST_F(ShapeTest, EveryShapeCoversItsArea) {
  struct Case {
    Shape shape;
    Rect rect;
    float radius;
    double area;
  };
  const Case cases[] = {
      {Shape::Rect, {10.3f, 7.6f, 50.2f, 33.7f}, 0, 50.2 * 33.7},
      {Shape::RoundedRect, {10.3f, 7.6f, 60, 40}, 12, 60 * 40 - (4 - kPi) * 144},
      {Shape::RoundedRect, {5.5f, 30.25f, 80, 21}, 100, 80 * 21 - (4 - kPi) * 10.5 * 10.5},  // a pill
      {Shape::Circle, {20.2f, 20.7f, 50, 50}, 0, kPi * 25 * 25},
      {Shape::Circle, {10, 30, 70, 30}, 0, kPi * 35 * 15},
      {Shape::TriangleUp, {10.5f, 10, 60, 40}, 0, 1200},
      {Shape::TriangleDown, {10, 10.5f, 60, 40}, 0, 1200},
      {Shape::TriangleLeft, {10, 10, 40, 60}, 0, 1200},
      {Shape::TriangleRight, {10.25f, 10, 40, 60}, 0, 1200},
  };
  for (const Case& c : cases) {
    begin();
    r().fill(c.shape, c.rect, kRed, c.radius);
    EXPECT_NEAR(redArea(), c.area, c.area * 0.005) << static_cast<int>(c.shape);
  }
}

TEST_F(ShapeTest, RoundedRectClearsItsCornersAndFillsItsMiddle) {
  begin();
  r().fill(Shape::RoundedRect, {10, 10, 60, 40}, kRed, 12);
  r().endFrame();
  for (auto [x, y] : {std::pair{10, 10}, {69, 10}, {10, 49}, {69, 49}, {12, 12}})
    EXPECT_EQ(image->pixel(x, y), kBlack) << x << "," << y;
  for (auto [x, y] : {std::pair{40, 30}, {10, 30}, {69, 30}, {40, 10}, {40, 49}, {16, 16}})
    EXPECT_EQ(image->pixel(x, y), kRed) << x << "," << y;
}

// A shape is drawn in several pieces; a translucent one shows any overlap
// (darker) or gap (lighter) between them.
TEST_F(ShapeTest, TranslucentShapesShowNoSeams) {
  const Color half{255, 0, 0, 128};
  struct Case {
    Shape shape;
    Rect rect;
    float radius;
  };
  for (Case c :
       {Case{Shape::RoundedRect, {10.4f, 11.7f, 70.3f, 50.1f}, 14.6f},
        Case{Shape::RoundedRect, {8.5f, 40.5f, 79, 9}, 50}, Case{Shape::RoundedRect, {30.3f, 5.2f, 7.4f, 80}, 3.7f},
        Case{Shape::Rect, {10.4f, 11.7f, 70.3f, 50.1f}, 0}}) {
    begin();
    r().fill(c.shape, c.rect, half, c.radius);
    ShapeGeometry g = makeGeometry(c.shape, c.rect, c.radius);
    int wrong = count([&](int x, int y, Color p) {
      float expected = pixelCoverage(g, x, y) * 128.0f;
      return std::fabs(p.r - expected) > 2.5f || p.g != 0 || p.b != 0;  // rounding, not seams
    });
    EXPECT_EQ(wrong, 0) << c.rect.x << "," << c.rect.y;
  }
}

TEST_F(ShapeTest, AlphaBlendsOverWhatIsThere) {
  begin({0, 0, 255, 255});
  r().fill(Shape::Rect, {0, 0, 48, 96}, {255, 0, 0, 128});
  r().fill(Shape::RoundedRect, {48, 0, 48, 96}, {255, 255, 255, 64}, 8);
  r().endFrame();
  Color p = image->pixel(20, 50);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.b, 127, 1);
  EXPECT_EQ(p.a, 255);  // an opaque image stays opaque
  Color q = image->pixel(70, 50);
  EXPECT_NEAR(q.r, 64, 1);
  EXPECT_NEAR(q.b, 255, 1);
}

TEST_F(ShapeTest, ClipsNestAndIntersect) {
  begin();
  r().pushClip({10, 10, 50, 50});
  r().pushClip({30, 30, 50, 50});
  r().fill(Shape::Rect, {0, 0, 96, 96}, kRed);
  r().popClip();
  r().fill(Shape::Circle, {0, 0, 20, 20}, kRed);  // only its part inside the outer clip
  r().popClip();
  r().fill(Shape::Rect, {90, 90, 6, 6}, kRed);  // no clip left
  int wrong = count([&](int x, int y, Color c) {
    bool outer = x >= 10 && x < 60 && y >= 10 && y < 60;
    bool inner = x >= 30 && x < 60 && y >= 30 && y < 60;
    double fromCentre = std::hypot(x + 0.5 - 10, y + 0.5 - 10);
    bool corner = x >= 90 && y >= 90;
    if (inner || corner || (outer && fromCentre < 9.5)) return c != kRed;
    if (outer && fromCentre < 10.5) return false;  // the circle's soft edge
    return c != kBlack;
  });
  EXPECT_EQ(wrong, 0);
}

TEST_F(ShapeTest, EmptyClipDropsEverything) {
  begin();
  r().pushClip({10, 10, 50, 50});
  r().pushClip({70, 70, 10, 10});  // no overlap with the outer clip
  r().fill(Shape::Rect, {0, 0, 96, 96}, kRed);
  r().text("Hidden", {10, 10}, styleOf(20), kRed);
  r().popClip();
  r().popClip();
  r().popClip();  // one too many: ignored
  EXPECT_EQ(count([](int, int, Color c) { return c != kBlack; }), 0);
}

TEST_F(ShapeTest, DegenerateShapesDrawNothingAndFarOnesStayCheap) {
  const float nan = std::nanf("");
  begin();
  for (Rect rect : {Rect{10, 10, 0, 10}, Rect{10, 10, -5, 10}, Rect{nan, 10, 10, 10}, Rect{10, 10, nan, 10},
                    Rect{1e30f, 1e30f, 10, 10}, Rect{-1e30f, 10, 10, 10}, Rect{10, 10, 1e30f, 1e30f}})
    for (Shape s : {Shape::Rect, Shape::RoundedRect, Shape::Circle, Shape::TriangleLeft})
      r().fill(s, rect, {0, 0, 0, 255}, 1e30f);
  r().fill(Shape::Rect, {10, 10, 10, 10}, {255, 0, 0, 0});  // transparent
  EXPECT_EQ(count([](int, int, Color c) { return c != kBlack; }), 0);
  // A huge shape costs no more than the image it lands on.
  begin();
  r().fill(Shape::Circle, {-1e6f, -1e6f, 2e6f, 2e6f}, kRed);
  EXPECT_EQ(count([](int, int, Color c) { return c != kRed; }), 0);
}

TEST_F(ShapeTest, AStillFrameMakesNoNewMasks) {
  auto frame = [&] {
    begin();
    for (int i = 0; i < 4; ++i) r().fill(Shape::RoundedRect, {5.5f + i * 20, 10, 18, 40}, kRed, 6);
    r().fill(Shape::Circle, {10, 60, 30, 30}, {0, 255, 0, 100});
    r().endFrame();
  };
  frame();
  std::size_t made = r().shapes().masksMade();
  EXPECT_GT(made, 0u);
  frame();
  EXPECT_EQ(r().shapes().masksMade(), made);
}

}  // namespace
}  // namespace platform
