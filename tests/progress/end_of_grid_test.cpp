// The best time a finished grid keeps, and the congratulation's text.

#include <gtest/gtest.h>

#include <cmath>

#include "progress/end_of_grid.h"

namespace {

TEST(BestTime, TheFirstFinishSetsItAndOnlyAFasterOneReplacesIt) {
  struct Case {
    const char* what;
    float best, elapsed, after;
  };
  const Case cases[] = {
      {"no best yet", 0, 95.5f, 95.5f},
      {"a best under a tenth of a second counts as none", 0.09f, 300, 300},
      {"a best of a tenth is a best", 0.1f, 300, 0.1f},
      {"a slower finish keeps the best", 120, 150, 120},
      {"a faster finish replaces it", 120, 119.5f, 119.5f},
      {"a tie keeps the old best", 120, 120, 120},
      {"a garbled best counts as none", std::nanf(""), 80, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bestTimeAfterFinish(c.best, c.elapsed), c.after);
  }
}

TEST(Congratulation, TheSolvingTimeFollowsTheBravoInWholeSeconds) {
  EXPECT_EQ(congratulationText("Well done!", 65.9f), "Well done! 0:01:05");
  EXPECT_EQ(congratulationText("Bravo", 0), "Bravo 0:00:00");
  EXPECT_EQ(congratulationText("Bravo", 3725.99f), "Bravo 1:02:05");
}

}  // namespace
