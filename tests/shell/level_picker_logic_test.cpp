// The level picker's season, step buttons, rows of levels, blinking level,
// what a level press writes on the run, the blink and counts texts, and the
// entry sweep of the level panel, without widgets.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "shell/level_picker_logic.h"
#include "shell/season_catalogue.h"
#include "shell/start_script.h"

namespace {

structSaison season(int number, std::int32_t mask) {
  return structSaison(number, 20, 20, "", "^PACK" + std::to_string(number) + "_NAME", mask, "");
}

TEST(LevelPickerSeasons, OpensOnTheLastSeasonOfThatNumberOrTheFirst) {
  const auto catalogue = buildSeasonCatalogue();
  EXPECT_EQ(seasonShownAtStart(catalogue, 0), 0);
  EXPECT_EQ(seasonShownAtStart(catalogue, 2), 2);
  EXPECT_EQ(seasonShownAtStart(catalogue, 4), 4);
  // No season of that number: the first one.
  EXPECT_EQ(seasonShownAtStart(catalogue, 7), 0);
  EXPECT_EQ(seasonShownAtStart(catalogue, -1), 0);
  EXPECT_EQ(seasonShownAtStart({}, 3), 0);
  // Two entries of one number: the later one.
  const std::vector<structSaison> twice = {season(0, 1), season(3, 1), season(1, 1), season(3, 2)};
  EXPECT_EQ(seasonShownAtStart(twice, 3), 3);
}

TEST(LevelPickerSeasons, StepButtonsHideAtTheEndsAndStepsStopThere) {
  struct Row {
    int shown, count;
    bool down, up;
    int next, previous;
  };
  const Row rows[] = {
      {0, 5, false, true, 1, 0},  // first visit: no previous season
      {1, 5, true, true, 2, 0},   {3, 5, true, true, 4, 2},
      {4, 5, true, false, 4, 3},  // the last season: no next one
      {0, 1, false, false, 0, 0}, {0, 0, false, false, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.shown) + " of " + std::to_string(r.count));
    const SeasonStepButtons steps = seasonStepButtons(r.shown, r.count);
    EXPECT_EQ(steps.downVisible, r.down);
    EXPECT_EQ(steps.upVisible, r.up);
    EXPECT_EQ(nextSeason(r.shown, r.count), r.next);
    EXPECT_EQ(previousSeason(r.shown), r.previous);
  }
}

TEST(LevelPickerRows, TwoLevelsARowInIncreasingOrder) {
  using Rows = std::vector<std::vector<int>>;
  EXPECT_EQ(levelRows(levelMaskFromBinary("00000111111")), (Rows{{0, 1}, {2, 3}, {4, 5}}));
  // Five levels: the last row holds one.
  EXPECT_EQ(levelRows(levelMaskFromBinary("11111000000")), (Rows{{6, 7}, {8, 9}, {10}}));
  EXPECT_EQ(levelRows(levelMaskFromBinary("11110000000")), (Rows{{7, 8}, {9, 10}}));
  EXPECT_EQ(levelRows(2047).size(), 6u);
  EXPECT_EQ(levelRows(2047).back(), (std::vector<int>{10}));
  EXPECT_EQ(levelRows(0), Rows{});
  // Bits 0 to 29 are read; the two above are not levels.
  EXPECT_EQ(levelRows((1 << 29) | (1 << 30)), (Rows{{29}}));
  EXPECT_EQ(levelRows(static_cast<std::int32_t>(0x80000001u)), (Rows{{0}}));
}

// Zones in canvas units as the screens give them: 1080 across the shorter side.
TEST(LevelPickerRows, AsManyAcrossAsTheZoneHoldsAndHalfARowShowingWhereTheyScroll) {
  struct Row {
    const char* zone;
    float width, height;
    int mostLevels;
    LevelGrid grid;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      // The phone: two across, the largest season's six rows all in view.
      {"phone", 1020, 1401.6f, 11, {2, 6, kLevelButtonGap}},
      {"tall phone", 1020, 1822, 11, {2, 6, kLevelButtonGap}},
      // A square window: two across, three and a half rows of six in view.
      {"square", 1020, 746, 11, {2, 3.5f, kLevelButtonGap}},
      // 16:10: three across, the four rows in view; 16:9 and wider: four, no more.
      {"16:10", 1708, 746, 11, {3, 4, kNarrowLevelButtonGap}},
      {"16:9", 1900, 746, 11, {4, 3, kNarrowLevelButtonGap}},
      {"32:9", 3820, 746, 11, {4, 3, kNarrowLevelButtonGap}},
      // Just short of a column's width stays at the count before it.
      {"1799 across", 1799, 746, 11, {3, 4, kNarrowLevelButtonGap}},
      // A zone lower than two rows still shows one and a half.
      {"low", 1020, 200, 11, {2, 1.5f, kLevelButtonGap}},
      // A season of five levels needs three rows of two, and no more are in view.
      {"five levels", 1020, 1401.6f, 5, {2, 3, kLevelButtonGap}},
      {"no levels", 1020, 1401.6f, 0, {2, 1, kLevelButtonGap}},
      // A zone of no size, or of one that is not a number, still gets a sane grid.
      {"empty", 0, 0, 11, {2, 1.5f, kLevelButtonGap}},
      {"endless", inf, inf, 11, {2, 1.5f, kLevelButtonGap}},
      {"not a number", nan, nan, 11, {2, 1.5f, kLevelButtonGap}},
  };
  for (const Row& r : rows) {
    const LevelGrid got = levelGridFor(r.width, r.height, r.mostLevels);
    EXPECT_EQ(got.columns, r.grid.columns) << r.zone;
    EXPECT_FLOAT_EQ(got.rowsInView, r.grid.rowsInView) << r.zone;
    EXPECT_FLOAT_EQ(got.gap, r.grid.gap) << r.zone;
  }
  // The rows follow the columns.
  using Rows = std::vector<std::vector<int>>;
  EXPECT_EQ(levelRows(levelMaskFromBinary("11111111111"), 4), (Rows{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}}));
  EXPECT_EQ(levelRows(levelMaskFromBinary("11111111111"), 3).size(), 4u);
  EXPECT_EQ(levelRows(levelMaskFromBinary("111"), 0), (Rows{{0}, {1}, {2}}));
}

