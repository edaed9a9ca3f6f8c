// The reading order the keyboard's focus walks: top to bottom, then left to
// right, by the rectangles on screen (y down), over a table of arrangements.

#include "platform/focus_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using platform::readingOrder;
using platform::Rect;

namespace {

// Each `order` holds indices into `rects` in visiting order, not the rank of each rectangle. For
// the message box buttons at x 748, 52 and 400 it is {1, 2, 0}: the one at 52 has index 1 and
// comes first.
struct Case {
  const char* what;
  std::vector<Rect> rects;
  std::vector<std::size_t> order;
};

// The cases pin where a row ends. With a leader 100 high at y 0, a rectangle at y 60 and 100 high
// has its middle at 110, past the leader's bottom, so it starts a new row; one at y 40 and 110
// high has its middle at 95, joins the row and, lying further left, reads first.
TEST(FocusOrder, ReadsTopToBottomThenLeftToRight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Adding infinities of opposite sign gives NaN, so a right edge or middle can be NaN even when
  // no side is.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one", {{10, 10, 50, 50}}, {0}},
      {"a column given bottom first", {{0, 300, 100, 50}, {0, 200, 100, 50}, {0, 100, 100, 50}}, {2, 1, 0}},
      {"a row given right to left", {{300, 0, 90, 90}, {200, 0, 90, 90}, {100, 0, 90, 90}}, {2, 1, 0}},
      {"two rows of two, given as a column",
       {{0, 0, 100, 100}, {0, 110, 100, 100}, {110, 0, 100, 100}, {110, 110, 100, 100}},
       {0, 2, 1, 3}},
      {"a row of keys drawn a little out of line is one row",
       {{0, 12, 100, 150}, {110, 0, 100, 150}, {220, 20, 100, 150}, {0, 200, 100, 120}},
       {0, 1, 2, 3}},
      {"a key whose middle lies below the leader's bottom starts the next row",
       {{110, 0, 100, 100}, {0, 60, 100, 100}},
       {0, 1}},
      {"a middle just above the leader's bottom joins its row", {{110, 0, 100, 100}, {0, 40, 100, 110}}, {1, 0}},
      {"a tall control beside a column reads first, then the column from the top",
       {{120, 10, 100, 40}, {0, 0, 100, 300}, {120, 60, 100, 40}, {120, 400, 100, 40}},
       {1, 0, 2, 3}},
      {"the header, the command bar and the keys of a play screen",
       {{18, 1382, 202, 170},
        {900, 102, 150, 100},
        {228, 1382, 202, 170},
        {19, 1568, 107, 150},
        {136, 1568, 107, 150},
        {19, 1732, 107, 120}},
       {1, 0, 2, 3, 4, 5}},
      {"three message box buttons", {{748, 1170, 280, 136}, {52, 1170, 280, 136}, {400, 1170, 280, 136}}, {1, 2, 0}},
      {"rectangles that tie keep the order they were given in",
       {{5, 5, 10, 10}, {5, 5, 10, 10}, {5, 5, 10, 10}},
       {0, 1, 2}},
      {"same left edge in a row: the higher first", {{0, 20, 50, 100}, {0, 0, 50, 100}}, {1, 0}},
      {"empty and negative sizes still take their place",
       {{0, 50, 0, 0}, {-20, -20, -5, 10}, {30, 0, 0, 0}},
       {1, 2, 0}},
      {"off the window above and left", {{-500, -500, 100, 100}, {0, 0, 100, 100}}, {0, 1}},
      {"a side that is not a number reads as the origin", {{100, 100, 50, 50}, {nan, nan, nan, nan}}, {1, 0}},
      {"infinite sides do not lose a rectangle",
       {{inf, inf, inf, inf}, {0, 0, 10, 10}, {-inf, 0, inf, -inf}},
       {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readingOrder(c.rects), c.order);
  }
}

// Whatever it is given, each index comes back exactly once.
TEST(FocusOrder, EveryIndexComesBackOnce) {
  std::vector<Rect> rects;
  // The fixed seed gives the same rectangles on every run, and unsigned arithmetic wraps without
  // undefined behaviour.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The shift drops the low bits, which repeat soonest in this kind of generator. Results run
    // from -500 to 1499.
    return static_cast<float>((seed >> 8) % 2000) - 500.0f;
  };
  // Braces evaluate left to right, so the draws fill each rectangle in a fixed order. Sizes run
  // from 0 to 374.75.
  for (int i = 0; i < 300; ++i) rects.push_back({next(), next(), std::fabs(next()) / 4, std::fabs(next()) / 4});
  std::vector<std::size_t> order = readingOrder(rects);
  ASSERT_EQ(order.size(), rects.size());
  std::vector<int> seen(rects.size(), 0);
  for (std::size_t i : order) ++seen[i];
  // With the lengths equal, an index that came back twice shows as a 2 here and the one it
  // displaced as a 0.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << i;
}

}  // namespace
