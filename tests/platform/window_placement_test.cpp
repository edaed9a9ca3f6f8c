// The window's placement as the preference store keeps it: read back only
// when it fits the displays there are, written once a change has held still.

#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using platform::DisplayArea;
using platform::MemoryPreferenceStore;
using platform::readWindowPlacement;
using platform::WindowPlacement;
using platform::WindowPlacementKeeper;
namespace Keys = platform::WindowPrefKeys;

namespace {

// A wide display, and a second one to its right standing taller.
const std::vector<DisplayArea> kDisplays = {{0, 0, 1920, 1080}, {1920, -200, 1200, 1920}};

// Writes the five keys straight to the store with nothing checked. fullScreen is an int and not a
// bool so that a case can store a value such as 2, which a WindowPlacement could not hold.
void keep(MemoryPreferenceStore& prefs, int x, int y, int width, int height, int fullScreen) {
  prefs.setInt(Keys::X, x);
  prefs.setInt(Keys::Y, y);
  prefs.setInt(Keys::Width, width);
  prefs.setInt(Keys::Height, height);
  prefs.setInt(Keys::FullScreen, fullScreen);
}

TEST(WindowPlacement, AFirstRunHasNoneAndNoProblem) {
  MemoryPreferenceStore prefs;
  // A key that has nothing to do with the window: the store is not empty, yet the run still counts
  // as a first one.
  prefs.setInt("Coins", 100);
  // Starts with text in it, so the check for an empty problem below fails if the reader leaves its
  // argument as it found it.
  std::string problem = "left over";
  EXPECT_FALSE(readWindowPlacement(prefs, kDisplays, problem));
  EXPECT_EQ(problem, "");
}

TEST(WindowPlacement, WhatFitsADisplayIsUsedAndAnEdgePastItIsBroughtBackIn) {
  struct Case {
    const char* what;
    int x, y, width, height, fullScreen;
    WindowPlacement expected;
  };
  // The display is found by the window's centre, and the position is then moved just far enough to
  // fit; the size stays. At (2000, -400) with 600 x 900 the centre is (2300, 50), on the second
  // display, so y rises to that display's top, -200. At x 2700 a width of 600 ends at 3300, past
  // the edge at 1920 + 1200 = 3120, so x becomes 3120 - 600 = 2520.
  const Case cases[] = {
      {"as kept", 100, 50, 540, 960, 0, {100, 50, 540, 960, false}},
      {"full screen, with its size out of it", 100, 50, 540, 960, 1, {100, 50, 540, 960, true}},
      {"the smallest", 0, 0, 480, 480, 0, {0, 0, 480, 480, false}},
      {"as large as its display", 0, 0, 1920, 1080, 0, {0, 0, 1920, 1080, false}},
      {"landscape on the second display", 2000, 0, 1100, 700, 0, {2000, 0, 1100, 700, false}},
      {"above the second display's top, on it by its centre", 2000, -400, 600, 900, 0, {2000, -200, 600, 900, false}},
      {"past the first display's left edge", -100, 100, 600, 800, 0, {0, 100, 600, 800, false}},
      {"past the first display's bottom", 100, 500, 600, 800, 0, {100, 280, 600, 800, false}},
      {"past the second display's right edge", 2700, 0, 600, 800, 0, {2520, 0, 600, 800, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPreferenceStore prefs;
    keep(prefs, c.x, c.y, c.width, c.height, c.fullScreen);
    std::string problem;
    auto p = readWindowPlacement(prefs, kDisplays, problem);
    ASSERT_TRUE(p) << problem;
    EXPECT_EQ(*p, c.expected);
    // Bringing a window back in is not a problem: the text stays empty for moved placements too.
    EXPECT_EQ(problem, "");
  }
}

TEST(WindowPlacement, WhatCannotBeUsedIsRefusedSayingWhy) {
  struct Case {
    const char* what;
    std::function<void(MemoryPreferenceStore&)> store;
    const char* problem;
  };
  // The numbers are captured by copy because the returned function runs long after this call has
  // ended; captured by reference they would dangle.
  auto kept = [](int x, int y, int w, int h, int fs) {
    return [=](MemoryPreferenceStore& p) { keep(p, x, y, w, h, fs); };
  };
  // Each problem is a fragment looked for in the message, not the whole of it. One key alone
  // already means that a placement was kept, so the others count as missing and it is no first
  // run. The limits are tried one step past: 479, 16385, 1921 and 1081. A centre at x 3120 is off
  // the second display, which covers 1920 to 3119, so the right edge is exclusive.
  const Case cases[] = {
      {"one key alone", [](MemoryPreferenceStore& p) { p.setInt(Keys::Width, 540); }, "Window-Height is missing"},
      {"a key missing",
       [](MemoryPreferenceStore& p) {
         // A full, valid placement comes first, so the key deleted next is the one reason left for
         // a refusal.
         keep(p, 0, 0, 540, 960, 0);
         p.deleteKey(Keys::FullScreen);
       },
       "Window-FullScreen is missing"},
      {"a text",
       [](MemoryPreferenceStore& p) {
         keep(p, 0, 0, 540, 960, 0);
         // Replaces the number under the same key. Digits held as text are refused, not converted.
         p.setString(Keys::X, "100");
       },
       "Window-X holds a text"},
      {"a fraction",
       [](MemoryPreferenceStore& p) {
         keep(p, 0, 0, 540, 960, 0);
         p.setFloat(Keys::Height, 960.5f);
       },
       "Window-Height holds a fraction"},
      {"full screen neither 0 nor 1", kept(0, 0, 540, 960, 2), "Window-FullScreen is 2"},
      {"narrower than the minimum", kept(0, 0, 479, 960, 0), "not between 480 x 480"},
      {"shorter than the minimum", kept(0, 0, 960, 479, 0), "not between 480 x 480"},
      {"no width at all", kept(0, 0, 0, 960, 0), "not between"},
      {"a negative height", kept(0, 0, 540, -960, 0), "not between"},
      {"the largest numbers", kept(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0), "not between"},
      {"past the largest side", kept(0, 0, 16385, 960, 0), "not between"},
      {"larger than its display", kept(0, 0, 1921, 1000, 0), "larger than its display, 1920 x 1080"},
      {"taller than its display", kept(0, 0, 800, 1081, 0), "larger than its display"},
      {"off every display, left", kept(-2000, 0, 540, 960, 0), "is off every display"},
      {"off every display, below", kept(0, 1100, 540, 960, 0), "is off every display"},
      {"centred just past the last display", kept(3120 - 270, 0, 540, 960, 0), "is off every display"},
      {"the smallest numbers", kept(INT_MIN, INT_MIN, 540, 960, 0), "is off every display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPreferenceStore prefs;
    c.store(prefs);
    std::string problem;
    EXPECT_FALSE(readWindowPlacement(prefs, kDisplays, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  // Without any display to check against, nothing kept is used.
  MemoryPreferenceStore prefs;
  // The same numbers would fit the first display, so the refusal comes from the empty list alone.
  // The problem must be filled in here, which tells this apart from a first run.
  keep(prefs, 0, 0, 540, 960, 0);
  std::string problem;
  EXPECT_FALSE(readWindowPlacement(prefs, {}, problem));
  EXPECT_NE(problem, "");
}

TEST(WindowPlacement, WrittenItReadsBackTheSame) {
  MemoryPreferenceStore prefs;
  // Lies wholly on the first display (300 + 1280 = 1580, 40 + 720 = 760), so reading it back has
  // nothing to move and the two can be compared as they are.
  const WindowPlacement p{300, 40, 1280, 720, true};
  platform::writeWindowPlacement(prefs, p);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 1280);
  EXPECT_EQ(prefs.getInt(Keys::FullScreen, 0), 1);
  std::string problem;
  EXPECT_EQ(readWindowPlacement(prefs, kDisplays, problem), p);
  EXPECT_EQ(prefs.saveCount(), 0);  // the writer saves when it means to
}

TEST(WindowPlacementKeeper, ADragIsWrittenOnceItHoldsStill) {
  MemoryPreferenceStore prefs;
  WindowPlacementKeeper keeper(prefs, 0.5);
  // Every frame of a drag moves the window a little.
  double now = 0;
  // The last change comes at 29/60, about 0.48 s, and now ends one frame later, at about 0.5.
  for (int step = 0; step < 30; ++step, now += 1.0 / 60) {
    keeper.changed({100 + step, 50, 540, 960, false}, now);
    keeper.tick(now);
  }
  EXPECT_EQ(keeper.writes(), 0);
  EXPECT_FALSE(prefs.hasKey(Keys::X));
  // Still, but not yet long enough; then long enough.
  keeper.tick(now + 0.4);
  // This tick is 0.9 s after the first change but about 0.42 s after the last, so a wait counted
  // from the start of the drag would already have written. Each new position starts the wait
  // again.
  EXPECT_EQ(keeper.writes(), 0);
  keeper.tick(now + 0.5);
  EXPECT_EQ(keeper.writes(), 1);
  // The last step's position, 100 + 29; the ones before it were never stored.
  EXPECT_EQ(prefs.getInt(Keys::X, 0), 129);
  EXPECT_EQ(prefs.saveCount(), 1);
  EXPECT_FALSE(keeper.waiting());

  // Told the same placement again, it writes nothing more; nor does a
  // change that comes back to it before it is written.
  keeper.changed({129, 50, 540, 960, false}, now + 1);
  keeper.changed({129, 50, 540, 960, true}, now + 1.1);
  keeper.changed({129, 50, 540, 960, false}, now + 1.2);
  // Far past the wait: a change still pending from the full-screen call would be written here and
  // make the count 2.
  keeper.tick(now + 5);
  EXPECT_EQ(keeper.writes(), 1);

  // A change told again does not push its writing back.
  keeper.changed({129, 50, 540, 960, true}, 10);
  keeper.changed({129, 50, 540, 960, true}, 10.4);
  // Half a second after the change was first told, but 0.1 s after it was repeated, so a wait
  // restarted by the repeat would not have ended yet.
  keeper.tick(10.5);
  EXPECT_EQ(keeper.writes(), 2);
  EXPECT_EQ(prefs.getInt(Keys::FullScreen, 0), 1);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 540);
}

TEST(WindowPlacementKeeper, TheEndWritesAtOnceAndOnlyWhatIsNotWritten) {
  MemoryPreferenceStore prefs;
  WindowPlacementKeeper keeper(prefs);
  keeper.changed({10, 20, 600, 800, false}, 0);
  // The placement handed over differs from the pending one, 700 wide against 600, and it is the
  // one stored. It takes no time, as the wait does not apply.
  keeper.flush({10, 20, 700, 800, false});
  EXPECT_EQ(keeper.writes(), 1);
  EXPECT_EQ(prefs.getInt(Keys::Width, 0), 700);
  EXPECT_EQ(prefs.saveCount(), 1);
  EXPECT_FALSE(keeper.waiting());
  // Neither a late tick nor a second flush of the same placement may write again, since nothing is
  // pending and the store already holds it.
  keeper.tick(100);
  keeper.flush({10, 20, 700, 800, false});
  EXPECT_EQ(keeper.writes(), 1);
  // A first run that never moved keeps its window all the same.
  MemoryPreferenceStore fresh;
  WindowPlacementKeeper first(fresh);
  // changed() was never called, so flush must compare with what was written, not with what is
  // pending; here that is nothing, and it writes.
  first.flush({690, 60, 540, 960, false});
  std::string problem;
  EXPECT_EQ(readWindowPlacement(fresh, kDisplays, problem), (WindowPlacement{690, 60, 540, 960, false}));
}

}  // namespace