TEST(LevelPickerBlink, TheLevelChosenLastInTheShownSeason) {
  auto catalogue = buildSeasonCatalogue();
  // Nothing chosen yet in the run: nothing blinks.
  for (const auto& s : catalogue) EXPECT_EQ(blinkingLevel(catalogue, s), -1) << s.saison;
  catalogue[2].leNiveauEnCours = 4;
  EXPECT_EQ(blinkingLevel(catalogue, catalogue[2]), 4);
  EXPECT_EQ(blinkingLevel(catalogue, catalogue[3]), -1);
  // The catalogue entry is found by the season's number, not by where it is shown.
  EXPECT_EQ(blinkingLevel(catalogue, season(2, 63)), 4);
  // A season number outside the catalogue blinks nothing.
  EXPECT_EQ(blinkingLevel(catalogue, season(5, 63)), -1);
  EXPECT_EQ(blinkingLevel(catalogue, season(-1, 63)), -1);
}

TEST(LevelPickerChoice, WritesTheSeasonItsTitleAndTheLevelOnTheRun) {
  StartScript run;
  run.DerniereSaisonJouee = 0;
  run.DernierNiveauJoue = 9;
  chooseLevelOnRun(run, run.ListeSaisons[2], 4);
  EXPECT_EQ(run.DerniereSaisonJouee, 2);
  EXPECT_EQ(run.DernierNiveauJoue, 4);
  EXPECT_EQ(run.TitreDeLaSaison, "^PACK2_NAME");
  EXPECT_EQ(run.ListeSaisons[2].leNiveauEnCours, 4);
  for (int other : {0, 1, 3, 4}) EXPECT_EQ(run.ListeSaisons[static_cast<std::size_t>(other)].leNiveauEnCours, -1);
  // Back on the screen: season 2 is shown and level 4 blinks.
  EXPECT_EQ(seasonShownAtStart(run.ListeSaisons, run.DerniereSaisonJouee), 2);
  EXPECT_EQ(blinkingLevel(run.ListeSaisons, run.ListeSaisons[2]), 4);

  // A season outside the catalogue changes nothing in it.
  const auto before = run.ListeSaisons;
  chooseLevelOnRun(run, season(9, 1), 0);
  EXPECT_EQ(run.DerniereSaisonJouee, 9);
  EXPECT_EQ(run.ListeSaisons, before);
}

TEST(LevelButtonLook, BlinksOnceEverySixteenFramesAndShowsBothCountsAndTheShareSolved) {
  for (std::size_t k = 0; k < kLevelBlink.size(); ++k) {
    const double expected = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * static_cast<double>(k) / 16);
    EXPECT_NEAR(kLevelBlink[k], expected, 0.0005) << k;
  }
  EXPECT_FLOAT_EQ(kLevelBlink[4], 1.0f);
  EXPECT_FLOAT_EQ(kLevelBlink[12], 0.2f);
  SavedGridCounts counts;
  counts.grillesFinies = 12;
  counts.grillesCommencees = 3;
  EXPECT_EQ(levelCountsText("Solved", "In progress", counts), "Solved: 12  In progress: 3");
  EXPECT_EQ(levelCountsText("Solved", "In progress", {}), "Solved: 0  In progress: 0");

  struct Row {
    int finished, inProgress, gridCount;
    float share;
  };
  const Row rows[] = {
      {0, 7, 20, 0.0f},    // grids in progress fill nothing
      {5, 0, 20, 0.25f},   // a quarter solved
      {20, 0, 20, 1.0f},   // all solved
      {1, 0, 500, 0.04f},  // one solved grid of many still shows
      {30, 0, 20, 1.0f},   // more saved grids than the level has: full, no further
      {3, 0, 0, 0.0f},     // a level without grids
      {-1, 0, 20, 0.0f},   // a count below zero
  };
  for (const auto& r : rows) {
    SavedGridCounts c;
    c.grillesFinies = r.finished;
    c.grillesCommencees = r.inProgress;
    EXPECT_FLOAT_EQ(solvedShare(c, r.gridCount), r.share) << r.finished << " of " << r.gridCount;
  }
}

TEST(LevelPanelSweep, ClimbsFromBelowPastTheTopInTwentyEightFrames) {
  LevelPanelSweep sweep;
  EXPECT_FLOAT_EQ(sweep.position, -1.0f);
  EXPECT_FALSE(sweep.ready);
  int frames = 0;
  float previous = sweep.position;
  while (!sweep.ready && frames < 100) {
    sweep.advance();
    ++frames;
    EXPECT_NEAR(sweep.position - previous, 0.08f, 1e-5f);
    previous = sweep.position;
  }
  EXPECT_EQ(frames, 28);
  EXPECT_GE(sweep.position, 1.2f);
  // Once ready it stays where it is.
  sweep.advance();
  EXPECT_FLOAT_EQ(sweep.position, previous);
  // A season change starts it again from below.
  sweep.restart();
  EXPECT_FLOAT_EQ(sweep.position, -1.0f);
  EXPECT_FALSE(sweep.ready);
  sweep.advance();
  EXPECT_NEAR(sweep.position, -0.92f, 1e-5f);
}

}  // namespace
